#include "ui/Screen.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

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

void Screen::closeScreen() {
    frameOf(this)->close();
}

bool Screen::keyPressedFirst(QKeyEvent* event) {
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
    if (!isScreenKey(key->key()))
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // A key travels from the focused control up to its parents; only its first
    // delivery counts, so the screen sees it once.
    QWidget* focus = QApplication::focusWidget();
    const bool first = focus ? target == focus : target == this;
    if (!first || (target != this && !isAncestorOf(target)))
        return false;
    if (!isEnabled() || !isVisible())
        return false;
    return keyPressedFirst(key);
}

void Screen::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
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
        // A closed screen waits for its deferred deletion; it is no longer open.
        if (p->isHidden() && p->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        out << p.data();
    }
    return out;
}

void ScreenRegistry::closeAll() {
    for (QWidget* screen : openScreens())
        frameOf(screen)->close();
}

void ScreenRegistry::show(QWidget* screen) {
    screensRef().append(QPointer<QWidget>(screen));
    screen->setAttribute(Qt::WA_DeleteOnClose);
    const auto* own = qobject_cast<Screen*>(screen);
    const bool minimized = own && own->opensMinimized();
    if (QMdiArea* mdi = area()) {
        QMdiSubWindow* sub = mdi->addSubWindow(screen);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(screen->windowTitle());
        sub->setWindowIcon(screen->windowIcon());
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
                }
            });
        } else {
            sub->showMaximized();
            mdi->setActiveSubWindow(sub);
        }
    } else {
        if (minimized)
            screen->showMinimized();
        else
            screen->showMaximized();
        screen->activateWindow();
    }
    if (!minimized)
        screen->setFocus(Qt::OtherFocusReason);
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
    screen->setFocus(Qt::OtherFocusReason);
}

} // namespace tarvio::ui
