#pragma once

#include "core/db/DbError.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tarvio::db {

/// The rows of one query, held in memory and read forward; callers may rewind.
/// Fields are found by name or alias in any letter case, or by position.
/// The values are kept in one compact block, row after row: numbers in place, texts
/// as UTF-8 in one buffer, and made into a QVariant only when one is read. Copies
/// share the block.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows);
    /// Takes the values row after row: cells.size() is a multiple of the field count.
    static Recordset fromCells(QStringList fieldNames, QVector<QVariant> cells);

    /// True after the last row, or at once when there is no row.
    bool eof() const { return m_pos >= m_count; }
    void moveNext();
    void moveFirst() { m_pos = 0; }

    int recordCount() const { return int(m_count); }
    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int index) const;
    const QStringList& fieldNames() const { return m_names; }
    bool hasField(const QString& name) const;

    /// Value of the current row; throws DbError at the end or for an unknown field.
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    QVariant operator[](const QString& name) const { return field(name); }
    /// A value by row and field, both in range, without checks: for loaders that
    /// read cells out of order.
    QVariant cell(int row, int index) const { return value(qsizetype(row) * m_names.size() + index); }

    /// Empties the set (the shared result set is released this way).
    void clear();

    /// True for a date value as the databases return it: a QDate/QDateTime, or text
    /// beginning with yyyy-mm-dd (SQLite keeps dates as "yyyy-mm-dd hh:mm:ss").
    static bool isDateValue(const QVariant& value);

private:
    friend class RecordsetBuilder;
    enum class Kind : quint8 { Null, Integer, Real, Text, Other };
    // 16 bytes a value: a number in place, a text as its place in m_utf8, anything
    // else (dates, blobs and typed nulls from ODBC) as its place in m_other.
    struct Cell {
        union {
            qint64 integer;
            double real;
            struct {
                quint32 at;
                quint32 size;
            } span;
        };
        Kind kind;
    };
    struct Block {
        QVector<Cell> cells;
        QByteArray utf8;
        QVector<QVariant> other;
    };

    void add(QVariant value);
    QVariant value(qsizetype at) const;
    void index();
    int indexOf(const QString& name) const;

    QStringList m_names;
    QHash<QString, int> m_index; // lower-cased name -> first position
    Block m_block;
    qsizetype m_count = 0;
    qsizetype m_pos = 0;
};

/// Fills a result set value by value, row after row, without a QVariant per value.
class RecordsetBuilder {
public:
    void addNull() { push(Recordset::Kind::Null).integer = 0; }
    void addInteger(qint64 v) { push(Recordset::Kind::Integer).integer = v; }
    void addReal(double v) { push(Recordset::Kind::Real).real = v; }
    void addUtf8(const char* text, qsizetype size);
    void addValue(QVariant value);
    /// The set with these field names; the builder is left empty.
    Recordset take(QStringList fieldNames);

private:
    Recordset::Cell& push(Recordset::Kind kind) {
        Recordset::Cell& c = m_set.m_block.cells.emplace_back();
        c.kind = kind;
        return c;
    }
    Recordset m_set;
    // Bytes of the text buffer in use; past them is room grown ahead, so that a text
    // is one copy and not one append.
    qsizetype m_utf8Used = 0;
};

} // namespace tarvio::db
