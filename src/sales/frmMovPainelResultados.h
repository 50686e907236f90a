#pragma once

#include "core/PainelResultados.h"
#include "ui/Screen.h"

#include <QList>
#include <array>

class QChartView;
class QPainter;

namespace tarvio::ui {
class ChoiceList;
class Grid;
class ImageButton;
class MaskedDateBox;
} // namespace tarvio::ui

/// "Painel de Resultados": where the period's quotations went, in charts, for those
/// who see the management agenda. A click on a bar lists its quotations below.
class frmMovPainelResultados : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovPainelResultados(QWidget* parent = nullptr);

    enum Grafico { Funil, Meses, Motivos, Concorrentes, Vendedores };
    static constexpr int kGraficos = 5;

    /// Reads the filters and loads every chart; the drill-down grid is emptied.
    void Atualizar();
    /// Lists the quotations of a part of the board in GradeDetalhe.
    void Detalhar(const tarvio::painel::Recorte& recorte);
    /// The chart's title followed by the filters, as the exports print it.
    QString TituloComFiltros(Grafico grafico) const;
    /// The chart as a picture or as an A4 landscape page; false when it could not be written.
    bool ExportarPNG(Grafico grafico, const QString& caminho);
    bool ExportarPDF(Grafico grafico, const QString& caminho);
    /// The whole board on one landscape page, through the print preview.
    void Imprimir();

    const tarvio::painel::Painel& painel() const { return m_painel; }
    QChartView* grafico(Grafico g) const { return m_graficos[size_t(g)]; }

    /// The size of an exported picture, in pixels.
    static QSize tamanhoPNG() { return {1600, 900}; }

protected:
    bool keyPressedFirst(QKeyEvent* event) override;

private:
    tarvio::ui::MaskedDateBox* txtDe = nullptr;
    tarvio::ui::MaskedDateBox* txtAte = nullptr;
    tarvio::ui::ChoiceList* cboVendedor = nullptr;
    tarvio::ui::Grid* GradeVendedores = nullptr;
    tarvio::ui::Grid* GradeDetalhe = nullptr;
    tarvio::ui::ImageButton* btnAtualizar = nullptr;
    tarvio::ui::ImageButton* btnImprimir = nullptr;
    tarvio::ui::ImageButton* btnFechar = nullptr;

    void Form_Load();
    void MontarGraficos();
    void CarregarFunil();
    void CarregarMeses();
    void CarregarMotivos();
    void CarregarConcorrentes();
    void CarregarVendedores();
    void PreencherGradeVendedores();
    void OrdenarVendedores(int coluna);
    void AbrirOrcamento(int linha);
    void ExportarComDialogo(Grafico grafico, bool pdf);
    void Desenhar(Grafico grafico, QPainter& painter, const QRectF& alvo);

    std::array<QChartView*, kGraficos> m_graficos{};
    tarvio::painel::Filtro m_filtro;
    tarvio::painel::Painel m_painel;
    int m_ordemVendedores = 1;
    bool m_ordemDecrescente = false;
};
