/*
 * Checks the freight reconciliation in two ways: the comparison function alone, on a table of
 * amounts, and the screen, driven by keys and double-clicks against the test database. The usual
 * path makes a quoted invoice with notaNoRomaneio, bills its key with lancar, loads the document
 * with conciliar, picks a closing option and presses F7; then tables, grids and messages are
 * compared. The carrier picked in SetUp ties these helpers together. Messages pile up in one
 * shared queue, so several tests clear it before the step they compare. A document posted with the
 * screen open needs F5 before conciliar.
 */
#include "logistics/support_frete.h"
#include "support_financeiro.h"

#include "core/ConciliacaoFrete.h"
#include "core/ConhecimentoTransporte.h"
#include "core/Module1.h"
#include "finance/frmFinConciliacaoFrete.h"
#include "support/OutroUsuario.h"
#include "support/WidgetSupport.h"
#include "ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace tarvio::test::frete;
using tarvio::Moeda;
using tarvio::MsgAnswer;
using tarvio::test::controle;
using tarvio::test::messages;
using tarvio::ui::ScreenRegistry;

namespace {

// Amounts are written with a decimal comma, as in "162,50". The parse result is dereferenced
// without a check, so pass only texts that doTexto accepts.
Moeda reais(const char* texto) {
    return *Moeda::doTexto(QString::fromLatin1(texto));
}

// The difference is billed minus quoted, and the new balance adds the open one to it: 140,00
// against 150,00 gives -10,00, and with 5,00 open the balance is -5,00. Equal amounts leave the
// three texts blank and the caption bare, even with 30 open.
TEST(ConciliarTest, ComparesBilledAndQuotedWithTheOpenBalance) {
    // In aberto, no value and a zero amount are different inputs: the first shows the total as
    // "0", the second as "0,00".
    struct Caso {
        const char *faturado, *cotado;
        std::optional<Moeda> aberto;
        bool iguais;
        QString legenda, total, diferenca, saldo;
    };
    const QString base = QStringLiteral("Liquidar valor total gerando SALDO");
    const QList<Caso> casos = {
        {"150,00", "150,00", std::nullopt, true, base, "", "", ""},
        {"150,00", "150,00", reais("30"), true, base, "", "", ""},
        {"162,50", "150,00", std::nullopt, false, base + " de R$12,50", "0", "12,50", "12,50"},
        {"142,50", "130,00", Moeda(), false, base + " de R$12,50", "0,00", "12,50", "12,50"},
        {"140,00", "150,00", reais("5"), false, base + " de R$-10,00", "5,00", "-10,00", "-5,00"},
        // Sums that drift in binary floating point are exact here.
        {"0,3", "0,1", reais("0,2"), false, base + " de R$0,20", "0,20", "0,20", "0,40"},
    };
    for (const Caso& c : casos) {
        // The expectations below are shared by all the cases, so the trace tells which pair of
        // amounts failed.
        SCOPED_TRACE(std::string(c.faturado) + " / " + c.cotado);
        const auto r = tarvio::frete::Conciliar(reais(c.faturado), reais(c.cotado), c.aberto);
        EXPECT_EQ(r.iguais, c.iguais);
        EXPECT_EQ(r.legendaSaldo, c.legenda);
        EXPECT_EQ(r.total, c.total);
        EXPECT_EQ(r.diferenca, c.diferenca);
        EXPECT_EQ(r.saldo, c.saldo);
    }
}

// Fixture with two different active carriers. The helpers quote and bill for transportadora unless
// told otherwise; outra serves to put an invoice on a manifest that is not the biller's.
class ConciliacaoTest : public FinanceiroTest {
protected:
    void SetUp() override {
        FinanceiroTest::SetUp();
        // The lowest and the highest code are two carriers only if at least two are active. The
        // assertion below stops the test otherwise, because a fatal failure in SetUp skips the
        // test body.
        transportadora = valor("select min(Codigo) from Cad_Transportadoras where Ativo='S'").toInt();
        outra = valor("select max(Codigo) from Cad_Transportadoras where Ativo='S'").toInt();
        ASSERT_NE(transportadora, outra);
        cnpj = valor("select CNPJ from Cad_Transportadoras where Codigo=?", {transportadora}).toString();
        nome = valor("select Nome from Cad_Transportadoras where Codigo=?", {transportadora}).toString();
    }

    // Returns the key just as stored; a caller that needs it without padding trims it.
    QString chaveDa(int nota) {
        return valor("select Chave from Cad_Notas where Codigo=?", {nota}).toString();
    }

    // An invoice on the carrier's manifest, quoted by it at the values given (the last counts).
    QString notaNoRomaneio(QList<double> cotacoes, int naTransportadora = 0) {
        // Each call makes a new invoice, so two calls never share a key. Passing 0 as
        // naTransportadora means the fixture's carrier.
        const int nota = novaNota();
        for (double v : cotacoes)
            cotar(nota, transportadora, v);
        // Only the manifest row follows naTransportadora; the quotations above are always those of
        // transportadora. With outra, the invoice is therefore quoted by one carrier and shipped
        // by another, and the screen is expected to show 0 for it.
        executar("insert into Mov_RomaneioEmbarque(CodigoTransportadora, NumNota, chave, status, ativo) "
                 "values(?, ?, ?, 'A', 'S')",
                 {naTransportadora ? naTransportadora : transportadora, nota, chaveDa(nota)});
        return chaveDa(nota);
    }

