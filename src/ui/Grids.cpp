#include "ui/Grids.h"

#include "ui/Grid.h"

#include <QHeaderView>

namespace tarvio::ui {

Grid* newGrid(const QString& name, QWidget* parent, int minimumHeight) {
    auto* grid = new Grid(parent);
    grid->setObjectName(name);
    if (minimumHeight > 0)
        grid->setMinimumHeight(minimumHeight);
    grid->verticalHeader()->setDefaultSectionSize(20);
    return grid;
}

qint32 codigoDaLinha(const Grid* grid, int row) {
    if (!grid || row < 1 || row >= grid->rows())
        return 0;
    bool ok = false;
    const qint32 codigo = grid->textMatrix(row, 0).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

void selectFirstRow(Grid* grid) {
    if (grid->rows() > 1) {
        grid->setRow(1);
        grid->setCol(1);
    }
}

void onRowChosen(Grid* grid, QObject* context, const std::function<void(int row)>& action) {
    QObject::connect(grid, &Grid::dataRowDoubleClicked, context, action);
    QObject::connect(grid, &Grid::keyPressed, context,
                     [grid, action](int key, Qt::KeyboardModifiers modifiers) {
                         const bool chooses = key == Qt::Key_Return || key == Qt::Key_Enter ||
                                              (key == Qt::Key_Space && modifiers == Qt::NoModifier);
                         if (chooses && grid->row() > 0)
                             action(grid->row());
                     });
}

} // namespace tarvio::ui
