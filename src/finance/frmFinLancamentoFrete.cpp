/*
 * Imports a carrier's transport document from an XML file, shows it for checking and records it.
 * Pesquisar picks and checks the file, ImportaXMLTRANSP reads it into the boxes and the grid of
 * invoice keys, and Salvar builds the document again from the screen and hands it over for
 * recording. The boxes show values, dates and CNPJs formatted, so the texts as read are kept in
 * members beside them, and Salvar takes those instead. Boxes, grid and members describe one
 * document and must be filled and cleared together.
 */
#include "finance/frmFinLancamentoFrete.h"

#include "ui/ClientFile.h"

#include "core/FichaCliente.h"

#include "core/Formatters.h"

#include "core/ConhecimentoTransporte.h"
#include "core/Services.h"
#include "core/clsDados.h"
#include "shared/Passo.h"
#include "shared/clsFuncoes.h"
#include "ui/FormBuilder.h"
#include "ui/Grid.h"
#include "ui/Grids.h"
#include "ui/ImageButton.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Serves as the object name and as the screen name given to passo.
const QString kTela = QStringLiteral("frmFinLancamentoFrete");

// The one column of Grade: the invoice keys the document covers.
enum class Chaves { Chave };

QGroupBox* quadro(const QString& nome, const QString& titulo, QWidget* pai) {
    auto* q = new QGroupBox(titulo, pai);
    q->setObjectName(nome);
    return q;
}

// The name and CNPJ of one party of the document (txtNome<parte>, txtCNPJ<parte>).
QGroupBox* quadroNomeCnpj(const QString& nome, const QString& titulo, QWidget* pai, const QString& parte,
                          QLineEdit*& txtNome, QLineEdit*& txtCnpj) {
    // The two boxes go back through the reference parameters, so the caller's members are set by
    // this call. With parte "Trans" they are named txtNomeTrans and txtCNPJTrans.
    QGroupBox* q = quadro(nome, titulo, pai);
    tarvio::ui::FormBuilder f(q);
    txtNome = f.shown(QStringLiteral("txtNome") + parte, QStringLiteral("Nome/Razão Social:"));
    txtCnpj = f.shown(QStringLiteral("txtCNPJ") + parte, QStringLiteral("CNPJ:"));
    // Spare width goes three parts to the name and one to the CNPJ, which has a fixed short
    // length.
    f.layout()->setColumnStretch(1, 3);
    f.layout()->setColumnStretch(3, 1);
    return q;
}

} // namespace

frmFinLancamentoFrete::frmFinLancamentoFrete(QWidget* parent) : tarvio::ui::Screen(parent) {
    setObjectName(kTela);
    setWindowTitle(QStringLiteral("Lançamento de Frete"));
    QVBoxLayout* esquerda = workArea();

    auto* titulo = new QLabel(QStringLiteral("Selecione o XML:"), body());
    titulo->setObjectName(QStringLiteral("Label1"));
    esquerda->addWidget(titulo);

    Frame6 = quadro(QStringLiteral("Frame6"), QStringLiteral("Totalizadores:"), body());
    tarvio::ui::FormBuilder ft(Frame6);
    // The file name spans three columns, the width of the two pairs in the rows below.
    txtArquivo = ft.shown(QStringLiteral("txtArquivo"), QStringLiteral("Arquivo XML:"), 3);
    ft.newRow();
    txtConhecimento = ft.shown(QStringLiteral("txtConhecimento"), QStringLiteral("Número Conhecimento:"));
    txtDataPrevista = ft.shown(QStringLiteral("txtDataPrevista"), QStringLiteral("Data Prevista:"));
    ft.newRow();
    txtValor = ft.shown(QStringLiteral("txtValor"), QStringLiteral("Valor Total:"));
    txtICMS = ft.shown(QStringLiteral("txtICMS"), QStringLiteral("Valor ICMS:"));
    esquerda->addWidget(Frame6);

    Frame2 = quadroNomeCnpj(QStringLiteral("Frame2"), QStringLiteral("Dados da Transportadora:"), body(),
                            QStringLiteral("Trans"), txtNomeTrans, txtCNPJTrans);
    esquerda->addWidget(Frame2);
    Frame3 = quadroNomeCnpj(QStringLiteral("Frame3"), QStringLiteral("Dados do Destinatário:"), body(),
                            QStringLiteral("Dest"), txtNomeDest, txtCNPJDest);
    esquerda->addWidget(Frame3);

    Frame4 = quadro(QStringLiteral("Frame4"), QStringLiteral("Emitente:"), body());
    tarvio::ui::FormBuilder f4(Frame4);
    txtNomeEmit = f4.shown(QStringLiteral("txtNomeEmit"), QStringLiteral("Nome/Razão Social:"));
    esquerda->addWidget(Frame4);

    Frame5 = quadro(QStringLiteral("Frame5"), QStringLiteral("Chaves de Notas:"), body());
    auto* layoutChaves = new QVBoxLayout(Frame5);
    // Grade has to exist before LimparGrade runs at the end of the constructor.
    Grade = tarvio::ui::newGrid(QStringLiteral("Grade"), Frame5);
    // The keys of the invoices the document carries, as the file lists them.
    tarvio::ui::declareClientOfCell(Grade, Chaves::Chave, tarvio::ficha::clienteDaChave);
    layoutChaves->addWidget(Grade);
    esquerda->addWidget(Frame5, 1);
    setFirstFocus(Grade);

    btnPesquisar =
        operation(QStringLiteral("btnPesquisar"), QStringLiteral("pesquisar"), QStringLiteral("Pesquisar"),
                  Qt::Key_F5, QStringLiteral("Pesquisar"), [this] { Pesquisar(); });
    btnSalvar = operation(QStringLiteral("btnSalvar"), QStringLiteral("salvar"), QStringLiteral("Salvar"),
                          Qt::Key_F7, QStringLiteral("Salvar"), [this] { Salvar(); });
    btnFechar = closeOperation();

    // Gives the grid its one column and its empty row 0 before any file is read.
    LimparGrade();
}

