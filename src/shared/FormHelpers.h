#pragma once

#include <QList>

class QLineEdit;
class QWidget;

/// The screen-wide routines behind clsFuncoes::LimpaCampos and ValidaCampos.
///
/// Controls are the widgets below the screen in creation order (depth first, as
/// QObject keeps its children). A composite control counts as one: the inner
/// widgets of a combo, a spin box, a text area or a grid are never visited, nor
/// are separate windows parented to the screen.
///
/// Kinds, by class:
/// - text box: QLineEdit without an input mask, QTextEdit, QPlainTextEdit;
/// - masked edit box: QLineEdit with an input mask;
/// - option button: QRadioButton; check box: QCheckBox; combo list: QComboBox;
/// - list box: QListWidget;
/// - grid: any item view with a writable int property "rows" that counts the
///   title row (the toolkit's grid declares `Q_PROPERTY(int rows ...)`), which
///   LimpaCampos sets to 1; besides it a QTableWidget (row count 0, its header
///   stays) and any other QTableView (its model's rows removed);
/// - image: a QLabel showing a pixmap; frame: QGroupBox; label: any other QLabel.
///
/// Colours are set on the palette (QPalette::WindowText, which the style uses for
/// labels, option and check box captions and frame titles), so a theme style sheet
/// must not fix those colours or it hides these.
namespace tarvio::shared::form_helpers {

/// Resets every input of the screen; false when an error was logged.
bool LimpaCampos(QWidget* lobjForm);
/// True when every required input ("*" tooltip) is filled; otherwise shows the list
/// of empty ones with the critical icon and gives false.
bool ValidaCampos(QWidget* lobjForm);

/// True when every shown date box of the screen holds a date or nothing. Otherwise
/// shows "<caption>: data inválida!" with the critical icon for the first that holds
/// something else, gives it the focus and gives false. ValidaCampos runs it too,
/// once every required input is filled.
bool ValidaDatas(QWidget* lobjForm);

/// Marks a text box as holding a number, typed as Brazilians write it (as
/// formatters::parseDecimal reads it). ValidaCampos then refuses a shown one that
/// holds anything else, as ValidaDatas does a date box.
void CaixaDeValor(QLineEdit* caixa);
/// True when every shown value box of the screen is empty or holds a number.
/// Otherwise shows "<caption>: valor inválido!" with the critical icon for the first
/// that does not, gives it the focus and gives false. A hidden box is not what the
/// user sees: it is not checked. ValidaCampos runs it after ValidaDatas.
bool ValidaValores(QWidget* lobjForm);

/// The screen's controls in the order LimpaCampos and ValidaCampos visit them.
QList<QWidget*> Controles(QWidget* lobjForm);

} // namespace tarvio::shared::form_helpers
