#pragma once

#include "ui/Grid.h"

#include <QString>
#include <Qt>
#include <functional>

namespace tarvio::ui {

/// The key that opens the file of the client of a grid's current row, on every
/// grid that carries a client.
inline constexpr Qt::Key kClientFileKey = Qt::Key_F6;
/// Its status-bar hint.
QString clientFileHint();

/// Declares that the rows of a grid carry a client: `clientOfRow` gives the code
/// of a data row's client (0: none). The grid's context menu gets "Ficha do
/// Cliente" and the grid the key; the screen holding the grid shows the hint.
void declareClientOfRow(Grid* grid, std::function<qint32(int row)> clientOfRow);
/// The same, from the row's key (column 0): `clientOfKey` finds the key's client.
void declareClientOfKey(Grid* grid, std::function<qint32(qint32 key)> clientOfKey);
/// The same, for a grid whose column holds the client's code (as its value).
void declareClientColumn(Grid* grid, int column);
template <GridColumn C> void declareClientColumn(Grid* grid, C column) {
    declareClientColumn(grid, int(column));
}
/// The same, from the text of a column that names the client's record (an order or
/// invoice number, an invoice's access key): `clientOfCell` finds its client.
void declareClientOfCell(Grid* grid, int column, std::function<qint32(const QString& cell)> clientOfCell);
template <GridColumn C>
void declareClientOfCell(Grid* grid, C column, std::function<qint32(const QString& cell)> clientOfCell) {
    declareClientOfCell(grid, int(column), std::move(clientOfCell));
}

/// What opens a client's file: the program sets it once (the toolkit knows no
/// screen). Without it the entry and the key do nothing.
void setClientFileOpener(std::function<void(qint32 client)> opener);

/// Opens the file of the client of the grid's current row; false when the row
/// carries none.
bool openClientFileOfCurrentRow(Grid* grid);

} // namespace tarvio::ui
