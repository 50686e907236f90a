#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvio::planilha {

inline constexpr int kMaxColunas = 255;
inline constexpr int kMaxLinhas = 255000;
/// Past this the parts of a workbook are not unpacked.
inline constexpr qint64 kTamanhoMaximo = 512LL * 1024 * 1024;
/// Past this many characters in all its cells a sheet is refused: the grid holds its text.
inline constexpr qint64 kTextoMaximo = 128LL * 1024 * 1024;

/// The active sheet of a workbook as its user sees it: row 0 holds the titles. Cells
/// are text: numbers with the decimal comma and no exponent, dates dd/mm/yyyy.
struct Planilha {
    QList<QStringList> linhas;
    QString erro; // the message for the user; empty when read
};

/// Reads a workbook, the format told by its first bytes: .xlsx, .xls, or else CSV
/// (";" or ",", quotes at the start of a field, a UTF-8 or UTF-16 BOM, Windows-1252
/// when not UTF-8); a file that is none of them (no text) is refused. Columns are the
/// consecutive non-empty titles of row 1 (at most kMaxColunas); rows are read down
/// to the last non-empty cell of column A met before its third empty cell (at most
/// kMaxLinhas), and the text of the cells is at most kTextoMaximo characters.
Planilha LerPlanilha(const QString& caminho);

} // namespace tarvio::planilha
