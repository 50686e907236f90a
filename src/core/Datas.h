#pragma once

#include <QDate>
#include <QStringView>
#include <initializer_list>
#include <optional>

/// The one reader of dates written as text: typed in a box, kept as text by the
/// database, read from a workbook. Each caller names the forms it takes; the texts
/// are read as given (a caller trims or cuts them when it means to).
namespace tarvio::datas {

enum class Forma {
    /// "dd/mm/yyyy" exactly: two-digit day and month, four-digit year, '/' between.
    Caixa,
    /// Day first, as the Brazilian regional settings read a date: d/m/yy, d.m.yyyy or
    /// d-m-yyyy (two-digit years: 00-29 is 2000-2029), or yyyy-m-d; blanks around and
    /// a time after ("hh:mm", ":ss") allowed, the time checked and dropped.
    Digitada,
    /// "yyyy-mm-dd" at the start, as the databases give it; what follows is ignored.
    Banco,
    /// The first ten characters as an ISO date (any punctuation between the parts).
    Iso,
    /// A workbook's day count from 30/12/1899: 1 to 2958465 (31/12/9999), digits only.
    Serial,
};

/// The date the text holds in that form; none when it holds none.
std::optional<QDate> ler(QStringView texto, Forma forma);
/// The date of the first of the forms that reads it.
std::optional<QDate> ler(QStringView texto, std::initializer_list<Forma> formas);

} // namespace tarvio::datas
