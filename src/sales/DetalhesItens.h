#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvio::ui {
class Grid;
}

namespace tarvio::sales {

/// The three item grids of the outcome screen: the client's proposal per item
/// ("Negociar Valores"), the price informed elsewhere ("Preço:") and the out-of-stock
/// flags ("Sem Estoque:"). Each entry is stored in the item row at once, apart from
/// the screen's own save; a grid shows an entry only once it is stored, and on a
/// failed update says so and keeps what was typed.
class DetalhesItens : public QObject {
    Q_OBJECT
public:
    /// codigoOrcamento gives the quotation the grids list (the screen's box).
    DetalhesItens(QWidget* tela, std::function<QString()> codigoOrcamento);

    /// The frames, built once by the screen where they belong.
    QGroupBox* criarQuadroNegociacao(QWidget* parent);
    QGroupBox* criarQuadroPreco(QWidget* parent);
    QGroupBox* criarQuadroEstoque(QWidget* parent);

    /// Loads the proposal grid of the quotation.
    void CarregarGradeValores();
    /// The proposal grid and its OK button, off while the supervisor has the quotation.
    void LiberarProposta(bool liberar);
    /// The motive "Preço": loads and shows the price grid, hides the stock grid.
    void MostrarPreco();
    /// The motive "Sem Estoque": loads and shows the stock grid, hides the price grid.
    void MostrarEstoque();

private:
    void GradeValores_DblClick(int linha);
    void btnOk_Click();
    void gradePreco_DblClick(int linha);
    void btnOkPreco_Click();
    void gradeEstoque_DblClick(int linha);
    QString condicao() const;
    /// Stores one value in the item of the grid row; false (said) when it failed.
    bool gravar(const QString& atribuicao, const QVariant& valor, const tarvio::ui::Grid* grade, int linha,
                const QVariant& produto);

    std::function<QString()> m_codigo;
    QGroupBox* fraNegociarValores = nullptr;
    QGroupBox* fraPreco = nullptr;
    QGroupBox* fraEstoque = nullptr;
    tarvio::ui::Grid* GradeValores = nullptr;
    QLineEdit* txtRef = nullptr;
    QLineEdit* txtValor = nullptr;
    QLineEdit* txtProposta = nullptr;
    QLineEdit* txtLinha = nullptr;
    QPushButton* btnOk = nullptr;
    tarvio::ui::Grid* gradePreco = nullptr;
    QLineEdit* txtpreco = nullptr;
    QLineEdit* txtlinhapreco = nullptr;
    QPushButton* btnOkPreco = nullptr;
    tarvio::ui::Grid* gradeEstoque = nullptr;
};

} // namespace tarvio::sales
