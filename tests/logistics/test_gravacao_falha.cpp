// A package, a freight quotation or a manifest line whose insert the database refuses (held by another
// program, read-only, a full disk) is said once, every time, and nothing is written.
#include "support_frete.h"

#include "core/Module1.h"
#include "logistics/frmMovExpedicaoFrete.h"
#include "logistics/frmMovRomaneioEmbarque.h"
#include "support/WidgetSupport.h"
#include "ui/ChoiceList.h"
#include "ui/Grid.h"
#include "ui/ImageButton.h"
#include "ui/LimitedTextBox.h"
#include "ui/MaskedDateBox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>
#include <sqlite3.h>

using namespace tarvio::test::frete;
using tarvio::test::controle;
using tarvio::test::messages;
using tarvio::ui::ScreenRegistry;

namespace {

const QString kBloqueado = QString::fromUtf8(
    "O banco de dados está em uso por outro programa. Aguarde alguns instantes e tente novamente.");
const QString kErro = QStringLiteral("Erro ao Salvar os Dados!");

sqlite3* handle() {
    const QVariant h = Module1::gobjConexao->database().driver()->handle();
    return *static_cast<sqlite3* const*>(h.data());
}

// Another program on the same file, in the middle of its own write.
class OutroPrograma {
public:
    // A connection with its own name stands beside the application's. BEGIN IMMEDIATE takes
    // SQLite's write lock at once, while reads from the other connection still work, and the
    // update writes Ativo back unchanged, so the lock is held without altering data.
    OutroPrograma() {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "outro-programa");
        db.setDatabaseName(Module1::gobjConexao->database().databaseName());
        EXPECT_TRUE(db.open());
        m_q = std::make_unique<QSqlQuery>(db);
        EXPECT_TRUE(m_q->exec("BEGIN IMMEDIATE"));
        EXPECT_TRUE(m_q->exec("update Cad_Empresa set Ativo=Ativo"));
    }
    // The order matters: the rollback frees the lock, then the query must be destroyed before
    // removeDatabase, because Qt warns and leaves queries broken when a connection is removed
    // while still in use.
    ~OutroPrograma() {
        m_q->exec("ROLLBACK");
        m_q.reset();
        QSqlDatabase::database("outro-programa").close();
        QSqlDatabase::removeDatabase("outro-programa");
    }

private:
    std::unique_ptr<QSqlQuery> m_q;
};

class GravacaoFalhaTest : public FreteTest {
protected:
    void SetUp() override {
        FreteTest::SetUp();
        // OutroPrograma keeps its lock through both tries, so a longer wait could not let the
        // insert through and would only slow the test.
        Module1::gobjConexao->setLockWait(100);
    }
    void TearDown() override {
        sqlite3_exec(handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr);
        FreteTest::TearDown();
    }

    // Runs `gravar` twice under each way the database refuses, then once more freely.
    void emCadaFalha(const char* tabela, const std::function<void()>& gravar,
                     const std::function<int()>& linhas, const std::function<void()>& conferirTela,
                     const QString& erro = kErro) {
        struct Caso {
            const char* nome;
            QString mensagem;
            tarvio::MsgIcon icone;
            std::function<std::shared_ptr<void>()> recusar;
        };
        // Raises an error from inside the insert, so the save fails as a refused statement without
        // filling a disk. Only inserts into the named table are hit, and the table is put in as
        // text because SQL cannot bind an identifier.
        const QString gatilho = QStringLiteral("create trigger disco_cheio before insert on %1 begin select "
                                               "raise(abort, 'database or disk is full'); end")
                                    .arg(QLatin1String(tabela));
        const Caso casos[] = {
            {"another program writes", kBloqueado, tarvio::MsgIcon::Warning,
             [] { return std::make_shared<OutroPrograma>(); }},
            {"read-only", erro, tarvio::MsgIcon::Critical,
             [] {
                 EXPECT_EQ(sqlite3_exec(handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr),
                           SQLITE_OK);
                 return std::shared_ptr<void>(nullptr, [](void*) {
                     sqlite3_exec(handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr);
                 });
             }},
            {"full disk", erro, tarvio::MsgIcon::Critical,
             [gatilho] {
                 EXPECT_EQ(sqlite3_exec(handle(), gatilho.toUtf8().constData(), nullptr, nullptr, nullptr),
                           SQLITE_OK);
                 // The trigger is part of the schema and would outlast the case, so the token
                 // drops it; otherwise the free save at the end would be refused too.
                 return std::shared_ptr<void>(nullptr, [](void*) {
                     sqlite3_exec(handle(), "drop trigger disco_cheio", nullptr, nullptr, nullptr);
                 });
             }},
        };
        const int antes = linhas();
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // Lives until the end of this loop pass, so one refusal is gone before the next
            // begins, and an ASSERT that returns early still releases it.
            const std::shared_ptr<void> recusa = c.recusar();
            for (int vez = 0; vez < 2; ++vez) {
                // Cleared before each try so the exact list comparison sees one try's messages: a
                // silent second try or a second box both fail it.
                messages().clear();
                gravar();
                ASSERT_EQ(messages().texts(), QStringList{c.mensagem}) << "try " << vez;
                EXPECT_EQ(messages().shown().first().icon, c.icone);
                conferirTela();
            }
            EXPECT_EQ(linhas(), antes);
        }
        // With the refusals gone the same action must succeed, which shows that the six failed
        // tries left the screen usable and that the refusal, not the input, stopped them. Exactly
        // one row more also rules out a late write from an earlier try.
        messages().clear();
        gravar();
        EXPECT_EQ(messages().texts(), QStringList{"Dados Salvos !"});
        EXPECT_EQ(linhas(), antes + 1);
    }
};

