#include "session/frmCadLogin.h"

#include "core/Formatters.h"
#include "core/Module1.h"
#include "core/NiveisDeAcesso.h"
#include "core/Secrets.h"
#include "core/Services.h"
#include "session/frmCadLoginPesquisa.h"
#include "shared/FormHelpers.h"
#include "shared/clsComponentes.h"
#include "shared/clsFuncoes.h"
#include "ui/ChoiceList.h"
#include "ui/FormBuilder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

struct Caixa {
    const char* nome;
    const char* legenda;
    bool recuada = false;
};

struct Quadro {
    const char* legenda;
    int coluna, linha; // "Financeiro" stands above "Estoque:"
    std::initializer_list<Caixa> caixas;
};

const Quadro kQuadros[] = {
    {"Cadastro:",
     0,
     0,
     {{"mnu_Cadastro", "Menu de Cadastro"},
      {"mnu_cad_clientes", "Clientes"},
      {"mnu_cad_produtos", "Produtos"},
      {"mnu_cad_ClassificacaoFiscal", "Classificação  Fiscal"},
      {"mnu_cad_Fornecedores", "Fornecedores"},
      {"mnu_cad_vendedores", "Vendedores"},
      {"mnu_cad_transportadoras", "Transportadoras"},
      {"mnu_cad_Banco", "Banco/Conta Corrente"},
      {"mnu_cad_cotacao_monetaria", "Cotações Monetárias"},
      {"mnu_cad_FormasPagamento", "Formas de Pagamento"},
      {"mnu_cad_PrazoEntrega", "Prazo de Entrega"},
      {"mnu_cad_Login", "Login"}}},
    {"Movimento:",
     1,
     0,
     {{"mnu_Movimento", "Menu de Movimento"},
      {"mnu_mov_pesquisarapida", "Pesquisa Rápida de Produtos"},
      {"mnu_mov_cotacao", "Cotações"},
      {"mnu_mov_cotacao_todascotacoes", "Pesquisar Todas Cotações", true},
      {"mnu_mov_cotacao_fator", "Exibir Fator", true},
      {"mnu_mov_retornocotacao", "Retorno de Cotações"},
      {"mnu_mov_gerarpedido", "Gerar Pedido"},
      {"mnu_mov_CancelamentoPedidos", "Cancelar Pedido"},
      {"mnu_mov_gerarnotafiscal", "Gerar Nota Fiscal"},
      {"mnu_mov_lancarNumeroNotaFiscal", "Lançar Número de Nota Fiscal"},
      {"mnu_mov_CancelamentoNotaFiscal", "Cancelamento de Nota Fiscal"},
      {"mnu_mov_SituacaoCliente", "AZ Total"},
      {"mnu_Mov_EstatisticaProduto", "Cliente / Cotação / Produtos"},
      {"mnu_mov_produtosControlados", "Produtos Controlados"}}},
    {"Financeiro",
     2,
     0,
     {{"mnu_Finaceiro", "Menu de Financeiro"},
      {"mnu_fin_ContasPagarReceber", "Contas à Pagar / Receber"},
      {"mnu_fin_estorno", "Estorno  à Pagar / Receber"},
      {"mnu_fin_LancamentoAvulso", "Lançamento Avulso"}}},
    {"Estoque:",
     2,
     1,
     {{"mnu_Estoque", "Menu de Estoque"},
      {"mnu_est_SolicitacaoPedidos", "Ordem de Compra"},
      {"mnu_est_OrdemCompraAvulsa", "Ordem de Compra Avulsa"},
      {"mnu_est_EntradaEstoque", "Entrada de Estoque"},
      {"mnu_Mov_SituacaoEstoque", "Situação de Estoque"},
      {"mnu_Mov_ProcessarEstoque", "Processar Estoque"}}},
    {"Relatórios:",
     3,
     0,
     {{"mnu_Relatorios", "Relatórios"},
      {"mnu_rel_CadClientes", "Clientes"},
      {"mnu_rel_CadProdutos", "Produtos"},
      {"mnu_Rel_SituacaoEstoque", "Estoque"},
      {"mnu_Rel_AZTotal", "AZ Total"},
      {"mnu_Rel_GerencialVendas", "Gerencial de Vendas"}}},
};

