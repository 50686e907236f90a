#include "ui/Screen.h"

#include "ui/Grid.h"
#include "ui/GridSettings.h"
#include "ui/ImageButton.h"
#include "ui/OperationsFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace tarvio::ui {

namespace {

QPointer<QMdiArea>& areaRef() {
    static QPointer<QMdiArea> area;
    return area;
}

QList<QPointer<QWidget>>& screensRef() {
    static QList<QPointer<QWidget>> screens;
    return screens;
}

bool& closingAllRef() {
    static bool closing = false;
    return closing;
}

bool isScreenKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_F3:
    case Qt::Key_F5:
    case Qt::Key_F7:
    case Qt::Key_F9:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter on a control that acts on it itself is the control's: a grid's current row
// that a double-click or a click would act on, a focused image button.
bool takesEnterItself(QWidget* control, int key) {
    if (!isEnter(key))
        return false;
    if (auto* grid = qobject_cast<Grid*>(control))
        return grid->choosesRows() && grid->row() > 0;
    return qobject_cast<ImageButton*>(control) != nullptr;
}

// The window that holds the screen: its MDI sub-window, or the screen itself.
QWidget* frameOf(QWidget* screen) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        return sub;
    return screen;
}

} // namespace

Screen::Screen(QWidget* parent) : QWidget(parent) {
    // Deleted on close once ScreenRegistry shows it; a screen built on the stack
    // (a test, a dialog-like use) must not delete itself.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    layout->addWidget(m_body, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);
    // Keys are delivered to the focused control first; seeing them at the
    // application keeps the screen ahead of any control, however deep.
    qApp->installEventFilter(this);
}

void Screen::setKeyHints(const QStringList& hints) {
    for (QLabel* label :
         m_statusBar->findChildren<QLabel*>(QStringLiteral("keyHint"), Qt::FindDirectChildrenOnly)) {
        m_statusBar->removeWidget(label);
        delete label;
    }
    for (const QString& hint : hints) {
        auto* label = new QLabel(hint, m_statusBar);
        label->setObjectName(QStringLiteral("keyHint"));
        label->setContentsMargins(6, 0, 6, 0);
        m_statusBar->addWidget(label);
    }
}

QStringList Screen::keyHints() const {
    QStringList out;
    for (QLabel* label :
         m_statusBar->findChildren<QLabel*>(QStringLiteral("keyHint"), Qt::FindDirectChildrenOnly))
        out << label->text();
    return out;
}

QVBoxLayout* Screen::workArea() {
    if (!m_workArea) {
        auto* principal = new QHBoxLayout(m_body);
        principal->setContentsMargins(8, 8, 8, 8);
        principal->setSpacing(8);
        m_workArea = new QVBoxLayout;
        m_workArea->setSpacing(6);
        principal->addLayout(m_workArea, 1);
        m_operations = new OperationsFrame(m_body);
        m_operations->setObjectName(QStringLiteral("Frame1"));
        principal->addWidget(m_operations);
    }
    return m_workArea;
}

OperationsFrame* Screen::operations() {
    workArea();
    return m_operations;
}

ImageButton* Screen::operation(const QString& name, const QString& icon, const QString& toolTip, int key,
                               const QString& hint, const std::function<void()>& action) {
    ImageButton* button = nullptr;
    // The operation reads the screen as the user left it: the box being typed in first
    // finishes its edit (its lookup runs), although the key takes no focus, nor does a
    // button pressed without a click.
    auto run = [this, action] {
        finishPendingEdit();
        action();
    };
    if (!name.isEmpty()) {
        button = operations()->addButton(name, icon, toolTip);
        connect(button, &QToolButton::clicked, this, run);
    }
    if (key != 0)
        m_keys.append({key, run});
    addHint(key, hint);
    return button;
}

void Screen::keyOperation(int key, const QString& hint, const std::function<void()>& action) {
    operation(QString(), QString(), QString(), key, hint, action);
}

void Screen::enterOperation(const std::function<void()>& action) {
    keyOperation(Qt::Key_Return, {}, action);
    keyOperation(Qt::Key_Enter, {}, action);
}