    // Posts a document of the carrier (CNPJ as digits, as carriers write it) billing that value.
    void lancar(const QString& arquivo, const QString& faturado, const QStringList& chaves,
                const QString& cnpjDoc = {}) {
        // The value is passed on as text with a decimal point. The number is the first six
        // characters of the file name, so "CT0001.XML" gives "CT0001" and "doc.xml" gives
        // "doc.xm".
        tarvio::frete::Conhecimento c;
        c.valor = faturado;
        c.numero = arquivo.left(6);
        // A CNPJ given by the caller goes in unchanged, which lets a test bill for a carrier that
        // is not registered. An empty one stands for the fixture's carrier, reduced to digits.
        c.cnpjTransportadora = cnpjDoc.isEmpty() ? tarvio::frete::Digitos(cnpj) : cnpjDoc;
        c.nomeTransportadora = nome;
        c.chaves = chaves;
        // Posting answers an empty text when it succeeds. A failed assertion here leaves only this
        // helper, and the calling test runs on without the document.
        ASSERT_EQ(tarvio::frete::LancarConhecimento(arquivo, c), QString());
    }

    // This name hides the template of the base class, so the call has to be qualified to reach it.
    frmFinConciliacaoFrete* abrir() { return FinanceiroTest::abrir<frmFinConciliacaoFrete>(); }

    // Loads a document into the lower part of the screen by double-clicking its row. The list
    // holds file names in upper case, hence toUpper, and linhaCom answers 0 when no row matches,
    // so a document that is not listed fails here and not in a later comparison.
    void conciliar(frmFinConciliacaoFrete* tela, const QString& arquivo) {
        const int linha = linhaCom(controle<tarvio::ui::Grid>(tela, "Grade"), 1, arquivo.toUpper());
        ASSERT_GT(linha, 0) << arquivo.toStdString();
        duploCliqueNaColuna(controle<tarvio::ui::Grid>(tela, "Grade"), linha,
                            2); // column 1, the file name, is zero wide
    }

    // Starts after the heading rows and runs to the last row, so in GRadeNotas the result includes
    // the blank row and the total below the keys.
    QStringList coluna(tarvio::ui::Grid* g, int col) {
        QStringList out;
        for (int r = g->fixedRows(); r < g->rows(); ++r)
            out << g->textMatrix(r, col);
        return out;
    }

    QVariant saldo() {
        return valor("select sum(valor) from Mov_SaldoTRansporte where Situacao='A' and Ativo='S' and "
                     "CodigoTransportadora=?",
                     {transportadora});
    }

