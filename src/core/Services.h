#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tarvio {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

/// Message boxes. The program installs one on QMessageBox; tests a scripted one.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) = 0;
};

/// The file dialogs: each returns the chosen path, empty when cancelled.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString openFile(const QString& caption, const QString& folder, const QString& filter) = 0;
    /// Where to save a new file; `suggested` is the path offered (folder and name).
    virtual QString saveFile(const QString& /*caption*/, const QString& /*suggested*/,
                             const QString& /*filter*/) {
        return {};
    }
};

/// Opens a finished file in a viewer: the given program, or the desktop's default.
class ViewerService {
public:
    virtual ~ViewerService() = default;
    virtual bool open(const QString& file, const QString& program) = 0;
};

/// Ends the program. Callers return at once after asking.
class ExitService {
public:
    virtual ~ExitService() = default;
    virtual void exitProgram(int code) = 0;
};

/// The replaceable services of the process. Each has a default that blocks nothing:
/// messages answer Ok/Yes, no file is chosen, no viewer opens, exit only records.
namespace services {
MessageService& messages();
void setMessages(std::shared_ptr<MessageService> service);
FileDialogService& fileDialog();
void setFileDialog(std::shared_ptr<FileDialogService> service);
ViewerService& viewer();
void setViewer(std::shared_ptr<ViewerService> service);
ExitService& exit();
void setExit(std::shared_ptr<ExitService> service);

/// True once the program was asked to end; start-up stops going on then.
bool exitRequested();
int exitCode();
void clearExitRequest();
void markExitRequested(int code);
/// Every service back to its default and no exit asked for.
void reset();

/// Shorthand for a message with the program's title.
MsgAnswer message(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                  const QString& title = {});
/// The title message boxes get when none is given.
QString defaultTitle();
} // namespace services

/// A message service for tests: records every message, answers from a queue
/// (Yes/Ok when the queue is empty).
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        QString text;
        MsgIcon icon;
        MsgButtons buttons;
        QString title;
    };
    MsgAnswer show(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) override;

    void enqueue(MsgAnswer answer) { m_answers.append(answer); }
    /// Called for each message before it is answered (a test may act on the screen).
    void onShow(std::function<void(const Shown&)> hook) { m_hook = std::move(hook); }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() {
        m_shown.clear();
        m_answers.clear();
    }

private:
    QList<Shown> m_shown;
    QList<MsgAnswer> m_answers;
    std::function<void(const Shown&)> m_hook;
};

/// An exit service for tests and tools: records the request only.
class RecordingExitService : public ExitService {
public:
    void exitProgram(int code) override;
};

} // namespace tarvio
