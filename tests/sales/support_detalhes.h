#pragma once

#include "support/TestSupport.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class frmMovOrcamentosDetalhes;
class QWidget;

namespace tarvio::test::detalhes {

/// The day the demo data is built for and the SQL clock shows: a Wednesday.
inline const QDate kHoje{2024, 5, 15};

/// A copy of the demo database (built once per process), the clock at kHoje and
/// salesperson 1 logged in.
class DetalhesTest : public TempProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QVariant valor(const QString& sql, const QVariantList& params = {});
    void executar(const QString& sql, const QVariantList& params = {});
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

/// Lets closed screens go away, as the event loop would.
void processar();
/// Clicks the named button (option, push or image button) of the screen.
void clicar(QWidget* tela, const QString& nome);
/// Types a date into the named date box.
void dataEm(QWidget* tela, const QString& nome, const QDate& d);
/// Whether the named control would show with its screen.
bool visivel(QWidget* tela, const QString& nome);
/// Writes a picture of the widget at 1366x768 to $TARVIO_SCREENSHOTS/<nome>.png when set.
void fotografar(QWidget* tela, const QString& nome);

} // namespace tarvio::test::detalhes