    // All four are filled in SetUp. lancar reads nome at the time of the call, so a test may
    // assign another name to it before posting.
    int transportadora = 0, outra = 0;
    QString cnpj, nome;
};

// Each invoice key of the document opens the file of that invoice's client; a key of
// no invoice opens none. The documents' list is the carrier's, with no client.
TEST_F(ConciliacaoTest, ChaveDoConhecimentoAbreAFichaDoClienteDaNota) {
    // Looks for an invoice whose client is not the one with the lowest code. EXPECT_NE further
    // down confirms that its client differs from the new invoice's; otherwise a grid that gave one
    // client for every row would pass.
    const int deOutro =
        valor("select min(Codigo) from Cad_Notas where Ativo='S' and ltrim(rtrim(Chave))<>'' and "
              "CodCliente<>(select min(Codigo) from Cad_Clientes)")
            .toInt();
    const QString nova = notaNoRomaneio({150});
    const QString chaves[] = {chaveDa(deOutro), nova,
                              QStringLiteral("35240512345678000199550010000000000000000777")};
    lancar("ficha.xml", "150.00", {chaves[0], chaves[1], chaves[2]});
    frmFinConciliacaoFrete* tela = abrir();
    EXPECT_TRUE(tela->keyHints().contains("F6 - Ficha do Cliente"));
    conciliar(tela, "ficha.xml");
    // The count includes the heading: 1 + 3 keys + 1 blank + 1 total = 6. The total is therefore
    // row 5, which is used below.
    ASSERT_EQ(controle<tarvio::ui::Grid>(tela, "GRadeNotas")->rows(),
              6); // the three keys, a blank row, the total
    QList<QList<qint32>> abertas, esperadas;
    for (const QString& chave : chaves) {
        const int linha = linhaCom(controle<tarvio::ui::Grid>(tela, "GRadeNotas"), 1, chave.trimmed());
        ASSERT_GT(linha, 0) << chave.toStdString();
        controle<tarvio::ui::Grid>(tela, "GRadeNotas")->setRow(linha);
        // The third key belongs to no invoice, so the query finds nothing, toInt gives 0 and the
        // expected pair is 0, 0.
        const qint32 cliente =
            valor("select CodCliente from Cad_Notas where ltrim(rtrim(Chave))=?", {chave.trimmed()}).toInt();
        esperadas << QList<qint32>{cliente, cliente};
        abertas << tarvio::test::clientesDaFichaPelaGrade(controle<tarvio::ui::Grid>(tela, "GRadeNotas"));
    }
    EXPECT_EQ(abertas, esperadas);
    EXPECT_NE(esperadas[0][0], esperadas[1][0]);
    EXPECT_EQ(esperadas[2][0], 0);
    // The total row has no invoice behind it and must answer the same pair of zeros as an unknown
    // key.
    controle<tarvio::ui::Grid>(tela, "GRadeNotas")->setRow(5);
    EXPECT_EQ(tarvio::test::clientesDaFichaPelaGrade(controle<tarvio::ui::Grid>(tela, "GRadeNotas")),
              (QList<qint32>{0, 0}));
    EXPECT_TRUE(tarvio::test::clientesDaFichaPelaGrade(controle<tarvio::ui::Grid>(tela, "Grade")).isEmpty());
}

// The double-click comes first and supplies the reference, the key column it loads; Return and
// then Space must each load the same column on a newly opened screen.
TEST_F(ConciliacaoTest, EnterOnADocumentOpensItAsADoubleClickDoes) {
    const QString chave = notaNoRomaneio({150});
    lancar("CT0001.XML", "150.00", {chave});
    QStringList porDuploClique;
    {
        frmFinConciliacaoFrete* tela = abrir();
        conciliar(tela, "CT0001.XML");
        processar();
        porDuploClique = coluna(controle<tarvio::ui::Grid>(tela, "GRadeNotas"), 1);
        // Without this check, two empty columns would compare as equal and the test would pass
        // with nothing loaded.
        ASSERT_FALSE(porDuploClique.isEmpty());
        // The screen is closed and its events processed before the next opening, so that keys
        // loaded by one way of opening cannot satisfy the check of the next.
        ScreenRegistry::closeAll();
        processar();
    }
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
        SCOPED_TRACE(tecla);
        frmFinConciliacaoFrete* tela = abrir();
        const int linha = linhaCom(controle<tarvio::ui::Grid>(tela, "Grade"), 1, "CT0001.XML");
        ASSERT_GT(linha, 0);
        // The number of rows is kept to show that the key press opened the document without adding
        // or removing a row in the list.
        const int linhas = controle<tarvio::ui::Grid>(tela, "Grade")->rows();
        ASSERT_TRUE(tarvio::test::teclaNaLinha(controle<tarvio::ui::Grid>(tela, "Grade"), linha, tecla));
        processar();
        EXPECT_EQ(coluna(controle<tarvio::ui::Grid>(tela, "GRadeNotas"), 1), porDuploClique);
        EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->rows(), linhas);
        ScreenRegistry::closeAll();
        processar();
    }
}

