#pragma once

#include <QString>
#include <QVariant>

namespace tarvio::formatters {

/// 0: screen date (dd/mm/yyyy) to yyyymmdd; 1: database date (yyyy-mm-dd...) to
/// dd/mm/yyyy; other formats and bad dates give empty text (bad dates are logged).
QString FormataData(const QString& sData, int Formato);
/// "0.00" with the pt_BR decimal comma, no thousands separator, half away from zero.
/// Takes a number or a typed number ("2,5", "2.5"); null or blank gives an empty text
/// (a missing value is not zero) and a text that is no number comes back as it is.
QString FormataMoeda(const QVariant& lstrValor);
/// A CNPJ as it is shown, 00.000.000/0000-00, however it was written (digits only,
/// with other punctuation); a text that does not hold exactly 14 digits as it is.
QString FormataCnpj(const QString& cnpj);
/// A field's value as a text box or a grid cell shows it: null is empty; a number has
/// the decimal comma, no thousands separator, no exponent and at most fifteen
/// significant digits (so 100000.0 is "100000" and 5915.639999999999 is "5915,64").
QString TextoDoValor(const QVariant& valor);
/// The decimal mark of every number written as text here: the Brazilian comma,
/// whatever the process locale, since parseDecimal reads such text back by that rule.
inline constexpr QChar MarcaDecimal{u','};
/// true: "'" -> "!#@"; false: "!#@" -> "'".
QString TrataTexto(const QString& lstrTexto, bool lblnConverter);

/// The digits a value may have before and after the decimal comma, as its column
/// takes them; -1 is no limit.
struct LimiteDecimal {
    int antes = -1;
    int depois = -1;
};
/// Reads a number as a Brazilian user types it: with a comma, the comma is the decimal
/// mark and dots group thousands ("95.000,00"); without one, dots between groups of
/// three digits group thousands ("1.500", "12.345.678") and a lone dot before one, two
/// or four and more digits is a decimal point ("95000.00", "1.5"). Every reader of a
/// typed value goes through here. ok=false for anything else ("1234.567", "0.500"), a
/// value that is not finite, or one with more digits than the limit allows (trailing
/// decimal zeros and leading zeros do not count).
double parseDecimal(const QString& text, bool* ok = nullptr, LimiteDecimal limite = {});
double parseDecimal(QStringView text, bool* ok = nullptr, LimiteDecimal limite = {});
/// Embeds a typed value as a quoted SQL literal, single quotes doubled.
QString sqlQuote(const QString& value);

} // namespace tarvio::formatters