TEST_F(GravacaoFalhaTest, UmPacoteQueNaoEntraDizQueNaoEntrou) {
    const int pedido = novaNota();
    auto* tela = ScreenRegistry::open<frmMovExpedicaoFrete>();
    tela->window()->show();
    processar();
    const int linha = linhaCom(controle<tarvio::ui::Grid>(tela, "Grade"), 5, QString::number(pedido));
    ASSERT_GT(linha, 0);
    duploClique(controle<tarvio::ui::Grid>(tela, "Grade"), linha);
    processar();
    ASSERT_EQ(controle<QLineEdit>(tela, "txtPedido")->text(), QString::number(pedido));
    QLineEdit* caixas[] = {controle<QLineEdit>(tela, "txtPesoLiquido"),
                           controle<QLineEdit>(tela, "txtPesoBruto"), controle<QLineEdit>(tela, "txtAltura"),
                           controle<QLineEdit>(tela, "txtLargura"),
                           controle<QLineEdit>(tela, "txtProfundidade")};
    emCadaFalha(
        "Mov_Cubagem",
        [&] {
            for (QLineEdit* c : caixas)
                c->setText("12");
            QTest::mouseClick(controle<QPushButton>(tela, "btnOk"), Qt::LeftButton);
        },
        [&] { return valor("select count(*) from Mov_Cubagem where Pedido=?", {pedido}).toInt(); },
        [&] {
            for (QLineEdit* c : caixas)
                EXPECT_EQ(c->text(), "12") << "what was typed stays";
            // One row is the heading alone: a refused package must not appear in the grid as if it
            // had been saved.
            EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeCubagem")->rows(), 1);
        });
}

// The quotation's insert talks: its box is the only one, the screen adds no second.
TEST_F(GravacaoFalhaTest, UmaCotacaoQueNaoEntraDizQueNaoEntrouUmaVez) {
    const int pedido = novaNota();
    auto* tela = ScreenRegistry::open<frmMovExpedicaoFrete>();
    tela->window()->show();
    processar();
    auto* grade = controle<tarvio::ui::Grid>(tela, "Grade");
    emCadaFalha(
        "Mov_Frete",
        [&] {
            // A quotation kept clears the screen: the order is chosen anew each time.
            const int linha = linhaCom(grade, 5, QString::number(pedido));
            ASSERT_GT(linha, 0);
            duploClique(grade, linha);
            processar();
            controle<tarvio::ui::ChoiceList>(tela, "cboTransportadora")->selectCode(2);
            controle<tarvio::ui::ChoiceList>(tela, "cboEmpresa")->selectCode(1);
            controle<QLineEdit>(tela, "txtNumcotacao")->setText("COT-7");
            controle<tarvio::ui::MaskedDateBox>(tela, "txtEntrega")->setDateText("20/05/2024");
            controle<QLineEdit>(tela, "txtfrete")->setText("150,25");
            QTest::mouseClick(controle<tarvio::ui::ImageButton>(tela, "btnSalvar"), Qt::LeftButton);
        },
        [&] { return valor("select count(*) from Mov_Frete where Codigo_Pedido=?", {pedido}).toInt(); },
        [&] {
            EXPECT_EQ(controle<QLineEdit>(tela, "txtPedido")->text(), QString::number(pedido))
                << "nothing is cleared";
            EXPECT_EQ(controle<QLineEdit>(tela, "txtNumcotacao")->text(), "COT-7");
            EXPECT_EQ(controle<QLineEdit>(tela, "txtfrete")->text(), "150,25");
        });
}