ImageButton* Screen::closeOperation() {
    return operation(QStringLiteral("btnFechar"), QStringLiteral("sair"), QStringLiteral("Fechar"),
                     Qt::Key_Escape, QStringLiteral("Fechar"), [this] { closeScreen(); });
}

void Screen::addHint(int key, const QString& hint) {
    if (hint.isEmpty())
        return;
    const QString tecla = key != 0 ? QKeySequence(key).toString(QKeySequence::PortableText) : QString();
    setKeyHints(keyHints() << (tecla.isEmpty() ? hint : tecla + QStringLiteral(" - ") + hint));
}

QWidget* Screen::firstFocus() const {
    return m_firstFocus ? m_firstFocus.data() : const_cast<Screen*>(this);
}

void Screen::closeScreen() {
    frameOf(this)->close();
}

void Screen::finishPendingEdit() {
    // Qt finishes a box's edit only when the box loses the focus (and only for a changed
    // text, once): it leaves and takes the focus back, its cursor and selection kept.
    QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || !isAncestorOf(box))
        return;
    const QString text = box->text();
    const int start = box->selectionStart();
    const int length = box->selectionLength();
    const int cursor = box->cursorPosition();
    box->clearFocus();
    // The box's own handling may have moved the focus; it stays where it went.
    if (!box || QApplication::focusWidget() || !box->isVisible() || !box->isEnabled())
        return;
    box->setFocus(Qt::OtherFocusReason);
    if (box->text() != text)
        return;
    if (start < 0)
        box->setCursorPosition(cursor);
    else if (cursor == start)
        box->setSelection(start + length, -length);
    else
        box->setSelection(start, length);
}

bool Screen::keyPressedFirst(QKeyEvent* event) {
    // Enter brings a minimised screen up, its first control focused: no mouse needed.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->isMinimized() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        sub->showMaximized();
        firstFocus()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    for (const KeyAction& k : m_keys)
        if (k.key == event->key()) {
            k.action();
            return true;
        }
    if (event->key() == Qt::Key_Escape) {
        closeScreen();
        return true;
    }
    return false;
}

bool Screen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool declared = std::any_of(m_keys.cbegin(), m_keys.cend(),
                                      [key](const KeyAction& k) { return k.key == key->key(); });
    if (!declared && !isScreenKey(key->key()))
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // A key travels from the focused control up to its parents; only its first
    // delivery counts, so the screen sees it once. A minimised screen is hidden
    // inside its window, which holds the focus then: the keys are still its own.
    QWidget* frame = frameOf(this);
    QWidget* focus = QApplication::focusWidget();
    const bool first = focus ? target == focus : (target == this || target == frame);
    const bool mine = target == this || target == frame || isAncestorOf(target);
    if (!first || !mine)
        return false;
    if (!isEnabled() || !frame->isVisible())
        return false;
    if (!isVisible() && target != frame)
        return false;
    if (takesEnterItself(target, key->key()))
        return false;
    if (isEnter(key->key())) {
        if (m_enterInBox)
            return false;
        if (auto* box = qobject_cast<QLineEdit*>(target)) {
            // Enter in a box finishes its edit (editingFinished) before the screen acts
            // on it: the box takes the key first, then the screen sees it.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           key->count());
            const QPointer<Screen> self(this);
            m_enterInBox = true;
            QCoreApplication::sendEvent(box, &copy);
            if (!self)
                return true;
            m_enterInBox = false;
            keyPressedFirst(key);
            return true;
        }
    }
    return keyPressedFirst(key);
}

void Screen::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted() || m_closed)
        return;
    m_closed = true;
    // A screen closed while restored opens at that size when next restored. Only then:
    // while the area lays its windows out they pass through sizes no user gave.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->isVisible() && !(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        saveScreenSize(screenKey(this), sub->size());
    if (!ScreenRegistry::closingAll())
        afterClose();
}

void ScreenRegistry::setArea(QMdiArea* area) {
    areaRef() = area;
}

QMdiArea* ScreenRegistry::area() {
    return areaRef().data();
}

