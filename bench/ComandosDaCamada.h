#pragma once

// The statements a screen runs, taken from Module1::gstrSQL when the access layer
// writes their access-log row, and the same statements translated and run by SQLite
// itself, for comparing the layer with the bare engine.
#include "PrepararTelas.h"

#include "core/Module1.h"
#include "core/Services.h"
#include "core/db/SqliteFunctions.h"
#include "core/db/TsqlTranslator.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace tarvio::bench {

inline QStringList& capturados() {
    static QStringList l;
    return l;
}

inline int aoExecutar(unsigned, void*, void* p, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    if (sql && QByteArray(sql).trimmed().toLower().startsWith("insert into log_acessos"))
        capturados() << Module1::gstrSQL;
    return 0;
}

inline sqlite3* handleDaCamada() {
    const QVariant h = Module1::gobjConexao->database().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

/// Starts (or stops) collecting the statements of the access layer's connection.
inline void capturar(bool ligado) {
    capturados().clear();
    if (sqlite3* h = handleDaCamada())
        sqlite3_trace_v2(h, ligado ? SQLITE_TRACE_STMT : 0, ligado ? aoExecutar : nullptr, nullptr);
}

inline QVariant valorSqlite(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v;
}

/// Runs the translated `texto` with `valores`, reading every row and every value as
/// text as a grid would show it; the rows read, or -1 when it does not translate.
inline int executarDireto(sqlite3* db, const QString& texto, const QVariantList& valores,
                          QStringList& falhas) {
    const tarvio::db::Translation t = tarvio::db::TsqlTranslator::shared().translate(texto);
    if (!t.ok()) {
        falhas << t.error;
        return -1;
    }
    int linhas = 0;
    qsizetype proximo = 0;
    for (const tarvio::db::TranslatedStatement& s : t.statements) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = s.sql.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            if (!s.optional)
                falhas << QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
            proximo += s.parameterCount;
            continue;
        }
        for (int i = 0; i < s.parameterCount; ++i) {
            const QVariant v = valorSqlite(valores.value(proximo + i));
            if (v.typeId() == QMetaType::Int)
                sqlite3_bind_int(st, i + 1, v.toInt());
            else {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        proximo += s.parameterCount;
        const int colunas = sqlite3_column_count(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int k = 0; k < colunas; ++k)
                benchmark::DoNotOptimize(sqlite3_column_text(st, k));
            ++linhas;
        }
        if (rc != SQLITE_DONE && !s.optional)
            falhas << QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    return linhas;
}

/// The query plan of each translated statement of `texto`.
inline void plano(sqlite3* db, const QString& texto) {
    const tarvio::db::Translation t = tarvio::db::TsqlTranslator::shared().translate(texto);
    for (const tarvio::db::TranslatedStatement& s : t.statements) {
        std::printf("%s\n", s.sql.toUtf8().constData());
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "EXPLAIN QUERY PLAN " + s.sql.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                std::printf("   %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
    }
}

/// The file opened as Qt's driver opens it, with the layer's functions and its larger
/// page cache (or the ratio would credit the layer with SQLite's own settings); null
/// when it does not open.
inline sqlite3* abrirDireto(const QString& caminho) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(caminho.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        !tarvio::db::registerSqliteFunctions(db)) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    return db;
}

/// Each statement SQLite refused, once, and the messages the screens showed.
inline void relatarFalhas(const QStringList& falhas) {
    QStringList unicas;
    for (const QString& f : falhas)
        if (!unicas.contains(f))
            unicas << f;
    for (const QString& f : unicas)
        std::printf("comando recusado: %s\n", f.toUtf8().constData());
    for (const QString& m :
         static_cast<tarvio::ScriptedMessageService&>(tarvio::services::messages()).texts())
        std::printf("mensagem da tela: %s\n", m.toUtf8().constData());
}

} // namespace tarvio::bench
