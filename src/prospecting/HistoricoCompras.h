#pragma once

#include <QWidget>

class QPushButton;
class QStackedLayout;
class QGroupBox;

namespace tarvio::ui {
class Grid;
}

namespace tarvio::prospeccao {

/// A client's purchase history: the largest and the latest invoices, the products
/// most bought, and over them, on request, the items of one invoice.
class HistoricoCompras : public QWidget {
    Q_OBJECT
public:
    /// comReferencia: the products list shows the reference beside the description.
    explicit HistoricoCompras(QWidget* parent, bool comReferencia = true);
    void carregar(qint32 cliente);
    /// Items of the invoice in the current row of grade, shown over the three lists.
    void mostrarItens(tarvio::ui::Grid* grade);
    void fecharDetalhes();
    bool detalhesVisiveis() const;

    tarvio::ui::Grid* gradeMaiores = nullptr;
    tarvio::ui::Grid* gradeUltimas = nullptr;
    tarvio::ui::Grid* gradeItens = nullptr;
    tarvio::ui::Grid* gradeDetalhes = nullptr;
    QGroupBox* fraDetalhes = nullptr;
    QPushButton* btnFecharDetalhes = nullptr;

private:
    bool m_comReferencia;
    QStackedLayout* m_pilha = nullptr;
};

} // namespace tarvio::prospeccao
