#pragma once

#include "core/Services.h"
#include "logistics/support_frete.h"
#include "ui/Screen.h"

#include <QString>
#include <memory>

namespace tarvio::ui {
class Grid;
}

namespace tarvio::test::frete {

/// A file dialog that answers the path it was given and keeps the filter it was shown.
class DialogoFixo : public tarvio::FileDialogService {
public:
    QString caminho, filtro;
    QString openFile(const QString&, const QString&, const QString& f) override {
        filtro = f;
        return caminho;
    }
};

/// A freight test with FINANCEIRO in session and the file dialog answering `dialogo`.
class FinanceiroTest : public FreteTest {
protected:
    void SetUp() override;
    /// The session of another user of the database in use.
    void entrar(const QString& login, const QString& nivel);
    template <class T> T* abrir() {
        T* tela = tarvio::ui::ScreenRegistry::open<T>();
        tela->window()->show();
        processar();
        return tela;
    }

    std::shared_ptr<DialogoFixo> dialogo;
};

/// A real double-click on a cell of a data row (from 1): for grids whose column 1 is
/// zero wide, where the click of duploClique cannot land.
void duploCliqueNaColuna(tarvio::ui::Grid* grade, int linha, int coluna);

} // namespace tarvio::test::frete