// Covers three documents of one carrier: billed as quoted, billed above the quotation, and one
// with no keys. They are loaded in turn on the same screen, so each load also has to replace what
// the previous one showed.
TEST_F(ConciliacaoTest, KeysShowTheirQuotationAndTheBalanceOfTheDifference) {
    const QString k100 = notaNoRomaneio({100});
    const QString k50 = notaNoRomaneio({80, 50}); // quoted again: the last counts
    const QString semRomaneio = chaveDa(novaNota());
    const QString outraTransp =
        notaNoRomaneio({40}, outra); // on another carrier's manifest, not quoted by it
    // Equal: 100 + 50 = 150 quoted. The 80 is left out because the 50 was quoted after it for the
    // same invoice.
    lancar("igual.xml", "150.00", {k100, k50});
    // The last two keys count as 0, so the quoted total stays 150 and the difference is 162,50 -
    // 150,00 = 12,50.
    lancar("maior.xml", "162.50", {k100, k50, semRomaneio, outraTransp});
    lancar("vazio.xml", "10", {});
    auto* tela = abrir();

    conciliar(tela, "igual.xml");
    EXPECT_EQ(coluna(controle<tarvio::ui::Grid>(tela, "GRadeNotas"), 2),
              (QStringList{"100", "50", "", "150,00"}));
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GRadeNotas")
                  ->textMatrix(controle<tarvio::ui::Grid>(tela, "GRadeNotas")->rows() - 1, 1),
              "Total:");
    // With nothing to settle between billed and quoted, liquidating is the one option of the four
    // left enabled.
    EXPECT_FALSE(controle<QRadioButton>(tela, "optCotacao")->isEnabled());
    EXPECT_FALSE(controle<QRadioButton>(tela, "optSaldo")->isEnabled());
    EXPECT_FALSE(controle<QRadioButton>(tela, "optCancelar")->isEnabled());
    EXPECT_TRUE(controle<QRadioButton>(tela, "optLiquidar")->isEnabled());
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDiferenca")->text(), "");

    conciliar(tela, "maior.xml");
    EXPECT_EQ(coluna(controle<tarvio::ui::Grid>(tela, "GRadeNotas"), 2),
              (QStringList{"100", "50", "0", "0", "", "150,00"}));
    EXPECT_TRUE(controle<QRadioButton>(tela, "optSaldo")->isEnabled());
    EXPECT_EQ(controle<QRadioButton>(tela, "optSaldo")->text(),
              "Liquidar valor total gerando SALDO de R$12,50");
    // The carrier has no open row yet, so the total is a plain "0", and the new balance equals the
    // difference.
    EXPECT_EQ(controle<QLineEdit>(tela, "txtTotal")->text(), "0");
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDiferenca")->text(), "12,50");
    EXPECT_EQ(controle<QLineEdit>(tela, "txtSaldo")->text(), "12,50");
    controle<QRadioButton>(tela, "optSaldo")->setChecked(true);
    fotografar(tela, "conciliacao-frete");

    // A carrier's open balance is the sum of its open rows.
    executar("insert into Mov_SaldoTRansporte(CodigoTransportadora, Situacao, valor, Ativo) values(?, 'A', "
             "2.5, 'S')",
             {transportadora});
    executar("insert into Mov_SaldoTRansporte(CodigoTransportadora, Situacao, valor, Ativo) values(?, 'A', "
             "1, 'S')",
             {transportadora});
    // A row with Situacao 'F' must stay out of the sum; if it were counted, the total below would
    // be 102,50 and not 3,50.
    executar("insert into Mov_SaldoTRansporte(CodigoTransportadora, Situacao, valor, Ativo) values(?, 'F', "
             "99, 'S')",
             {transportadora});
    // Loading a document reads the balance again, so the rows just inserted count without F5. No
    // keys means 0,00 quoted: the difference is the whole 10,00 and the balance 10,00 + 3,50 =
    // 13,50.
    conciliar(tela, "vazio.xml");
    EXPECT_EQ(coluna(controle<tarvio::ui::Grid>(tela, "GRadeNotas"), 2), (QStringList{"", "0,00"}));
    EXPECT_EQ(controle<QLineEdit>(tela, "txtTotal")->text(), "3,50");
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDiferenca")->text(), "10,00");
    EXPECT_EQ(controle<QLineEdit>(tela, "txtSaldo")->text(), "13,50");
}

// The carrier's name of a document is searched as typed: its wildcards and an
// apostrophe find only what holds them.
TEST_F(ConciliacaoTest, TheCarrierSearchTakesWildcardsAsTyped) {
    // The names differ only after "50", where a search that treated the typed signs as wildcards
    // would find too much. As a wildcard, "50_" would match all three names; taken as typed it
    // matches none, since no name has an underscore right after 50.
    const char* nomes[] = {"D'Ávila 50%_[a] Transportes", "D'Ávila 50xya Transportes",
                           "D'Ávila 50%_b Transportes"};
    for (int i = 0; i < 3; ++i) {
        // All three documents carry the same CNPJ and differ only in this name, so the expected
        // results can only come from a search on the document's own name.
        nome = QString::fromUtf8(nomes[i]);
        lancar(QStringLiteral("busca%1.xml").arg(i), "10", {});
    }
    auto* tela = abrir();
    const struct {
        const char* digitado;
        // File names in alphabetical order, because the rows found are sorted before the
        // comparison. The last case, typed in lower case, also shows that letter case is ignored,
        // for the accented letter too.
        QStringList achados;
    } casos[] = {
        {"50%_[a]", {"BUSCA0.XML"}},
        {"50%_", {"BUSCA0.XML", "BUSCA2.XML"}},
        {"50_", {}},
        {"[a]", {"BUSCA0.XML"}},
        {"d'ávila 50", {"BUSCA0.XML", "BUSCA1.XML", "BUSCA2.XML"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        controle<QLineEdit>(tela, "txtPesquisa")->setText(QString::fromUtf8(c.digitado));
        controle<QLineEdit>(tela, "txtPesquisa")->setFocus();
        QTest::keyClick(controle<QLineEdit>(tela, "txtPesquisa"), Qt::Key_F5);
        QStringList achados = coluna(controle<tarvio::ui::Grid>(tela, "Grade"), 1);
        achados.sort();
        EXPECT_EQ(achados, c.achados);
    }
}

// Two loads that cannot be completed: a document whose CNPJ belongs to no carrier, and a known
// document whose keys cannot be read. After the second one the screen must hold no keys, no
// amounts and no selected document.
TEST_F(ConciliacaoTest, UnregisteredCarrierAndAFailedKeyLoadShowNothingOfAnotherDocument) {
    const QString k = notaNoRomaneio({100});
    lancar("outro.xml", "150", {k}, "00999888000177");
    lancar("nosso.xml", "150", {k});
    auto* tela = abrir();
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")
                  ->textMatrix(linhaCom(controle<tarvio::ui::Grid>(tela, "Grade"), 1, "OUTRO.XML"), 3),
              "");
    conciliar(tela, "outro.xml");
    EXPECT_EQ(messages().texts(), QStringList{QString::fromUtf8("CNPJ de Transportadora não Encontrado!")});

    // This load must succeed first, with 150 - 100 = 50,00, so that there are old figures on the
    // screen for the failing load to clear.
    conciliar(tela, "nosso.xml");
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDiferenca")->text(), "50,00");
    // Without the manifest table the keys can no longer be loaded, and the next double-click on
    // the same document fails part way.
    executar("drop table Mov_RomaneioEmbarque");
    conciliar(tela, "nosso.xml");
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GRadeNotas")->rows(),
              controle<tarvio::ui::Grid>(tela, "GRadeNotas")->fixedRows());
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDiferenca")->text(), "");
    EXPECT_EQ(controle<QLineEdit>(tela, "txtSaldo")->text(), "");
    messages().clear();
    // An option is chosen on purpose, so the refusal that follows can only be about the missing
    // document. Both documents are still open at the end.
    controle<QRadioButton>(tela, "optLiquidar")->setChecked(true);
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
    EXPECT_EQ(messages().texts(), QStringList{"Selecione uma Nota de Entrada!"});
    EXPECT_EQ(valor("select count(*) from Mov_NotaEntrada where Situacao='A'").toInt(), 2);
}

