#pragma once

#include "core/clsDados.h"

#include <QString>

class QWidget;

namespace tarvio::ui {
class Grid;
}

/// The grid and list loaders: one call fills a grid or a choice list from a query
/// built by Consultar. One instance for the whole run, reached through Componentes().
class clsComponentes {
public:
    clsComponentes(const clsComponentes&) = delete;
    clsComponentes& operator=(const clsComponentes&) = delete;

    /// Lays out the grid with the list's titles and widths (twips) and fills it with
    /// the rows of its statement. The hidden column 0 holds sigla.Codigo unless
    /// semCodigo. linhas 0 means no limit, otherwise the grid gets exactly that many
    /// data rows. False when an error was logged; a query that fails leaves only the
    /// titles.
    bool GradeCarrega(tarvio::ui::Grid* grade, const tarvio::Listagem& listagem);
    /// The same by position, for the statements written in that order.
    bool GradeCarrega(bool lblnCarregarDados, QWidget* lobjForm, tarvio::ui::Grid* lobjGrd,
                      const QString& lstrColunas, const QString& lstrTamanhoColunas,
                      const QString& lstrSiglaTabela, const QString& lstrTabela, const QString& lstrCampos,
                      const QString& lstrInnerJoin = {}, const QString& lstrCondicao = {},
                      const QString& lstrOrdem = {}, const QString& lstrGroupBy = {}, int NumeroLinhas = 0,
                      bool lblnNaoUsarCodigo = false, bool lblnDistinct = false,
                      const SqlParams& params = {});

    /// Fills a combo list (after the placeholder "SELECIONE") or a list box with
    /// "Codigo, Descricao" rows: the text from the second field, the code from the first.
    bool ComboCarrega(QWidget* lobjForm, QWidget* lobjCombo, const QString& lstrCampos,
                      const QString& lstrTabela, const QString& lstrCondicao = {},
                      const QString& lstrOrdem = {}, const QString& lstrGroupBy = {},
                      const SqlParams& params = {});

    /// The code of the selected item; 0 (logged) when none is selected.
    qint32 ComboCodigoRetorna(QWidget* lobjForm, QWidget* lobjCombo);
    /// Selects the last item with the code, or the placeholder (index 0).
    bool ComboCodigoSeleciona(QWidget* lobjForm, QWidget* lobjCombo, qint32 llngCodigo);

    /// Appends a gap row and a total row: "Total:" and the sum of column lintColuna.
    /// A cell of that column that is not a number throws std::invalid_argument.
    void GradeCalculaTotal(QWidget* lobjForm, tarvio::ui::Grid* lobjGrade, int lintColuna);

private:
    clsComponentes() = default;
    friend clsComponentes& Componentes();
};

/// The process-wide loaders.
clsComponentes& Componentes();
