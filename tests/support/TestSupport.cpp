#include "TestSupport.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace tarvio::test {

namespace {
std::shared_ptr<ScriptedMessageService>& scripted() {
    static std::shared_ptr<ScriptedMessageService> s = std::make_shared<ScriptedMessageService>();
    return s;
}
} // namespace

ScriptedMessageService& messages() {
    return *scripted();
}

void TempProgramTest::SetUp() {
    m_tmp = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_tmp->isValid());
    m_programDir = m_tmp->path() + "/bin";
    QDir().mkpath(m_programDir);
    QDir().mkpath(m_tmp->path() + "/mdb");
    setProgramFolder(m_programDir);
    scripted()->clear();
    scripted()->onShow({});
    Services::setMessages(scripted());
    Services::setExit(std::make_shared<RecordingExitService>());
    Services::clearExitRequest();
}

void TempProgramTest::TearDown() {
    Services::clearExitRequest();
    // An error that escaped an event handler is caught and logged by the application
    // object; in a test it is a fault of the screen, not something to pass over.
    if (!m_escapesExpected) {
        const QStringList records = readErrorLog().split('\n');
        for (const QString& r : records)
            if (r.contains(QLatin1String(" - Sub:notify - ")))
                ADD_FAILURE() << "error escaped an event handler: " << r.toStdString();
    }
    m_tmp.reset();
}

QString TempProgramTest::readErrorLog() const {
    return readText(m_programDir + "/ErroSistema.txt");
}

QString fixturesDir() {
    const QByteArray src = qgetenv("TARVIO_SOURCE_DIR");
    return (src.isEmpty() ? QStringLiteral(TARVIO_TEST_SOURCE_DIR) : QString::fromLocal8Bit(src)) +
           "/tests/fixtures";
}

QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace tarvio::test
