#pragma once

#include "prospecting/support_cadastros.h"
#include "sales/support_vendas.h"

#include "ui/PrintPreviewService.h"

#include <QStringList>
#include <memory>

namespace tarvio::ui {
class ChoiceList;
class Grid;
} // namespace tarvio::ui

namespace tarvio::test::sac {

/// The demo database with the customer-service login in session.
class SacTest : public vendas::VendasTest {
protected:
    void SetUp() override;

    int login(const QString& nome);
    /// The session of that login with its level.
    void entrar(const QString& nome);
    /// The ticket whose first step's text begins so.
    int chamadoDe(const QString& inicioDoTexto);
    /// An invoice with a client and items.
    int notaComItens();
    /// Printouts go to PDF files of the test's folder, recorded in preview.
    void imprimirEmPdf();

    std::shared_ptr<tarvio::ui::ScriptedPrintPreviewService> preview;
};

/// A real click on a data row (from 1) of a grid, its window shown.
void clicar(tarvio::ui::Grid* grade, int linha);
/// Chooses the entry with that text.
void escolher(tarvio::ui::ChoiceList* lista, const QString& texto);
/// The codes (hidden column 0) of the data rows.
QList<int> codigos(const tarvio::ui::Grid* grade);
/// One column of the data rows.
QStringList coluna(const tarvio::ui::Grid* grade, int c);

} // namespace tarvio::test::sac
