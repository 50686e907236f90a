#pragma once

#include "ui/GridSettings.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QTableView>
#include <QVariant>
#include <QVector>
#include <memory>
#include <type_traits>

class QAction;

namespace tarvio::ui {

/// The values of a block of cells, turned into text only when a cell is read: a
/// loaded grid keeps its rows as the query gave them and formats what is shown.
class GridCells {
public:
    virtual ~GridCells() = default;
    /// Row and col count from the block's first cell.
    virtual QString text(int row, int col) const = 0;
    /// The value the cell's text shows, as stored; by default the text itself.
    virtual QVariant value(int row, int col) const { return text(row, col); }
};

/// A list's columns are named by an enum of its own, whose values are the grid's
/// column numbers (0 the hidden code column).
template <typename C>
concept GridColumn = std::is_enum_v<C>;

/// One layer of per-cell values kept from row 0 down to the last row written, so
/// the title row's colours or a few rows set by hand cost only those rows.
template <typename T> struct GridPlane {
    QVector<T> cells;
    int rows = 0;

    const T* find(int row, int col, int cols) const {
        return row < rows ? &cells.at(qsizetype(row) * cols + col) : nullptr;
    }
    T& make(int row, int col, int cols, int maxRows);
    void cut(int keepRows, int cols);
    void relayout(int oldCols, int newCols);
    void clear() {
        cells = {};
        rows = 0;
    }
};

/// The text matrix behind a Grid. Row 0 holds the titles and is given as the
/// horizontal header; data row r of the grid is model row r - 1.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid numbering: rows count the title row.
    int rows() const { return m_rows; }
    void setRows(int rows);
    int cols() const { return m_cols; }
    void setCols(int cols);
    /// The data role of the value a cell keeps beside its text.
    static constexpr int ValueRole = Qt::UserRole + 1;

    QString text(int row, int col) const;
    /// Writes a text; the cell's value is then that text.
    void setText(int row, int col, const QString& text);
    /// What the cell holds beside its text: the loaded value, the one given with
    /// setCell, or the text written by setText; nothing for a cell never filled.
    QVariant value(int row, int col) const;
    /// Writes the text shown and the value kept beside it.
    void setCell(int row, int col, const QString& text, const QVariant& value);
    QColor backColor(int row, int col) const;
    void setBackColor(int row, int col, const QColor& color);
    QColor foreColor(int row, int col) const;
    void setForeColor(int row, int col, const QColor& color);
    /// How a column's values are shown; the cells keep them as stored.
    enum class Shown { AsStored, Money, Cnpj };
    /// Money: two decimals; Cnpj: 00.000.000/0000-00.
    void setColumnShown(int col, Shown shown);
    Shown columnShown(int col) const { return m_shown.value(col, Shown::AsStored); }
    /// The back colour of data cells that were given none.
    void setDefaultBackColor(const QColor& color) { m_defaultBack = color; }
    /// Empties every cell, titles included, and drops the cell colours.
    void clearCells();

    /// Gives the cells from (row, col), rows x cols, the texts of values and banded
    /// colours: odd grid rows oddBack, even rows evenBack, every cell fore. A text or
    /// colour set later on one of these cells replaces what the block gives it; cutting
    /// rows or columns cuts the block. Replaces an earlier block.
    void setBlock(int row, int col, int rows, int cols, std::shared_ptr<const GridCells> values,
                  const QColor& oddBack, const QColor& evenBack, const QColor& fore);

    /// Between these two calls no per-cell signal is sent; the view is reset once
    /// at the end. Used to load many rows at a time. Calls may nest.
    void beginBulk();
    void endBulk();
    bool inBulk() const { return m_bulk > 0; }

private:
    struct Block {
        int row = 0, col = 0, rows = 0, cols = 0;
        std::shared_ptr<const GridCells> values;
        QRgb back[2] = {0, 0};
        QRgb fore = 0;
        bool holds(int r, int c) const { return r >= row && r < row + rows && c >= col && c < col + cols; }
    };

    bool valid(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows && col < m_cols; }
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    void cellChanged(int row, int col, int role);
    void writeText(int row, int col, const QString& text);
    QRgb colorIn(const GridPlane<QRgb>& plane, int row, int col, bool back) const;
    void setColorIn(GridPlane<QRgb>& plane, int row, int col, const QColor& color, int role);
    void cut(int rows, int cols);
    void relayout(int rows, int cols);

    int m_rows = 0;
    int m_cols = 0;
    GridPlane<QString> m_text;
    // Colours as QRgb; 0 (fully transparent) means "the block's or the view's own colour".
    GridPlane<QRgb> m_back;
    GridPlane<QRgb> m_fore;
    Block m_block;
    QHash<quint64, QString> m_blockText; // texts written over the block's cells
    QHash<quint64, QVariant> m_values;   // values given with setCell
    int m_bulk = 0;
    QColor m_defaultBack{255, 255, 255};
    QHash<int, Shown> m_shown;
};

