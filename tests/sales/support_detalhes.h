#pragma once

#include "support_vendas.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class frmMovOrcamentosDetalhes;
class QWidget;

namespace tarvio::test::detalhes {

using vendas::fotografar;
using vendas::kHoje;
using vendas::processar;

/// The demo database of the sales tests, with helpers for the outcome screen.
class DetalhesTest : public vendas::VendasTest {
protected:
    /// The quotation's follow-up row, column name -> value (dates as QDate).
    QVariantMap agenda(int codigo);
    /// A new open quotation of salesperson 1, never recorded, copied from the demo's
    /// first one with at least that many items (same client, date and items).
    int orcamentoAberto(int minimoItens = 1);
    /// A quotation of salesperson 1 in that status, already recorded with that situation.
    int orcamentoCom(const QString& status, const QString& situacao);

    /// The outcome screen opened and loaded for the quotation.
    frmMovOrcamentosDetalhes* abrir(int codigo);
};

/// Clicks the named button (option, push or image button) of the screen.
void clicar(QWidget* tela, const QString& nome);
/// Types a date into the named date box.
void dataEm(QWidget* tela, const QString& nome, const QDate& d);
/// Whether the named control would show with its screen.
bool visivel(QWidget* tela, const QString& nome);

} // namespace tarvio::test::detalhes
