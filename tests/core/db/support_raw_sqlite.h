#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvio::test {

/// A SQLite file opened straight through Qt (no access layer) with the function
/// pack registered on its handle: what a SQLite connection runs statements on.
class RawSqliteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QSqlDatabase database() const { return QSqlDatabase::database(m_name); }

    QTemporaryDir m_dir;
    QString m_name;
};

} // namespace tarvio::test
