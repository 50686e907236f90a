#pragma once

#include <QString>
#include <functional>

class QObject;
class QVariant;
class QWidget;

namespace tarvio::ui {

class Grid;

/// A grid with the look of the lists, named as the screen names it; a
/// minimumHeight of 0 leaves the height to the layout.
Grid* newGrid(const QString& name, QWidget* parent, int minimumHeight = 90);

/// The key of a grid row (the value of column 0); what is not a number counts as 0.
qint32 codigoDaLinha(const Grid* grid, int row);
/// A cell's value as a code: a number, or a text of digits; 0 for anything else.
qint32 codigoDoValor(const QVariant& valor);

/// Row 1, column 1 current when the grid has data rows, as every list opens.
void selectFirstRow(Grid* grid);

/// What a double-click on a data row does, Enter and Space on the grid do too, on
/// its current data row; context ends the connection, as for connect(). Enter on
/// the grid is then the grid's, not the screen's. A list whose Enter differs from
/// its double-click gives onEnter.
void onRowChosen(Grid* grid, QObject* context, const std::function<void(int row)>& action,
                 const std::function<void(int row)>& onEnter = {});

/// Shows the columns of the money titles (as row 0 holds them, any case) with two
/// decimals, those of the CNPJ titles as 00.000.000/0000-00, and the others as
/// stored; the cells keep the values as loaded. Call after a load set the titles.
void showColumns(Grid* grid, const QStringList& moneyTitles, const QStringList& cnpjTitles);

/// What a click on a data row does (a list that loads the row beside it): reaching
/// the row with the arrow keys does it too, and Enter and Space on the current row
/// unless the grid's double-click acts too (onRowChosen), whose keys they are then.
void onRowSelected(Grid* grid, QObject* context, const std::function<void(int row)>& action);

} // namespace tarvio::ui
