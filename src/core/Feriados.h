#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>

/// Holidays in the working-day rule of the agendas. The list lives in Cad_Feriados
/// and counts only when an administrator has turned it on (a row of cfg_Parametros);
/// with it off, a working day is any day from Monday to Friday.
namespace tarvio::feriados {

struct Feriado {
    QDate data;
    QString descricao;
};

/// Easter Sunday of a Gregorian year (the anonymous Gregorian algorithm).
QDate pascoa(int ano);

/// The national holidays of a year in date order: the fixed ones (Black
/// Consciousness Day from 2024, when it became national) and Carnival Monday and
/// Tuesday, Good Friday and Corpus Christi, which move with Easter.
QVector<Feriado> nacionais(int ano);

/// The last working day before `referencia`: weekends and the days in `feriados`
/// are skipped. With no holidays it is the day before, or the Friday before on a
/// Sunday or a Monday.
QDate fimEfetivo(const QDate& referencia, const QSet<QDate>& feriados = {});

/// The parameter that turns the list on; absent means off.
inline constexpr const char* kParametro = "ConsiderarFeriados";
/// Whether the agendas skip the registered holidays. False when the parameter is
/// absent or cannot be read (a database not yet upgraded, no connection).
bool considerar();
/// Turns the list on or off for everyone; false when the row could not be written.
bool definirConsiderar(bool sim);

/// The live registered holidays from `de` to `ate`, both included.
QSet<QDate> cadastrados(const QDate& de, const QDate& ate);

/// The agendas' effective end date for a reference day: the setting and the
/// holidays are read once, then the rule runs.
QDate fimEfetivoDaAgenda(const QDate& referencia);

} // namespace tarvio::feriados
