#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class QKeyEvent;
class QVBoxLayout;

namespace tarvio::ui {

class ImageButton;
class OperationsFrame;

/// Base of every working screen: a child of the main window's MDI area, opened
/// maximised, one instance at a time, deleted on close. It sees every key before
/// its focused control and lists the keys it binds in its own status bar.
///
/// The standard screen: controls in workArea() on the left, the frame "Operações:"
/// on the right holding the operations, each declared by one call to operation()
/// (button, icon, tooltip, key, status-bar hint and action together).
class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);

    /// The key hints of the status bar, e.g. {"Esc - Fechar", "F5 - Pesquisar"}.
    /// Screens declare operations instead; this is for screens outside the pattern.
    void setKeyHints(const QStringList& hints);
    QStringList keyHints() const;
    QStatusBar* statusBar() const { return m_statusBar; }
    /// The content area (above the status bar) that a screen lays its controls in.
    QWidget* body() const { return m_body; }

    /// The left part of the standard layout; the first call builds the layout.
    QVBoxLayout* workArea();
    /// The frame "Operações:" (objectName "Frame1") of the standard layout.
    OperationsFrame* operations();

    /// Declares an operation: an image button named `name` in the operations frame
    /// (none when name is empty), the key that runs the same action (0: none) and
    /// its status-bar hint "<key> - <hint>" (none when hint is empty).
    ImageButton* operation(const QString& name, const QString& icon, const QString& toolTip, int key,
                           const QString& hint, const std::function<void()>& action);
    /// A key with its hint and no button.
    void keyOperation(int key, const QString& hint, const std::function<void()>& action);
    /// What Enter (either key) does anywhere on the screen, with no hint: a list's
    /// reload or search. A grid's current row and a focused button still take it.
    void enterOperation(const std::function<void()>& action);
    /// The usual last operation: btnFechar ("Fechar"), Esc, closing the screen.
    ImageButton* closeOperation();

    /// Closes the screen with its MDI sub-window; afterClose() runs.
    void closeScreen();

    /// Finishes the edit of the focused box as leaving it would (its editingFinished
    /// runs when its text changed), the focus staying in it. Every operation, by its
    /// button or its key, calls it before its action reads the screen.
    void finishPendingEdit();

    /// A screen that opens minimised rather than maximised like the others.
    void setOpensMinimized(bool minimized) { m_opensMinimized = minimized; }
    bool opensMinimized() const { return m_opensMinimized; }

    /// The control that gets the focus when the screen opens or comes forward.
    void setFirstFocus(QWidget* control) { m_firstFocus = control; }
    QWidget* firstFocus() const;

protected:
    /// Called for every key pressed anywhere in the screen before the focused
    /// control gets it; return true when the screen handled it. The default brings
    /// a minimised screen up on Enter, runs the declared operation of the key, and
    /// closes the screen on Esc.
    virtual bool keyPressedFirst(QKeyEvent* event);
    /// Runs once when the screen closes, whichever way (Esc, "Fechar", the window's
    /// close box): the place for the way back to a list. Not run while every screen
    /// is closed at once (ScreenRegistry::closeAll).
    virtual void afterClose() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct KeyAction {
        int key;
        std::function<void()> action;
    };

    void addHint(int key, const QString& hint);

    QWidget* m_body = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QVBoxLayout* m_workArea = nullptr;
    OperationsFrame* m_operations = nullptr;
    QList<KeyAction> m_keys;
    QPointer<QWidget> m_firstFocus;
    bool m_opensMinimized = false;
    bool m_closed = false;
    bool m_enterInBox = false;
};

/// Opens screens inside the main window: one instance per type, created on first
/// show, brought forward (and given the focus) when already open.
class ScreenRegistry {
public:
    static void setArea(QMdiArea* area);
    static QMdiArea* area();

    template <class T> static T* open() {
        if (T* existing = find<T>()) {
            bringForward(existing);
            return existing;
        }
        T* screen = new T;
        show(screen);
        return screen;
    }
    /// The way back to a list: opens it when closed (its opening loads it), brings
    /// it forward and reloads it when open; it loads once either way.
    template <class T, class Reload> static T* reopenOrReload(Reload reload) {
        if (T* existing = find<T>()) {
            bringForward(existing);
            reload(existing);
            return existing;
        }
        T* screen = new T;
        show(screen);
        return screen;
    }
    template <class T> static T* find() {
        for (QWidget* w : openScreens())
            if (T* t = qobject_cast<T*>(w))
                return t;
        return nullptr;
    }
    static QList<QWidget*> openScreens();
    static void closeAll();
    /// True while closeAll runs: a closing screen opens no other.
    static bool closingAll();
    /// Closes and deletes every screen at once, without their ways back, and forgets
    /// the area: the registry of a fresh process.
    static void reset();

private:
    static void show(QWidget* screen);
    static void bringForward(QWidget* screen);
};

} // namespace tarvio::ui