const QString kOrigem = QStringLiteral("frmCadLogin");

bool ehPermissao(const QString& nome) {
    return nome.startsWith(QLatin1String("mnu"), Qt::CaseInsensitive);
}

// A query that failed leaves no result at all; one that found nothing keeps its columns.
bool consultaFalhou(qint32 total) {
    return total <= 0 && Module1::gobjRegistros.fieldCount() == 0;
}

void erro(const QString& texto, QWidget* foco) {
    tarvio::Services::message(texto, tarvio::MsgIcon::Critical);
    if (foco)
        foco->setFocus();
}

} // namespace

frmCadLogin::frmCadLogin(QWidget* parent)
    : RegisterScreen(
          {QStringLiteral("Cad_Login"),
           QStringLiteral("Código:"),
           QStringLiteral("Login, Senha, CodigoNivel, CodigoVendedor, Meta"),
           {QStringLiteral("Login"), QStringLiteral("Meta"), QStringLiteral("Senha"),
            QStringLiteral("CodigoNivel"), QStringLiteral("CodigoVendedor")},
           QStringLiteral("Favor Selecionar um Login")},
          [] { tarvio::ui::ScreenRegistry::open<frmCadLoginPesquisa>(); }, parent) {
    setObjectName(QStringLiteral("frmCadLogin"));
    setWindowTitle(QStringLiteral("Cadastro de Login"));

    txtLogin =
        textField(QStringLiteral("Login"), QStringLiteral("txtLogin"), QStringLiteral("Login:"), true, 100);
    tarvio::ui::FormBuilder& f = form();
    txtSenha = f.text(QStringLiteral("txtSenha"), QStringLiteral("Senha:"), false, 100);
    txtSenha->setEchoMode(QLineEdit::Password);
    f.newRow();
    txtConfirmar = f.text(QStringLiteral("txtConfirmar"), QStringLiteral("Confirmar:"), false, 100);
    txtConfirmar->setEchoMode(QLineEdit::Password);
    f.newRow();
    cboNivel = f.choice(QStringLiteral("cboNivel"), QStringLiteral("Nível de Acesso:"), true);
    f.newRow();
    cboVendedor = f.choice(QStringLiteral("cboVendedor"), QStringLiteral("Vendedor:"));
    f.newRow();
    txtMeta = f.text(QStringLiteral("txtMeta"), QStringLiteral("Meta Mensal:"), false, 100);
    // Checked only while shown: a level other than the seller's hides it.
    tarvio::FormHelpers::CaixaDeValor(txtMeta);
    f.newRow();
    criarPermissoes();

    bind(QStringLiteral("Login"), txtLogin);
    // The password is never read back: a box left empty keeps the stored one.
    computed(QStringLiteral("Senha"), [this]() -> std::optional<SqlParam> {
        if (txtSenha->text().isEmpty())
            return std::nullopt;
        return SqlParam::Secret(tarvio::Secrets::hashPassword(txtSenha->text()));
    });
    bind(QStringLiteral("CodigoNivel"), cboNivel);
    bind(QStringLiteral("CodigoVendedor"), cboVendedor);
    computed(
        QStringLiteral("Meta"),
        [this]() -> std::optional<SqlParam> {
            const QString texto = txtMeta->text().trimmed();
            return SqlParam(texto.isEmpty() ? 0.0 : tarvio::Formatters::parseDecimal(texto));
        },
        [this](const QVariant& v) { txtMeta->setText(tarvio::Formatters::TextoDoValor(v)); });

    connect(cboNivel, &QComboBox::currentIndexChanged, this, [this] { cboNivel_Click(); });
    finish(txtLogin);
}