// Closes one document per option on the same screen. Each round first answers No and finds the
// document still open, then presses F7 again and checks the document, its keys and the balance.
TEST_F(ConciliacaoTest, EachClosingIsRecordedAfterConfirmation) {
    struct Caso {
        const char* opcao;    // the closing's option, by its name
        const char* situacao; // of the document and its keys; nullptr: removed
        double saldo;         // the carrier's open balance afterwards
    };
    // Each document bills 142,50 against 130 quoted, a difference of 12,50. Only optSaldo moves
    // the balance, from 5 to 5 + 12,50 = 17,50; the other three leave it at 5.
    const QList<Caso> casos = {
        {"optLiquidar", "L", 5},
        {"optCotacao", "C", 5},
        {"optSaldo", "S", 17.5},
        {"optCancelar", nullptr, 5},
    };
    const QString k = notaNoRomaneio({130});
    auto* tela = abrir();
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao ? caso.situacao : "cancel");
        // Every round starts again from a single open row of 5. Without this, the round after
        // optSaldo would begin at 17,50 and its figures would not match.
        executar("delete from Mov_SaldoTRansporte");
        executar(
            "insert into Mov_SaldoTRansporte(CodigoTransportadora, Situacao, valor, Ativo) values(?, 'A', 5, "
            "'S')",
            {transportadora});
        // A new name for each round, because a document that was closed and not removed keeps its
        // file name in use.
        const QString arquivo = QString("doc%1.xml").arg(++n);
        lancar(arquivo, "142.50", {k});
        // The screen was opened before this document was posted, so the list has to be read again
        // before the row can be found.
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F5);
        conciliar(tela, arquivo);
        EXPECT_EQ(controle<QLineEdit>(tela, "txtSaldo")->text(), "17,50");

        // Said no: nothing changes.
        controle<QRadioButton>(tela, caso.opcao)->setChecked(true);
        messages().clear();
        // Refuses the next question only. The second F7 has no answer queued and goes through to
        // saving.
        messages().enqueue(MsgAnswer::No);
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
        EXPECT_EQ(messages().texts(), QStringList{"Confirma o fechamento da Nota de Entrada?"});
        EXPECT_EQ(
            valor("select Situacao from Mov_NotaEntrada where Arquivo=?", {arquivo.toUpper()}).toString(),
            "A");

        messages().clear();
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
        EXPECT_EQ(messages().texts().last(), "Dados Salvos !");
        EXPECT_EQ(linhaCom(controle<tarvio::ui::Grid>(tela, "Grade"), 1, arquivo.toUpper()), 0);
        const auto doc =
            linhas("select Situacao, Ativo from Mov_NotaEntrada where Arquivo=?", {arquivo.toUpper()});
        const auto chaves =
            linhas("select situacao, Ativo from Mov_NotaEntradaChaves where Arquivo=?", {arquivo.toUpper()});
        ASSERT_EQ(doc.size(), 1);
        ASSERT_EQ(chaves.size(), 1);
        // Liquidating, accepting the quotation or creating a balance writes the option's letter on
        // the document and on its key. Cancelling is seen in Ativo, which becomes 'N' on both.
        if (caso.situacao) {
            EXPECT_EQ(doc[0][0].toString().trimmed(), caso.situacao);
            EXPECT_EQ(chaves[0][0].toString().trimmed(), caso.situacao);
        } else {
            EXPECT_EQ(doc[0][1].toString().trimmed(), "N");
            EXPECT_EQ(chaves[0][1].toString().trimmed(), "N");
            // Removed: the same file can be posted again.
            lancar(arquivo, "142.50", {k});
        }
        EXPECT_DOUBLE_EQ(saldo().toDouble(), caso.saldo);
    }
}

