#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class QKeyEvent;

namespace tarvio::ui {

/// Base of every working screen: a child of the main window's MDI area, opened
/// maximised, one instance at a time, deleted on close. It sees every key before
/// its focused control and lists the keys it binds in its own status bar.
class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);

    /// The key hints of the status bar, e.g. {"Esc - Fechar", "F5 - Pesquisar"}.
    void setKeyHints(const QStringList& hints);
    QStringList keyHints() const;
    QStatusBar* statusBar() const { return m_statusBar; }
    /// The content area (above the status bar) that a screen lays its controls in.
    QWidget* body() const { return m_body; }

    /// Closes the screen with its MDI sub-window.
    void closeScreen();

    /// A screen that opens minimised rather than maximised like the others.
    void setOpensMinimized(bool minimized) { m_opensMinimized = minimized; }
    bool opensMinimized() const { return m_opensMinimized; }

protected:
    /// Called for every key pressed anywhere in the screen before the focused
    /// control gets it; return true when the screen handled it. The default closes
    /// the screen on Esc.
    virtual bool keyPressedFirst(QKeyEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    QWidget* m_body = nullptr;
    QStatusBar* m_statusBar = nullptr;
    bool m_opensMinimized = false;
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
    template <class T> static T* find() {
        for (QWidget* w : openScreens())
            if (T* t = qobject_cast<T*>(w))
                return t;
        return nullptr;
    }
    static QList<QWidget*> openScreens();
    static void closeAll();

private:
    static void show(QWidget* screen);
    static void bringForward(QWidget* screen);
};

} // namespace tarvio::ui