TEST_F(GravacaoFalhaTest, UmaLinhaDeRomaneioQueNaoEntraDizQueNaoEntrou) {
    const int transportadora = valor("select min(Codigo) from Cad_Transportadoras where Ativo='S'").toInt();
    auto* tela = ScreenRegistry::open<frmMovRomaneioEmbarque>();
    tela->window()->show();
    processar();
    controle<QLineEdit>(tela, "txtPesquisa")
        ->setText(valor("select Nome from Cad_Transportadoras where Codigo=?", {transportadora}).toString());
    // Return goes to the focused search box, and two rows then mean the heading plus the single
    // carrier of that name.
    controle<QLineEdit>(tela, "txtPesquisa")->setFocus();
    QTest::keyClick(controle<QLineEdit>(tela, "txtPesquisa"), Qt::Key_Return);
    ASSERT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->rows(), 2);
    duploClique(controle<tarvio::ui::Grid>(tela, "Grade"), 1);
    processar();
    ASSERT_EQ(controle<QLineEdit>(tela, "txtCodigo")->text(), QString::number(transportadora));
    const int nota = novaNota();
    cotar(nota, transportadora, 100); // the only quotation: no justification asked
    emCadaFalha(
        "Mov_RomaneioEmbarque",
        [&] {
            // A saved line empties this box and a refused one keeps it; typing the number anew
            // makes each run the same.
            controle<QLineEdit>(tela, "txtNota")->setText(QString::number(nota));
            QTest::mouseClick(controle<QPushButton>(tela, "btnAdicionar"), Qt::LeftButton);
        },
        [&] { return valor("select count(*) from Mov_RomaneioEmbarque where NumNota=?", {nota}).toInt(); },
        [&] {
            EXPECT_EQ(controle<QLineEdit>(tela, "txtNota")->text(), QString::number(nota))
                << "the number stays";
            // linhaCom gives no positive row when the invoice is absent, so the manifest grid must
            // not show a line the database refused.
            EXPECT_LE(linhaCom(controle<tarvio::ui::Grid>(tela, "GradeRomaneio"), 2, QString::number(nota)),
                      0);
        });
}

// The line a justification goes with: its failure is said once, in its own words.
TEST_F(GravacaoFalhaTest, UmaLinhaJustificadaQueNaoEntraDizQueNaoEntrou) {
    const int transportadora = valor("select min(Codigo) from Cad_Transportadoras where Ativo='S'").toInt();
    auto* tela = ScreenRegistry::open<frmMovRomaneioEmbarque>();
    tela->window()->show();
    processar();
    controle<QLineEdit>(tela, "txtPesquisa")
        ->setText(valor("select Nome from Cad_Transportadoras where Codigo=?", {transportadora}).toString());
    controle<QLineEdit>(tela, "txtPesquisa")->setFocus();
    QTest::keyClick(controle<QLineEdit>(tela, "txtPesquisa"), Qt::Key_Return);
    ASSERT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->rows(), 2);
    duploClique(controle<tarvio::ui::Grid>(tela, "Grade"), 1);
    processar();
    const int nota = novaNota();
    cotar(nota, transportadora + 1, 100); // quoted by another carrier only: a justification
    controle<QLineEdit>(tela, "txtNota")->setText(QString::number(nota));
    // Adding is pressed once, before the helper starts. A refused save keeps the frame and its
    // pending line, so all seven saves, two for each of three refusals and the free one, go
    // through btnSalvar alone.
    QTest::mouseClick(controle<QPushButton>(tela, "btnAdicionar"), Qt::LeftButton);
    ASSERT_FALSE(controle<QGroupBox>(tela, "FraMotivo")->isHidden());
    // The last argument replaces the error text for the read-only and full-disk cases; the locked
    // case still expects kBloqueado.
    emCadaFalha(
        "Mov_RomaneioEmbarque",
        [&] {
            controle<tarvio::ui::LimitedTextBox>(tela, "txtMotivo")->setPlainText("Prazo menor");
            QTest::mouseClick(controle<QPushButton>(tela, "btnSalvar"), Qt::LeftButton);
        },
        [&] { return valor("select count(*) from Mov_RomaneioEmbarque where NumNota=?", {nota}).toInt(); },
        [&] {
            EXPECT_FALSE(controle<QGroupBox>(tela, "FraMotivo")->isHidden()) << "the justification stays";
            EXPECT_EQ(controle<tarvio::ui::LimitedTextBox>(tela, "txtMotivo")->toPlainText(), "Prazo menor");
        },
        QStringLiteral("Erro ao Salvar Motivo!"));
    EXPECT_TRUE(controle<QGroupBox>(tela, "FraMotivo")->isHidden());
}

} // namespace