void frmCadLogin::criarPermissoes() {
    Frame2 = new QGroupBox(QStringLiteral("Permissões de Acesso:"), body());
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* grade = new QGridLayout(Frame2);
    int n = 0;
    for (const Quadro& q : kQuadros) {
        auto* quadro = new QGroupBox(QString::fromUtf8(q.legenda), Frame2);
        quadro->setObjectName(QStringLiteral("fraPermissoes%1").arg(++n));
        auto* caixas = new QVBoxLayout(quadro);
        for (const Caixa& c : q.caixas) {
            auto* chk = new QCheckBox(QString::fromUtf8(c.legenda), quadro);
            chk->setObjectName(QString::fromUtf8(c.nome));
            if (c.recuada)
                chk->setContentsMargins(20, 0, 0, 0);
            caixas->addWidget(chk);
        }
        caixas->addStretch(1);
        grade->addWidget(quadro, q.linha, q.coluna, q.coluna == 2 ? 1 : 2, 1);
    }
    workArea()->addWidget(Frame2);
    Frame2->hide();
}

QList<QCheckBox*> frmCadLogin::caixasPermissao() const {
    QList<QCheckBox*> saida;
    for (QCheckBox* c : Frame2->findChildren<QCheckBox*>())
        if (ehPermissao(c->objectName()))
            saida << c;
    return saida;
}

void frmCadLogin::fillLists() {
    m_semCaixa.clear();
    m_permissoesLidas = true;
    GerarListas();
}

void frmCadLogin::GerarListas() {
    Componentes().ComboCarrega(this, cboNivel, QStringLiteral("Codigo, NivelUsuario"),
                               QStringLiteral("Cad_Nivel"), {}, QStringLiteral("NivelUsuario"));
    Componentes().ComboCarrega(this, cboVendedor, QStringLiteral("Codigo, Nome"),
                               QStringLiteral("Cad_Vendedores"), {}, QStringLiteral("Nome"));
    cboNivel_Click();
}

void frmCadLogin::cboNivel_Click() {
    // Only a salesperson's login has a salesperson and a goal.
    const bool vendedor = cboNivel->currentCode() == 1;
    const QString exigido = vendedor ? QStringLiteral("*") : QString();
    for (QWidget* w : {static_cast<QWidget*>(cboVendedor), static_cast<QWidget*>(txtMeta)}) {
        w->setVisible(vendedor);
        w->setToolTip(exigido);
    }
}

namespace {

// Checked on every save and removal, not only by the menu: the screen may be reached
// some other way (its search screen, a grant).
bool podeCadastrar() {
    if (tarvio::PodeCadastrarLogins(Module1::gstrNivelUsuario))
        return true;
    tarvio::Services::message(QStringLiteral("Somente o nível Administração pode cadastrar logins!"),
                              tarvio::MsgIcon::Critical);
    return false;
}

} // namespace

bool frmCadLogin::checkBeforeDelete() {
    return podeCadastrar();
}

bool frmCadLogin::checkBeforeSave() {
    if (!podeCadastrar())
        return false;
    const QString senha = txtSenha->text();
    if (!senha.isEmpty() && senha != txtConfirmar->text()) {
        erro(QStringLiteral("A Senha e a Confirmação não conferem!"), txtConfirmar);
        return false;
    }
    if (senha.isEmpty() && codigo() == 0) {
        erro(QStringLiteral("Favor informar a Senha!"), txtSenha);
        return false;
    }
    const qint32 total =
        Dados().Consultar(QStringLiteral("Cad_Login"), QStringLiteral("Codigo"),
                          QStringLiteral("upper(ltrim(rtrim(Login)))=upper(?) and Codigo<>?"), {}, {}, false,
                          {}, {}, {SqlParam(txtLogin->text().trimmed()), SqlParam(codigo())});
    if (total > 0) {
        erro(QStringLiteral("Login já cadastrado!"), txtLogin);
        return false;
    }
    return true;
}

