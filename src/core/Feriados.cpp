/*
 * Works out the last working day before a reference date, from weekends and an optional set of
 * holidays. The date rules are pure functions, while the setting and the registered days come from
 * the shared connection and are read afresh on each call. Without an open connection, or when a
 * query throws a standard exception, the readers answer "off" or an empty set, so the agenda date
 * falls back to the plain Monday-to-Friday rule.
 */
#include "core/Feriados.h"

#include "core/Module1.h"
#include "core/db/Connection.h"

#include <algorithm>

namespace tarvio::feriados {

namespace {

// A run of holidays longer than this is not looked for: the rule goes back at most
// a year, which keeps the read to a handful of rows.
constexpr int kJanelaDias = 366;

tarvio::db::Connection* conexao() {
    tarvio::db::Connection* conn = Module1::gobjConexao.get();
    return conn && conn->isOpen() ? conn : nullptr;
}

bool diaUtil(const QDate& d, const QSet<QDate>& feriados) {
    return d.dayOfWeek() < Qt::Saturday && !feriados.contains(d);
}

} // namespace

// For 2024: h=4, l=5, m=0 and n=123, so the month is 123/31=3 and the day 123%31+1=31, giving 31
// March. The steps rely on integer division.
QDate pascoa(int ano) {
    const int a = ano % 19, b = ano / 100, c = ano % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return {ano, n / 31, n % 31 + 1};
}

QVector<Feriado> nacionais(int ano) {
    QVector<Feriado> f = {
        {{ano, 1, 1}, QStringLiteral("Confraternização Universal")},
        {{ano, 4, 21}, QStringLiteral("Tiradentes")},
        {{ano, 5, 1}, QStringLiteral("Dia do Trabalho")},
        {{ano, 9, 7}, QStringLiteral("Independência do Brasil")},
        {{ano, 10, 12}, QStringLiteral("Nossa Senhora Aparecida")},
        {{ano, 11, 2}, QStringLiteral("Finados")},
        {{ano, 11, 15}, QStringLiteral("Proclamação da República")},
        {{ano, 12, 25}, QStringLiteral("Natal")},
    };
    if (ano >= 2024)
        f.append({{ano, 11, 20}, QStringLiteral("Dia Nacional de Zumbi e da Consciência Negra")});
    const QDate p = pascoa(ano);
    // With Easter on 31 March 2024 the four offsets give 12 and 13 February, 29 March and 30 May.
    f.append({p.addDays(-48), QStringLiteral("Carnaval")});
    f.append({p.addDays(-47), QStringLiteral("Carnaval")});
    f.append({p.addDays(-2), QStringLiteral("Sexta-feira Santa")});
    f.append({p.addDays(60), QStringLiteral("Corpus Christi")});
    // Two holidays may share a date and both stay: in 2000 Good Friday fell on 21 April. Their
    // relative order is then unspecified, as std::sort is not stable.
    std::sort(f.begin(), f.end(), [](const Feriado& x, const Feriado& y) { return x.data < y.data; });
    return f;
}

QDate fimEfetivo(const QDate& referencia, const QSet<QDate>& feriados) {
    if (!referencia.isValid())
        return {};
    QDate d = referencia.addDays(-1);
    // The days tested run from referencia-1 to referencia-366, the same span fimEfetivoDaAgenda
    // loads. If none is a working day, the loop stops and the day before that span is returned
    // untested.
    for (int passos = 0; passos < kJanelaDias && !diaUtil(d, feriados); ++passos)
        d = d.addDays(-1);
    return d;
}

bool considerar() {
    tarvio::db::Connection* conn = conexao();
    if (!conn)
        return false;
    try {
        const tarvio::db::Recordset rs =
            conn->execute(QStringLiteral("select Valor from cfg_Parametros where Nome=?"),
                          {QString::fromLatin1(kParametro)});
        return !rs.eof() &&
               rs.field(0).toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool definirConsiderar(bool sim) {
    tarvio::db::Connection* conn = conexao();
    if (!conn)
        return false;
    const QString nome = QString::fromLatin1(kParametro),
                  valor = sim ? QStringLiteral("S") : QStringLiteral("N");
    try {
        // The update goes first so that an existing row is changed in place; the insert runs only
        // when no row matched.
        conn->execute(QStringLiteral("update cfg_Parametros set Valor=? where Nome=?"), {valor, nome});
        if (conn->rowsAffected() == 0)
            conn->execute(QStringLiteral("insert into cfg_Parametros(Nome, Valor) values(?, ?)"),
                          {nome, valor});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QSet<QDate> cadastrados(const QDate& de, const QDate& ate) {
    QSet<QDate> out;
    tarvio::db::Connection* conn = conexao();
    if (!conn || !de.isValid() || !ate.isValid())
        return out;
    try {
        for (tarvio::db::Recordset rs = conn->execute(
                 // Style 112 (yyyymmdd) reads alike on both databases.
                 QStringLiteral("select convert(varchar(8), Data, 112) from Cad_Feriados "
                                "where Ativo='S' and Data >= ? and Data <= ?"),
                 {de, ate});
             !rs.eof(); rs.moveNext()) {
            const QDate d = QDate::fromString(rs.field(0).toString(), QStringLiteral("yyyyMMdd"));
            if (d.isValid())
                out.insert(d);
        }
    } catch (const std::exception&) {
        // Drops the days read before the failure, so the caller gets the whole list or none of it.
        out.clear();
    }
    return out;
}

QDate fimEfetivoDaAgenda(const QDate& referencia) {
    // The validity test comes first, so an invalid date costs no query and comes back as an
    // invalid date.
    if (!referencia.isValid() || !considerar())
        return fimEfetivo(referencia);
    return fimEfetivo(referencia, cadastrados(referencia.addDays(-kJanelaDias), referencia.addDays(-1)));
}

} // namespace tarvio::feriados
