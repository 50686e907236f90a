#pragma once

#include "core/clsDados.h"

#include <QString>

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace tarvio::ui {
class Grid;
}

namespace tarvio::logistica {

/// A typed order or invoice number as the statements compare it: a number when it
/// reads as a whole number, otherwise the text (which matches nothing numeric).
SqlParam numeroDigitado(const QString& texto);
/// A whole positive number, or 0.
qint64 numeroPositivo(const QString& texto);

/// A package box: three characters at most, not counting one decimal comma or dot, so
/// 999 is the largest whole value and 12,5 still fits.
void limitarMedida(QLineEdit* caixa);

/// Shows the money column of a loaded grid as money is shown ("103,50"); the cells
/// keep their values.
void moedaNaColuna(tarvio::ui::Grid* grade, int coluna);

/// The carrier search row ("Transportadora:" and its box txtPesquisa) and the carriers'
/// grid Grade under it, added to the screen's working area; the grid takes the stretch given.
QLineEdit* buscaDeTransportadora(QWidget* tela, QVBoxLayout* area, tarvio::ui::Grid*& grade, int stretch);

/// Shows the error box and puts the focus on the box (when one is given).
void recusar(const QString& mensagem, QWidget* foco = nullptr);

} // namespace tarvio::logistica
