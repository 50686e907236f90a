#pragma once

#include "core/Services.h"

#include <QString>
#include <QTemporaryDir>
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

/// Folder of the repository's tests/fixtures.
QString fixturesDir();
/// Reads a whole file as UTF-8 text.
QString readText(const QString& path);

} // namespace tarvio::test