/// The grid of the screens: a table of text cells with a title row, a hidden code
/// column 0, widths in twips, per-cell colours and a current cell, numbered as the
/// screens number them (row 0 is the title row).
///
/// Its context menu exports what it shows ("Exportar para Excel…", Ctrl+E;
/// "Exportar para CSV…", Ctrl+Shift+E) and brings back the screen's widths
/// ("Restaurar larguras"). A width the user drags is kept for the user and the
/// screen, and wins over the screen's own from the next opening on.
class Grid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int rows READ rows WRITE setRows)
    Q_PROPERTY(int cols READ cols WRITE setCols)
public:
    explicit Grid(QWidget* parent = nullptr);

    int rows() const { return m_model->rows(); }
    void setRows(int rows);
    int cols() const { return m_model->cols(); }
    void setCols(int cols);

    QString textMatrix(int row, int col) const { return m_model->text(row, col); }
    void setTextMatrix(int row, int col, const QString& text) { m_model->setText(row, col, text); }
    /// The value a cell keeps beside its text (GridModel::value): what rules read, so
    /// nothing is parsed back from the text shown.
    QVariant value(int row, int col) const { return m_model->value(row, col); }
    void setCell(int row, int col, const QString& text, const QVariant& value) {
        m_model->setCell(row, col, text, value);
    }
    // The same by the list's column names.
    template <GridColumn C> QString textMatrix(int row, C col) const { return textMatrix(row, int(col)); }
    template <GridColumn C> void setTextMatrix(int row, C col, const QString& text) {
        setTextMatrix(row, int(col), text);
    }
    template <GridColumn C> QVariant value(int row, C col) const { return value(row, int(col)); }
    template <GridColumn C> void setCell(int row, C col, const QString& text, const QVariant& value) {
        setCell(row, int(col), text, value);
    }

    /// Width in twips (15 per pixel); 0 hides the column. A width the user chose for
    /// the column is shown instead, until "Restaurar larguras".
    void setColWidth(int col, int twips);
    int colWidth(int col) const;

    /// The entries of the context menu: export to Excel, to CSV, restore the widths.
    QList<QAction*> contextActions() const { return m_contextActions; }
    /// An entry a screen or a toolkit helper adds to the context menu, after the others.
    void addContextAction(QAction* action) { m_contextActions << action; }
    /// Forgets the widths the user chose and lays the screen's again.
    void restoreWidths();

    QColor cellBackColor(int row, int col) const { return m_model->backColor(row, col); }
    void setCellBackColor(int row, int col, const QColor& color) { m_model->setBackColor(row, col, color); }
    QColor cellForeColor(int row, int col) const { return m_model->foreColor(row, col); }
    void setCellForeColor(int row, int col, const QColor& color) { m_model->setForeColor(row, col, color); }
    /// The colour behind the cells, used to paint a row as a gap.
    QColor backColorBkg() const;

    /// The current cell; row 0 (the title row) when no data row is current.
    int row() const;
    void setRow(int row);
    int col() const;
    void setCol(int col);

    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols) { m_fixedCols = cols; }

    /// Empties every cell, titles included.
    void clear() { m_model->clearCells(); }

    /// Loads without a signal per cell: the view is refreshed once at endUpdate.
    void beginUpdate() { m_model->beginBulk(); }
    void endUpdate();

    GridModel* gridModel() const { return m_model; }

    /// A grid whose rows are chosen (onRowChosen, onRowSelected) takes Enter on its
    /// current data row itself: the screen-wide Enter gives way to it.
    bool choosesRows() const { return m_choosesRows; }
    void setChoosesRows(bool chooses) { m_choosesRows = chooses; }

signals:
    /// A data row (numbered from 1) was double-clicked.
    void dataRowDoubleClicked(int row);
    /// A data row was clicked.
    void dataRowClicked(int row);
    /// The user moved the current cell to another data row with a key (arrows,
    /// Page Up/Down, Home, End).
    void dataRowReachedByKey(int row);
    /// A key reached the grid (after the screen let it through).
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

public:
    /// At least the title row and one whole data row.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWidths();
    void layColumn(int col);
    void loadUserWidths();
    void userResized(int col, int pixels);

    GridModel* m_model;
    QVector<int> m_widths;                    // twips; -1 for the default width
    QHash<int, UserColumnWidth> m_userWidths; // by column
    bool m_userWidthsLoaded = false;
    bool m_userWidthsChanged = false;
    bool m_headerPressed = false; // a resize now comes from the user's mouse
    QList<QAction*> m_contextActions;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    bool m_choosesRows = false;
};

/// Keeps a grid in bulk mode for a scope, so an error path cannot leave it there.
class GridUpdateGuard {
public:
    explicit GridUpdateGuard(Grid* grid) : m_grid(grid) { m_grid->beginUpdate(); }
    ~GridUpdateGuard() { m_grid->endUpdate(); }
    GridUpdateGuard(const GridUpdateGuard&) = delete;
    GridUpdateGuard& operator=(const GridUpdateGuard&) = delete;

private:
    Grid* m_grid;
};

} // namespace tarvio::ui
