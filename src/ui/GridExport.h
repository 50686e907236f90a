#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tarvio::ui {

class Grid;

/// How a shown cell text goes into a workbook.
struct SheetCell {
    enum Kind { Empty, Text, Number, Date, DateTime } kind = Empty;
    double number = 0;
    int decimals = 0;     // digits after the comma, as shown
    bool grouped = false; // thousands shown with dots
    QDateTime moment;
};
/// Reads a text as the grid shows it: Brazilian numbers ("1.234,56", "12,50", "-3")
/// are numbers, "dd/mm/yyyy" (with "hh:mm" or "hh:mm:ss") dates; codes with leading
/// zeros, long digit runs (documents, telephones) and everything else stay text.
SheetCell classifyCell(const QString& text);

/// What an export writes: the visible columns in the order shown, their titles and
/// widths in pixels, and the cells of the shown rows read on demand.
struct ExportTable {
    QStringList titles; // empty when the grid shows no title row
    QList<int> widths;  // pixels
    int rows = 0;
    int digitWidth = 7; // pixels of a digit in the grid's face
    std::function<QString(int row, int col)> cell;
};
ExportTable exportTableOf(const Grid& grid);

/// Writes the table as a workbook (bold titles, typed cells, the grid's widths) or as
/// ';'-separated UTF-8 text with a BOM; returns an empty text when written, else what
/// went wrong.
QString writeXlsx(const ExportTable& table, const QString& path);
QString writeCsv(const ExportTable& table, const QString& path);

enum class ExportFormat { Xlsx, Csv };
/// Asks where to save (named after the grid's screen), writes, and tells the user.
void exportGrid(Grid* grid, ExportFormat format);

} // namespace tarvio::ui