bool frmCadLogin::gravarConcessoes() {
    // What could not be read is not rewritten.
    return !m_permissoesLidas || GravaPermissoes();
}

bool frmCadLogin::afterInsert(qint32) {
    return gravarConcessoes();
}

bool frmCadLogin::afterUpdate(qint32) {
    return gravarConcessoes();
}

void frmCadLogin::afterLoad(const QHash<QString, QVariant>&) {
    txtSenha->clear();
    txtConfirmar->clear();
    m_permissoesLidas = PesquisaPermissoes();
}

bool frmCadLogin::PesquisaPermissoes() {
    const QList<QCheckBox*> caixas = caixasPermissao();
    for (QCheckBox* c : caixas)
        c->setChecked(false);
    m_semCaixa.clear();
    const qint32 total = Dados().Consultar(
        QStringLiteral("Mov_Permissoes tblMov"), QStringLiteral("tblCad.nomeMenu"),
        QStringLiteral("CodigoUsuario=?"),
        QStringLiteral(" inner join Cad_Permissoes tblCad on tblMov.CodigoPermissao=tblCad.Codigo"), {},
        false, QStringLiteral("tblMov"), {}, {SqlParam(codigo())});
    if (consultaFalhou(total)) {
        Funcoes().trataerro(QStringLiteral("Permissões não lidas"), QStringLiteral("PesquisaPermissoes"),
                            kOrigem);
        return false;
    }
    tarvio::db::Recordset& rs = Module1::gobjRegistros;
    for (; !rs.eof(); rs.moveNext()) {
        const QString nome = rs.field(0).toString().trimmed();
        bool achou = false;
        for (QCheckBox* c : caixas)
            if (c->objectName().compare(nome, Qt::CaseInsensitive) == 0) {
                c->setChecked(true);
                achou = true;
            }
        if (!achou && !nome.isEmpty())
            m_semCaixa << nome;
    }
    return true;
}

bool frmCadLogin::GravaPermissoes() {
    const qint32 usuario = codigo();
    if (!Dados().Excluir(QStringLiteral("Mov_Permissoes"), QStringLiteral("CodigoUsuario=?"), false,
                         {SqlParam(usuario)})) {
        Funcoes().trataerro(QStringLiteral("Permissões não removidas"), QStringLiteral("GravaPermissoes"),
                            kOrigem);
        return false;
    }
    QStringList concedidas;
    for (QCheckBox* c : caixasPermissao())
        if (c->isChecked())
            concedidas << c->objectName();
    concedidas << m_semCaixa;
    for (const QString& nome : concedidas) {
        const qint32 achadas =
            Dados().Consultar(QStringLiteral("Cad_Permissoes"), QStringLiteral("*"),
                              QStringLiteral("NomeMenu=?"), {}, {}, false, {}, {}, {SqlParam(nome)});
        if (consultaFalhou(achadas)) {
            Funcoes().trataerro(QStringLiteral("Permissão não lida: ") + nome,
                                QStringLiteral("GravaPermissoes"), kOrigem);
            return false;
        }
        if (achadas <= 0)
            continue; // a box without a permission of that name
        const qint32 permissao = Module1::gobjRegistros.field(QStringLiteral("Codigo")).toInt();
        if (!Dados().Incluir(QStringLiteral("Mov_Permissoes"),
                             QStringLiteral("CodigoUsuario,CodigoPermissao"), QStringLiteral("?,?"), false,
                             {}, {}, {SqlParam(usuario), SqlParam(permissao)})) {
            Funcoes().trataerro(QStringLiteral("Permissão não gravada: ") + nome,
                                QStringLiteral("GravaPermissoes"), kOrigem);
            return false;
        }
    }
    return true;
}
