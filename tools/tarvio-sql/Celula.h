#pragma once

#include "core/Formatters.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

namespace tarvio::sql {

/// A field as the grids show it (numbers with no exponent, fifteen digits at most), on
/// one line: the layout keeps one row per line, one field per column. A date and time
/// shows its milliseconds, as SQL Server's own tools show a datetime; the stored form
/// leaves them out for whole seconds.
/// A column declared `date` shows its day only, as SQL Server shows a date.
inline QString celula(const QVariant& v, bool data = false) {
    if (v.isNull())
        return {};
    if (data) {
        const QString t = v.toString();
        static const QRegularExpression diaSemHora(
            QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})( 00:00:00(\\.000)?)?$"));
        const QRegularExpressionMatch m = diaSemHora.match(t);
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (m.hasMatch())
            return m.captured(1);
    }
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QString s = formatters::TextoDoValor(v);
    if (v.typeId() == QMetaType::QString && s.size() == 19) {
        static const QRegularExpression wholeSeconds(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
        if (wholeSeconds.match(s).hasMatch())
            s += QStringLiteral(".000");
    }
    s.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    return s;
}

} // namespace tarvio::sql