// Enter, from the main keys or the keypad, opens the file dialog wherever the focus is, and is not
// passed on to the base class.
bool frmFinLancamentoFrete::keyPressedFirst(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Pesquisar();
        return true;
    }
    return tarvio::ui::Screen::keyPressedFirst(event);
}

// The grid keeps row 0 for titles; with no title row shown it stays empty and the keys
// start at row 1.
void frmFinLancamentoFrete::LimparGrade() {
    // Row 0 remains as an empty row that holds no key. Filling and saving both count from row 1,
    // so a cleared grid gives an empty list of keys.
    Grade->clear();
    Grade->setFixedRows(0);
    Grade->setRows(1);
    Grade->setCols(1);
    Grade->setColWidth(0, 5000);
}

void frmFinLancamentoFrete::Pesquisar() {
    const QString arquivo = tarvio::services::fileDialog().openFile(
        windowTitle(), {}, QStringLiteral("Arquivos XML (*.xml *.XML)"));
    // Cancelling the dialog leaves the document on screen untouched.
    if (arquivo.isEmpty())
        return;
    // The dialog's filter is only a help in choosing, so the ending is tested again, in any case:
    // "Xml" is accepted like "xml".
    if (arquivo.right(3).toUpper() != QLatin1String("XML")) {
        tarvio::services::message(
            QStringLiteral("Arquivo Inválido para Importação ! Selecione arquivo do tipo XML"),
            tarvio::MsgIcon::Critical);
        return;
    }
    // The size is checked before the file is read, so an oversized one is turned away without
    // being loaded.
    if (QFileInfo(arquivo).size() > tarvio::frete::kTamanhoMaximoXml) {
        tarvio::services::message(QStringLiteral("Arquivo XML muito grande para importação (mais de 20 MB)!"),
                                  tarvio::MsgIcon::Critical);
        return;
    }
    ImportaXMLTRANSP(arquivo);
}

