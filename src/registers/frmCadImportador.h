#pragma once

#include "ui/Screen.h"

#include <QList>
#include <memory>

class QRadioButton;

namespace tarvio::planilha {
class Folha;
}

namespace tarvio::ui {
class Grid;
class ImageButton;
} // namespace tarvio::ui

/// "Importador": a workbook read into the grid replaces one of the tables the ERP
/// normally fills.
class frmCadImportador : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmCadImportador(QWidget* parent = nullptr);

    /// Asks for the workbook and reads it.
    void Importar();
    void Salvar();

private:
    /// Reads the active sheet of the workbook at lstrCaminho into lobjGrd.
    void ImportarXLS(tarvio::ui::Grid* lobjGrd, const QString& lstrCaminho);
    void Limpar();

    QList<QRadioButton*> opcoes; // in the order of the targets
    tarvio::ui::Grid* Grade = nullptr;
    tarvio::ui::ImageButton *btnImportar = nullptr, *btnSalvar = nullptr, *btnFechar = nullptr;

    // The sheet the grid shows, kept once for the grid and the save.
    std::shared_ptr<const tarvio::planilha::Folha> m_folha;
};