QList<QWidget*> ScreenRegistry::openScreens() {
    QList<QWidget*> out;
    auto& screens = screensRef();
    screens.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    for (const QPointer<QWidget>& p : screens) {
        // A closed screen waits for its deferred deletion; it is no longer open. A
        // minimised one is hidden inside its window, which is what tells.
        QWidget* frame = frameOf(p.data());
        if (frame->isHidden() && frame->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        out << p.data();
    }
    return out;
}

void ScreenRegistry::closeAll() {
    closingAllRef() = true;
    for (QWidget* screen : openScreens())
        frameOf(screen)->close();
    closingAllRef() = false;
}

bool ScreenRegistry::closingAll() {
    return closingAllRef();
}

void ScreenRegistry::reset() {
    closeAll();
    // Closed ones still wait for their deferred deletion; a later test must not see them.
    QList<QPointer<QWidget>> frames;
    for (const QPointer<QWidget>& p : std::as_const(screensRef()))
        if (p)
            frames << QPointer<QWidget>(frameOf(p.data()));
    for (const QPointer<QWidget>& f : std::as_const(frames))
        delete f.data();
    screensRef().clear();
    closingAllRef() = false;
    areaRef() = nullptr;
}

void ScreenRegistry::show(QWidget* screen) {
    screensRef().append(QPointer<QWidget>(screen));
    screen->setAttribute(Qt::WA_DeleteOnClose);
    auto* own = qobject_cast<Screen*>(screen);
    const bool minimized = own && own->opensMinimized();
    QWidget* focus = own ? own->firstFocus() : screen;
    if (QMdiArea* mdi = area()) {
        QMdiSubWindow* sub = mdi->addSubWindow(screen);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(screen->windowTitle());
        sub->setWindowIcon(screen->windowIcon());
        // The size it gets back when restored: the one the user left it at, else
        // one its content and status bar fit.
        QSize restored = loadScreenSize(screenKey(screen));
        if (!restored.isValid())
            restored = sub->sizeHint().expandedTo(sub->minimumSizeHint());
        sub->resize(restored.boundedTo(mdi->viewport()->size()));
        if (minimized) {
            // Minimised once the event that opened it is over: the screen that opened
            // it may close itself in the same event, and the area would then bring
            // this one up maximised in its place. Qt's area also takes a maximised
            // screen out of that state when another is minimised; it goes back.
            QPointer<QMdiSubWindow> antes = mdi->activeSubWindow();
            const bool antesMaximizada = antes && antes->isMaximized();
            sub->show();
            QTimer::singleShot(0, sub, [sub, mdi, antes, antesMaximizada] {
                sub->showMinimized();
                if (antesMaximizada && antes && antes->isVisible()) {
                    antes->showMaximized();
                    mdi->setActiveSubWindow(antes);
                } else {
                    // Nothing else in front: the minimised window takes the keys.
                    mdi->setActiveSubWindow(sub);
                    sub->setFocus(Qt::OtherFocusReason);
                }
            });
        } else {
            sub->showMaximized();
            mdi->setActiveSubWindow(sub);
        }
    } else {
        if (minimized) {
            screen->showMinimized();
        } else {
            screen->resize(screen->sizeHint().expandedTo(screen->minimumSizeHint()));
            screen->showMaximized();
        }
        screen->activateWindow();
    }
    // A minimised screen is hidden; its window holds the focus instead.
    if (minimized && !area())
        screen->setFocus(Qt::OtherFocusReason);
    else if (!minimized)
        focus->setFocus(Qt::OtherFocusReason);
}

void ScreenRegistry::bringForward(QWidget* screen) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) {
        if (QMdiArea* mdi = sub->mdiArea())
            mdi->setActiveSubWindow(sub);
        sub->showMaximized();
        sub->raise();
    } else {
        screen->show();
        screen->raise();
        screen->activateWindow();
    }
    auto* own = qobject_cast<Screen*>(screen);
    (own ? own->firstFocus() : screen)->setFocus(Qt::OtherFocusReason);
}

} // namespace tarvio::ui