void frmFinLancamentoFrete::ImportaXMLTRANSP(const QString& arq) {
    const tarvio::frete::Conhecimento c = tarvio::frete::LerConhecimento(arq);
    // The keys of the previous import are dropped first, so that a shorter list leaves none of
    // them behind.
    LimparGrade();
    // One row more than there are keys, for the empty row 0: three keys make four rows, and the
    // key at index 0 goes to row 1.
    Grade->setRows(int(c.chaves.size()) + 1);
    for (int i = 0; i < c.chaves.size(); ++i)
        Grade->setTextMatrix(i + 1, Chaves::Chave, c.chaves.at(i));
    const QString rotina = QStringLiteral("ImportaXMLTRANSP");
    // Each box is filled in a step of its own through passo, under the names of this screen and
    // routine.
    const auto mostrar = [&](QLineEdit* caixa, const QString& valor) {
        tarvio::passo(kTela, rotina, [&] { caixa->setText(valor); });
    };
    mostrar(txtNomeTrans, c.nomeTransportadora);
    mostrar(txtCNPJTrans, tarvio::formatters::FormataCnpj(c.cnpjTransportadora));
    mostrar(txtNomeDest, c.nomeDestinatario);
    mostrar(txtCNPJDest, tarvio::formatters::FormataCnpj(c.cnpjDestinatario));
    mostrar(txtNomeEmit, c.nomeRemetente);
    mostrar(txtConhecimento, c.numero);
    // Shown as every screen shows values and dates; a value that is no number, or a
    // date that is none, as the file has it.
    const auto valor = [](const QString& v) {
        // A value absent from the file leaves the box empty instead of being formatted as an
        // amount.
        return v.trimmed().isEmpty() ? QString() : tarvio::formatters::FormataMoeda(v);
    };
    // An empty result here makes the box fall back to the text of the file further down.
    const QString prevista =
        c.dataPrevista.trimmed().isEmpty() ? QString() : tarvio::formatters::FormataData(c.dataPrevista, 1);
    // Salvar sends these texts as the file gave them. Reading them back from the boxes would give
    // the display format, with its currency, date and CNPJ punctuation.
    m_valor = c.valor;
    m_icms = c.icms;
    m_dataPrevista = c.dataPrevista;
    m_cnpjTransportadora = c.cnpjTransportadora;
    m_cnpjDestinatario = c.cnpjDestinatario;
    mostrar(txtValor, valor(c.valor));
    mostrar(txtDataPrevista, prevista.isEmpty() ? c.dataPrevista : prevista);
    // Besides showing the name, this box is how Salvar knows that a document has been imported.
    mostrar(txtArquivo, tarvio::frete::NomeDoArquivo(arq));
    mostrar(txtICMS, valor(c.icms));
}

void frmFinLancamentoFrete::Salvar() {
    // An empty file name means that nothing was imported, or that the last import was already
    // saved and cleared.
    if (txtArquivo->text().trimmed().isEmpty()) {
        tarvio::services::message(QStringLiteral("Selecione o Arquivo XML!"), tarvio::MsgIcon::Critical);
        return;
    }
    // The number and the names are shown exactly as read and can come from their boxes; amounts,
    // date and CNPJs come from the members because their boxes hold formatted text.
    tarvio::frete::Conhecimento c;
    c.icms = m_icms;
    c.valor = m_valor;
    c.dataPrevista = m_dataPrevista;
    c.numero = txtConhecimento->text();
    c.cnpjTransportadora = m_cnpjTransportadora;
    c.nomeTransportadora = txtNomeTrans->text();
    c.nomeRemetente = txtNomeEmit->text();
    c.cnpjDestinatario = m_cnpjDestinatario;
    c.nomeDestinatario = txtNomeDest->text();
    // Starts at 1 to leave out the empty row 0, which would otherwise be sent as a blank key.
    for (int i = 1; i < Grade->rows(); ++i)
        c.chaves << Grade->textMatrix(i, Chaves::Chave);
    // An empty result means success; otherwise it is the message for the user.
    const QString erro = tarvio::frete::LancarConhecimento(txtArquivo->text(), c);
    // The comparison depends on the exact wording that LancarConhecimento returns for a failed
    // save; if that text changes, this one must change with it. Other errors are shown in any
    // case.
    if (!erro.isEmpty()) {
        // A failed save is said once: not again when a database held elsewhere was said.
        if (erro != QLatin1String("Erro ao Salvar os Dados!") || !Dados().FalhaAvisada())
            tarvio::services::message(erro, tarvio::MsgIcon::Critical);
        // The imported document stays on screen, so saving can be tried again without choosing the
        // file a second time.
        return;
    }
    tarvio::services::message(QStringLiteral("Dados Salvos !"), tarvio::MsgIcon::Information);
    // Only a successful save empties the screen, and with it txtArquivo, so a second Salvar cannot
    // send the same document again.
    Funcoes().LimpaCampos(this);
    LimparGrade();
    // These members are not boxes, so they are cleared by hand to leave nothing of the saved
    // document. A new member filled in ImportaXMLTRANSP needs its line here too.
    m_valor.clear();
    m_icms.clear();
    m_dataPrevista.clear();
    m_cnpjTransportadora.clear();
    m_cnpjDestinatario.clear();
}
