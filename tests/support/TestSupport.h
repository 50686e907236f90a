#pragma once

#include "core/Services.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tarvio::test {

/// The scripted message service installed for every test.
ScriptedMessageService& messages();

/// A fresh program folder per test: the error log, the configuration and the
/// databases of the test live there. Services are reset to scripted ones.
class TempProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The program folder ("<tmp>/bin"); its parent holds mdb/ like an installation.
    QString programDir() const { return m_programDir; }
    QString rootDir() const { return m_tmp->path(); }
    QString readErrorLog() const;
    /// For a test that makes an event handler fail on purpose.
    void expectEscapedErrors() { m_escapesExpected = true; }

private:
    bool m_escapesExpected = false;
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_programDir;
};

/// The guard of process-wide state: every piece back to a fresh process (the
/// program's globals and connections, the services, the clock, the wait hooks and
/// whatever a higher layer registered), then the scripted message service installed.
/// TempProgramTest runs it before and after every test.
void reiniciarEstado();
/// A layer's own piece of the guard; the last registered runs first, so the screens
/// go before the connections they read.
void aoReiniciarEstado(std::function<void()> reiniciar);

/// The session of a logged-in user, as the login leaves it.
void entrarComo(const QString& codigoUsuario, const QString& nivel, qint32 codigoVendedor = 0);
/// The folder settings of the local configuration, as read at start-up.
void usarPastaPDF(const QString& pasta);
void usarPastaIMG(const QString& pasta);
/// A fixed moment for the screens and for getdate().
void fixarRelogio(const QDateTime& momento);
/// A test double in place of a service, until the guard runs.
void instalar(std::shared_ptr<FileDialogService> servico);
void instalar(std::shared_ptr<ViewerService> servico);

/// The user's configuration folder (where the screens keep a user's widths and
/// sizes) moved to a temporary folder: no test writes into the real home. The test
/// programs call it first; TempProgramTest gives each test a fresh one.
void isolarPastaDeConfiguracao();
/// The configuration folder in use now.
QString pastaDeConfiguracao();

/// Folder of the repository's tests/fixtures.
QString fixturesDir();
/// Reads a whole file as UTF-8 text.
QString readText(const QString& path);

} // namespace tarvio::test