// Three presses of F7 that must all be refused: with no document, with a document but no option,
// and with an option that is checked but disabled. No confirmation appears among the messages, so
// each refusal comes before the question.
TEST_F(ConciliacaoTest, SavingNeedsADocumentAndAnEnabledChoice) {
    const QString k = notaNoRomaneio({150});
    lancar("igual.xml", "150", {k});
    auto* tela = abrir();
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
    conciliar(tela, "igual.xml");
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
    // Billed and quoted are equal here, so the screen has disabled this option. It is enabled just
    // long enough to be checked, which leaves it both checked and disabled: a check that looked
    // only at isChecked would save.
    controle<QRadioButton>(tela, "optCancelar")->setEnabled(true);
    controle<QRadioButton>(tela, "optCancelar")->setChecked(true);
    controle<QRadioButton>(tela, "optCancelar")->setEnabled(false);
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
    // The queue is not cleared between the presses, so the three texts also prove their order.
    EXPECT_EQ(messages().texts(), (QStringList{"Selecione uma Nota de Entrada!",
                                               QString::fromUtf8("Selecione uma opção de fechamento!"),
                                               QString::fromUtf8("Selecione uma opção de fechamento!")}));
    EXPECT_EQ(valor("select Situacao from Mov_NotaEntrada").toString(), "A");
}

TEST_F(ConciliacaoTest, ADocumentCancelledAndPostedAgainCountsOnce) {
    const QString k100 = notaNoRomaneio({100});
    const QString k50 = notaNoRomaneio({50});
    lancar("refeito.xml", "162.50", {k100, k50});
    auto* tela = abrir();
    conciliar(tela, "refeito.xml");
    controle<QRadioButton>(tela, "optCancelar")->setChecked(true);
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
    ASSERT_EQ(messages().texts().last(), "Dados Salvos !");

    // The cancellation allows the same file again; its removed rows stay in the tables.
    lancar("refeito.xml", "162.50", {k100, k50});
    // One removed row and one live row under the same file name: the situation in which a query
    // that ignores Ativo would count twice.
    ASSERT_EQ(valor("select count(*) from Mov_NotaEntrada where Arquivo='REFEITO.XML'").toInt(), 2);
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F5);
    EXPECT_EQ(coluna(controle<tarvio::ui::Grid>(tela, "Grade"), 1).count("REFEITO.XML"), 1);
    conciliar(tela, "refeito.xml");
    // Two keys and not four, with a total of 150,00 and not 300,00. The difference is then 162,50
    // - 150,00 = 12,50.
    EXPECT_EQ(coluna(controle<tarvio::ui::Grid>(tela, "GRadeNotas"), 1),
              (QStringList{k100, k50, "", "Total:"}));
    EXPECT_EQ(coluna(controle<tarvio::ui::Grid>(tela, "GRadeNotas"), 2),
              (QStringList{"100", "50", "", "150,00"}));
    EXPECT_EQ(controle<QRadioButton>(tela, "optSaldo")->text(),
              "Liquidar valor total gerando SALDO de R$12,50");
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDiferenca")->text(), "12,50");

    controle<QRadioButton>(tela, "optSaldo")->setChecked(true);
    messages().clear();
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
    EXPECT_EQ(messages().texts().last(), "Dados Salvos !");
    // There was no balance before, so the difference of the second posting is all there is; the
    // cancelled one added nothing.
    EXPECT_DOUBLE_EQ(saldo().toDouble(), 12.5);
}

