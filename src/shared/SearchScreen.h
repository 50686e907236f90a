#pragma once

#include "core/clsDados.h"
#include "ui/Screen.h"

#include <QString>
#include <functional>

class QLineEdit;

namespace tarvio::ui {
class Grid;
}

namespace tarvio::shared {

class RegisterScreen;

/// What a search lists: the grid's list (titles, widths, the query's parts), and
/// the column the typed text is looked for in.
struct SearchDeclaration {
    QString searchCaption;
    /// Its condition, if any, holds beside the typed text's and the member's own.
    tarvio::Listagem list;
    /// The column that must contain the typed text; empty: every live row is listed.
    QString likeColumn;
    /// A condition of the member's own, joined to the text's ("CodVendedor=3").
    std::function<QString()> fixedCondition;
    /// Opens (or brings forward) the register a pick loads.
    std::function<RegisterScreen*()> openRegister;
    /// What a pick does instead, for a search that opens no register.
    std::function<void(qint32 code)> pick = {};
};

/// The search screen of a register (or of another screen, through `pick`): txtPesquisa, the result grid,
/// Pesquisar and Fechar. A pick (double-click, or Enter on the row current when it was pressed) loads the
/// record into the register and closes the search.
class SearchScreen : public tarvio::ui::Screen {
    Q_OBJECT
public:
    /// Runs the search; with the flag false only the headings are set up.
    void CarregarGrade(bool lblnCarregaDados);

protected:
    SearchScreen(SearchDeclaration declaration, QWidget* parent);
    bool keyPressedFirst(QKeyEvent* event) override;

    QLineEdit* txtPesquisa = nullptr;
    tarvio::ui::Grid* Grade = nullptr;

private:
    void Escolher();

    SearchDeclaration m_decl;
};

/// The LIKE pattern "contains this text", its wildcards taken as typed; goes with
/// "like ? escape '\'".
QString containsPattern(const QString& typed);

} // namespace tarvio::shared
