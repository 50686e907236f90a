#pragma once

#include "support_agenda.h"

#include <QString>

class QWidget;

namespace tarvio::ui {
class Grid;
}

namespace tarvio::test::negociacoes {

/// The demo database of the agenda tests, with a quotation of two items waiting
/// for the supervisor ("S", "NEV") whose client proposed a value for each item.
class NegociacaoTest : public tarvio::test::agenda::AgendaTest {
protected:
    void SetUp() override;

    /// A new quotation of the salesperson in the given status with two items
    /// (unit values 100 + 10 IPI and 50 + 0), proposals 95 and 45; returns its code.
    int orcamentoNegociado(int vendedor, const QString& status);

    int m_codigo = 0;
};

/// Double-clicks a data row of a grid, as the user does.
void duploClique(tarvio::ui::Grid* grade, int linha);
/// The text of a multi-line or single-line box found by name under the widget.
QString textoDe(QWidget* tela, const QString& nome);
/// Types into a box by name (replacing its text), key by key.
void digitar(QWidget* tela, const QString& nome, const QString& texto);
/// Gives a control the focus in its active window, so the screen sees its keys.
void focar(QWidget* controle);
using vendas::fotografar;
/// Clicks a button (image button, push button or option) by name.
void clicar(QWidget* tela, const QString& nome);

} // namespace tarvio::test::negociacoes