// A closing that fails after its first write (a table refusing the next statement,
// or gone) leaves the document, its keys and the balance as they were, and no
// transaction open.
TEST_F(ConciliacaoTest, AClosingThatFailsPartWayChangesNothing) {
    struct Caso {
        const char* nome;
        const char* opcao;             // the closing's option, by its name
        const char *quebra, *conserto; // run straight on the file, without translation
    };
    // In SQLite, raise(abort) undoes the refused statement alone and keeps the transaction and its
    // earlier writes. Those writes disappear only if the closing itself rolls back.
    const char* recusaChaves = "create trigger quebra before update on Mov_NotaEntradaChaves begin select "
                               "raise(abort, 'travada'); end";
    const char* semTrigger = "drop trigger quebra";
    const QList<Caso> casos = {
        {"liquidar, keys refused", "optLiquidar", recusaChaves, semTrigger},
        {"cotacao, keys gone", "optCotacao", "alter table Mov_NotaEntradaChaves rename to Chaves_Guardadas",
         "alter table Chaves_Guardadas rename to Mov_NotaEntradaChaves"},
        {"saldo, new balance refused", "optSaldo",
         "create trigger quebra before insert on Mov_SaldoTRansporte begin select raise(abort, 'travada'); "
         "end",
         semTrigger},
        {"cancelar, keys refused", "optCancelar", recusaChaves, semTrigger},
    };
    const QString k = notaNoRomaneio({130});
    executar(
        "insert into Mov_SaldoTRansporte(CodigoTransportadora, Situacao, valor, Ativo) values(?, 'A', 5, "
        "'S')",
        {transportadora});
    lancar("doc.xml", "142.50", {k});
    // Puts every document and balance row into one text each, so an open, active document reads
    // "docAS". The order by makes two snapshots comparable whatever order the rows are stored in.
    const auto estado = [this] {
        QStringList e;
        for (const auto& l :
             linhas("select 'doc', Situacao, Ativo from Mov_NotaEntrada union all select "
                    "'saldo', Situacao || valor, Ativo from Mov_SaldoTRansporte order by 1, 2"))
            e << l[0].toString() + l[1].toString().trimmed() + l[2].toString().trimmed();
        return e;
    };
    const QStringList antes = estado();
    // Keys are counted apart from the snapshot. The count can run only after the repair, since one
    // case renames this table.
    const auto chavesVivas = [this] {
        return valor("select count(*) from Mov_NotaEntradaChaves where situacao='A' and Ativo='S'").toInt();
    };
    auto* tela = abrir();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F5);
        conciliar(tela, "doc.xml");
        controle<QRadioButton>(tela, caso.opcao)->setChecked(true);
        // The damage is done after conciliar, so the document loads normally and only the closing
        // meets it. The query runs on the program's own connection.
        QSqlQuery bruta(Module1::gobjConexao->database());
        ASSERT_TRUE(bruta.exec(QString::fromLatin1(caso.quebra))) << bruta.lastError().text().toStdString();
        messages().clear();
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
        EXPECT_EQ(messages().texts(),
                  (QStringList{"Confirma o fechamento da Nota de Entrada?", "Erro ao Salvar os Dados!"}));
        EXPECT_FALSE(Module1::gobjConexao->inTransaction());
        // Another program writes at once: no lock was left behind.
        tarvio::test::OutroUsuario outro(rootDir() + "/mdb/dados.mdb",
                                         {{"update Mov_NotaEntrada set Valor_ICMS=0", {}}}, 0);
        EXPECT_EQ(outro.terminar(), QString());
        // The repair must come before the two checks below, which need the tables under their own
        // names, and before the next case, which creates or loads with them.
        EXPECT_TRUE(bruta.exec(QString::fromLatin1(caso.conserto)));
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(chavesVivas(), 1);
    }
}

// Another program holds the database past the wait when the closing begins: said
// once and nothing changes.
TEST_F(ConciliacaoTest, AClosingThatMeetsAHeldDatabaseSaysSoOnce) {
    const QString k = notaNoRomaneio({100});
    lancar("doc.xml", "120", {k});
    auto* tela = abrir();
    conciliar(tela, "doc.xml");
    controle<QRadioButton>(tela, "optLiquidar")->setChecked(true);
    // The wait of 100 is shorter than the 600 given to the other program below, so the closing
    // gives up while the database is still held.
    Module1::gobjConexao->setLockWait(100);
    {
        // Assigning Nome to itself changes no data but still takes the write lock.
        tarvio::test::OutroUsuario outro(rootDir() + "/mdb/dados.mdb",
                                         {{"update Cad_Transportadoras set Nome=Nome", {}}}, 600);
        // Pressing F7 before the other transaction is open could let the closing through, and the
        // test would then depend on timing.
        outro.esperarTransacaoAberta();
        messages().clear();
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
        EXPECT_EQ(outro.terminar(), QString());
    }
    EXPECT_EQ(
        messages().texts(),
        (QStringList{"Confirma o fechamento da Nota de Entrada?",
                     QString::fromUtf8("O banco de dados está em uso por outro programa. Aguarde alguns "
                                       "instantes e tente novamente.")}));
    EXPECT_EQ(valor("select Situacao from Mov_NotaEntrada").toString().trimmed(), "A");
}

// Two users close two documents of one carrier "gerando SALDO" at the same moment: the
// balance ends at the sum of both differences, whatever each screen showed.
TEST_F(ConciliacaoTest, TwoClosingsOfOneCarrierAtOnceAddTheirBalances) {
    const QString k = notaNoRomaneio({100});
    executar(
        "insert into Mov_SaldoTRansporte(CodigoTransportadora, Situacao, valor, Ativo) values(?, 'A', 5, "
        "'S')",
        {transportadora});
    lancar("um.xml", "110", {k});
    lancar("dois.xml", "125", {k});
    auto* tela = abrir();
    conciliar(tela, "um.xml");
    // 110 billed against 100 quoted is 10,00 over, plus the 5,00 open. This figure is out of date
    // as soon as the other program commits.
    EXPECT_EQ(controle<QLineEdit>(tela, "txtSaldo")->text(), "15,00");
    controle<QRadioButton>(tela, "optSaldo")->setChecked(true);
    {
        // The other user's program closes DOIS.XML: 25,00 over the same open 5,00.
        tarvio::test::OutroUsuario outro(
            rootDir() + "/mdb/dados.mdb",
            {{"update Mov_NotaEntrada set Situacao='S' where Arquivo='DOIS.XML'", {}},
             {"update Mov_NotaEntradaChaves set situacao='S' where Arquivo='DOIS.XML'", {}},
             {"update Mov_SaldoTRansporte set Situacao='F' where Situacao='A' and CodigoTransportadora=?",
              {transportadora}},
             {"insert into Mov_SaldoTRansporte(CodigoTransportadora, Situacao, valor, Ativo) values(?, 'A', "
              "30, "
              "'S')",
              {transportadora}}});
        // F7 is pressed while the other program has its transaction open, so the closing has to
        // wait for it and then work from the balance it left.
        outro.esperarTransacaoAberta();
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
        EXPECT_EQ(outro.terminar(), QString());
    }
    EXPECT_EQ(messages().texts().last(), "Dados Salvos !");
    // 5 + 25 = 30 from the other program, then 30 + 10 = 40. A closing that saved the balance
    // shown on the screen would leave 15 as its own row.
    EXPECT_DOUBLE_EQ(saldo().toDouble(), 40);
    // The other program's row of 30 must have been closed in turn: the sum is held by one open
    // row, not spread over several.
    EXPECT_EQ(valor("select count(*) from Mov_SaldoTRansporte where Situacao='A' and Ativo='S' and "
                    "CodigoTransportadora=?",
                    {transportadora})
                  .toInt(),
              1);
}

