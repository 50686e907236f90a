#pragma once

#include <QApplication>

namespace tarvio::ui {

/// The program's application object. An error a screen's event handler lets escape
/// is written to the error log and the event is dropped: Qt cannot carry an
/// exception through its event loop, and ending the program would lose what the
/// user had on the other screens.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tarvio::ui