// A document liquidated by one user while another cancels it: the second closing is
// refused and the document stays as the first one left it.
TEST_F(ConciliacaoTest, ADocumentClosedByAnotherUserMeanwhileIsRefused) {
    const QString k = notaNoRomaneio({100});
    lancar("doc.xml", "120", {k});
    auto* tela = abrir();
    conciliar(tela, "doc.xml");
    controle<QRadioButton>(tela, "optCancelar")->setChecked(true);
    {
        tarvio::test::OutroUsuario outro(
            rootDir() + "/mdb/dados.mdb",
            {{"update Mov_NotaEntrada set Situacao='L' where Arquivo='DOC.XML'", {}},
             {"update Mov_NotaEntradaChaves set situacao='L' where Arquivo='DOC.XML'", {}}});
        // The screen loaded the document while it was open. The change to 'L' happens after that,
        // so the refusal shows that the closing checks the stored state again.
        outro.esperarTransacaoAberta();
        messages().clear();
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
        EXPECT_EQ(outro.terminar(), QString());
    }
    EXPECT_EQ(messages().texts(),
              (QStringList{"Confirma o fechamento da Nota de Entrada?",
                           QString::fromUtf8("Esta Nota de Entrada não está mais em aberto!")}));
    // Only one document was posted, so the query needs no filter. Ativo still being 'S' shows that
    // the cancellation did not touch it.
    const auto doc = linhas("select Situacao, Ativo from Mov_NotaEntrada");
    ASSERT_EQ(doc.size(), 1);
    EXPECT_EQ(doc[0][0].toString().trimmed(), "L");
    EXPECT_EQ(doc[0][1].toString().trimmed(), "S");
    EXPECT_EQ(valor("select count(*) from Mov_NotaEntradaChaves where situacao='L' and Ativo='S'").toInt(),
              1);
    // The list shows what is open now, and the closing data are gone with the document.
    EXPECT_EQ(linhaCom(controle<tarvio::ui::Grid>(tela, "Grade"), 1, "DOC.XML"), 0);
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDiferenca")->text(), "");
    EXPECT_FALSE(controle<QRadioButton>(tela, "optCancelar")->isChecked());
}

// The billed value and the quoted total are the values stored, not the texts the grids
// show: a fifth decimal or eleven whole digits, which no typed amount has, still count.
TEST_F(ConciliacaoTest, TheValuesComparedAreTheStoredOnes) {
    struct Caso {
        const char* faturado;
        QList<double> cotacoes;
        QString diferenca; // empty: equal
    };
    // In the second case 12345678901,50 - 12345678900,00 = 1,50. In the last two, 100,005 + 50 =
    // 150,005 rounds to 150,01, which equals 150,01 billed and is 0,01 above 150,00.
    const QList<Caso> casos = {
        {"150.00001", {100, 50}, ""},
        {"12345678901.50", {12345678900.0}, "1,50"},
        {"12345678901.50", {12345678901.5}, ""},
        // The total is the sum rounded to two decimals, half away from zero.
        {"150.01", {100.005, 50}, ""},
        {"150.00", {100.005, 50}, "-0,01"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        QStringList chaves;
        // Each value gets an invoice of its own, so the quotations add up; passed together to one
        // invoice, only the last would count.
        for (double v : c.cotacoes)
            chaves << notaNoRomaneio({v});
        lancar(QStringLiteral("valor%1.xml").arg(n++), QString::fromLatin1(c.faturado), chaves);
    }
    auto* tela = abrir();
    // The counter starts again so that the second loop rebuilds the same file names in the same
    // order.
    n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.faturado) + " case " + std::to_string(n));
        conciliar(tela, QStringLiteral("valor%1.xml").arg(n++));
        EXPECT_EQ(controle<QLineEdit>(tela, "txtDiferenca")->text(), c.diferenca);
        // The balance option must be enabled exactly when there is a difference, even one of
        // -0,01.
        EXPECT_EQ(controle<QRadioButton>(tela, "optSaldo")->isEnabled(), !c.diferenca.isEmpty());
    }
}

} // namespace
