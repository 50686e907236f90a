// Writes the quotation document of a quotation of the demo installation, the way a
// quotation screen would: the item rows from the main database, the firm from its
// record, the folders from the local configuration.
//
// Usage: tarvio-pdf-demo PROGRAM_DIR OUTPUT.pdf [QUOTATION_CODE]
#include "DemoImagens.h"
#include "ErpDemo.h"

#include "core/Module1.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"
#include "core/clsDados.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "documents/CotacaoPDF.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <exception>

using tarvio::db::Recordset;

namespace {

// Messages of the writer go to the terminal: the tool has no screen.
class TerminalMessages : public tarvio::MessageService {
public:
    // Nothing is asked here: the icon and button set are ignored and the answer is Ok whatever the
    // question, so a run never waits for input.
    tarvio::MsgAnswer show(const QString& text, tarvio::MsgIcon, tarvio::MsgButtons,
                           const QString& title) override {
        // The text is copied first because replace changes the string in place and the parameter
        // is const. Line feeds become spaces, which keeps each message on one terminal line.
        QTextStream(stderr) << title << ": " << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
                            << "\n";
        return tarvio::MsgAnswer::Ok;
    }
};

// Reads a column of the record set's current row. Null and blank both come back as an empty
// string, so callers need a single isEmpty test to know that a value is absent.
QString texto(const Recordset& rs, const char* campo) {
    const QVariant v = rs.field(QLatin1String(campo));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Gives the first column of the first row, trimmed. No row and a null value both yield an empty
// string; eof is tested first so that no field is read from an empty result. With a "select *" the
// answer depends on the table's column order.
QString primeiroTexto(tarvio::db::Connection& conn, const QString& sql) {
    Recordset rs = conn.execute(sql);
    return rs.eof() || rs.field(0).isNull() ? QString() : rs.field(0).toString().trimmed();
}

// The item rows as the quotation document reads them, and the client and salesperson
// of the quotation beside them. The demo's product copy has only code, reference and
// description: delivery time, presentation, brand, the kind of description, the
// details and the note are derived here from the product; a photo is said to exist
// for the products the demo draws one for (odd codes).
const char* const kItensDaCotacao = R"SQL(
select p.Referencia as Referencia,
       i.Qtde as qtde,
       case i.Codigo_Produto % 4 when 0 then 'Imediato' when 1 then '5 dias' when 2 then '10 dias'
            else '15 dias' end as PrazoEntrega,
       round(i.Valor_Unitario + isnull(i.Valor_IPI, 0), 2) as ValorUnitario,
       round(i.Qtde * round(i.Valor_Unitario + isnull(i.Valor_IPI, 0), 2), 2) as Subtotal,
       case left(p.Referencia, 3) when 'PIP' then 'Unidade com suporte'
            when 'LAR' then 'Kit' when 'CAR' then 'Unidade montada'
            else 'Unidade' end as Apresentacao,
       case left(p.Referencia, 3) when 'CEN' then 'Korvex' when 'MIC' then 'Biomark'
            when 'AUT' then 'Labtrium' when 'EST' then 'Labtrium' when 'MUF' then 'Labtrium'
            when 'BAL' then 'Clarys' when 'PIP' then 'Pipetix' when 'AGI' then 'Aquilab'
            when 'BAN' then 'Aquilab' when 'ESP' then 'Sintrex' when 'PHM' then 'Sintrex'
            when 'FRZ' then 'Termos' when 'REF' then 'Termos' when 'INC' then 'Termos'
            when 'DEI' then 'Vidrotec' when 'DES' then 'Vidrotec' when 'HEM' then 'Qualis'
            when 'BIO' then 'Qualis' when 'MON' then 'Zentra' when 'OXI' then 'Zentra'
            when 'ECG' then 'Zentra' when 'DEA' then 'Halvo' when 'BIN' then 'Halvo'
            else 'Medisur' end as Marca,
       case p.Codigo % 3 when 0 then 'AMBAS' when 1 then 'NORMAL' else 'DETALHADA' end as TipoDescricao,
       p.Descricao as Descricao,
       p.Codigo as CodigoProduto,
       case when p.Codigo % 2 = 1 then 'S' else 'N' end as PossuiFoto,
       case left(p.Referencia, 3)
            when 'CEN' then 'Controle digital de velocidade e tempo, com indicação no display' + char(13) + char(10)
                 + 'Tampa com trava de segurança e freio eletrônico' + char(13) + char(10)
                 + 'Alimentação: 127/220 V, 60 Hz' + char(13) + char(10)
                 + 'Garantia: 12 meses contra defeitos de fabricação'
            when 'MIC' then 'Óptica de vidro com tratamento antifungo' + char(13) + char(10)
                 + 'Objetivas acromáticas 4x, 10x, 40x e 100x (imersão)' + char(13) + char(10)
                 + 'Platina com charriot de movimentos coaxiais' + char(13) + char(10)
                 + 'Garantia: 12 meses contra defeitos de fabricação'
            when 'AUT' then 'Câmara e tampa em aço inox AISI 304' + char(13) + char(10)
                 + 'Ciclo automático de esterilização e secagem' + char(13) + char(10)
                 + 'Válvula de segurança e termostato de proteção' + char(13) + char(10)
                 + 'Acompanha cesto e manual de operação em português'
            when 'BAL' then 'Calibração interna automática' + char(13) + char(10)
                 + 'Capela de vidro com portas corrediças' + char(13) + char(10)
                 + 'Saídas RS-232 e USB para impressora e computador' + char(13) + char(10)
                 + 'Certificado de calibração rastreável'
            when 'EST' then 'Câmara interna em aço inox com cantos arredondados' + char(13) + char(10)
                 + 'Controlador digital microprocessado PID' + char(13) + char(10)
                 + 'Duas prateleiras removíveis e porta com vedação em silicone' + char(13) + char(10)
                 + 'Garantia: 12 meses contra defeitos de fabricação'
            when 'PIP' then 'Autoclavável por inteiro a 121 °C' + char(13) + char(10)
                 + 'Ejetor de ponteiras e ajuste de volume com trava' + char(13) + char(10)
                 + 'Compatível com as ponteiras universais do mercado' + char(13) + char(10)
                 + 'Garantia: 12 meses contra defeitos de fabricação'
            else 'Garantia de 12 meses e assistência técnica própria.' end as DescricaoDetalhada,
       case when p.Codigo % 5 = 0 then 'Tensão a confirmar no pedido (127 V ou 220 V).'
            when p.Codigo % 7 = 0 then 'Instalação e treinamento inclusos na região metropolitana.'
            else '' end as Observacao,
       c.Cliente_Nome as NomeCliente, c.NomeFantasia as FantasiaCliente, c.Cliente_Email as EmailCliente,
       c.Cliente_DDD as DDDCliente, c.Cliente_Telefone as TelefoneCliente, v.Nome as NomeVendedor
from Cad_OrcamentoItens i
     inner join Cad_Produtos p on p.Codigo = i.Codigo_Produto
     inner join Cad_Orcamentos o on o.Codigo = i.Codigo_Orcamento
     inner join Cad_Clientes c on c.Codigo = o.Codigo_Cliente
     left join Cad_Vendedores v on v.Codigo = o.Codigo_Vendedor
where i.Codigo_Orcamento = ? and i.Ativo = 'S'
order by p.Referencia
)SQL";

// The e-mail of a salesperson: first name at the firm's site.
QString emailDoVendedor(const QString& nome, const QString& site) {
    QString dominio = site;
    if (dominio.startsWith(QLatin1String("www.")))
        dominio = dominio.mid(4);
    QString usuario;
    // Form D splits an accented letter into its base letter and a combining mark. The mark is not
    // a letter and is dropped, so "André Lima" gives "andre" instead of losing the "é" altogether.
    // Hyphens, digits and letters outside ASCII are dropped too.
    for (const QChar c :
         nome.section(QLatin1Char(' '), 0, 0).normalized(QString::NormalizationForm_D).toLower())
        if (c.isLetter() && c.unicode() < 128)
            usuario += c;
    // Without a name or a site there is no address at all, rather than half of one such as
    // "@exemplo.com.br".
    return dominio.isEmpty() || usuario.isEmpty() ? QString() : usuario + QLatin1Char('@') + dominio;
}

// Runs the whole job and returns the process exit code: 0 once the document is at saida, 1 after
// writing the reason to err. The order matters: folder, local configuration, main database, firm
// record, item rows, then the document. Exceptions are not caught here; main reports them.
int gerar(const QString& programa, const QString& saida, const QString& codigoCotacao, QTextStream& err) {
    using tarvio::db::Connection;
    // Comes before any other step because the installation's key file and error log are found
    // through this folder.
    tarvio::setProgramFolder(programa);
    const QString configuracao = Module1::CaminhoConfiguracao();
    const QString banco = Module1::CaminhoDadosAccess();
    // Both databases must exist before anything is opened. isFile also turns down an empty path or
    // a folder as the main database, so a wrong program folder ends in a hint to create the
    // installation.
    if (!QFileInfo::exists(QDir(programa).filePath(QStringLiteral("Connect.ado.mdb"))) ||
        !QFileInfo(banco).isFile()) {
        err << "nenhuma instalação de demonstração em " << programa << " (crie-a com tarvio-demo " << programa
            << ")\n";
        return 1;
    }
    if (!Module1::AbrirConfiguracaoLocal()) {
        err << "não foi possível abrir a configuração local " << configuracao << "\n";
        return 1;
    }
    Connection& local = *Module1::gobjConexaoLocal;
    // Each of these settings is the first column of its table's first row. An empty table leaves
    // an empty string and is not treated as an error here.
    Module1::gstrCaminhoPDF = primeiroTexto(local, QStringLiteral("SELECT * from tbl_CaminhoPDF"));
    Module1::gstrCaminhoIMG = primeiroTexto(local, QStringLiteral("SELECT * from tbl_CaminhoIMG"));
    Module1::gstrCaminhoAcrobat = primeiroTexto(local, QStringLiteral("SELECT * from CaminhoAcrobat"));
    Module1::gobjConexao->open(Module1::kJetPrefix + banco);
    Connection& conn = *Module1::gobjConexao;

    // Inactive firm records are skipped. There is no order by, so with several active ones the
    // query does not fix which is taken; keep a single active record.
    Recordset empresa = conn.execute(QStringLiteral("select top 1 * from Cad_DadosEmpresa where Ativo='S'"));
    if (empresa.eof()) {
        err << "o banco " << banco << " não tem os dados da empresa (Cad_DadosEmpresa)\n";
        return 1;
    }
    // A reference to the process-wide record, not a copy: the assignments below change what every
    // other user of gDadosEmpresa sees.
    Module1::DadosEmpresa& d = Module1::gDadosEmpresa;
    d.RazaoSocial = texto(empresa, "RazaoSocial");
    d.CNPJ = texto(empresa, "CNPJ");
    d.IE = texto(empresa, "IE");
    d.Endereco = texto(empresa, "Endereco");
    d.Bairro = texto(empresa, "Bairro");
    d.Cidade = texto(empresa, "Cidade");
    d.CEP = texto(empresa, "CEP");
    d.Site = texto(empresa, "Site");
    d.Email = texto(empresa, "Email");
    d.Telefone1 = texto(empresa, "Telefone1");
    d.Telefone2 = texto(empresa, "Telefone2");
    d.Telefone3 = texto(empresa, "Telefone3");
    d.Fax = texto(empresa, "Fax");

    QString codigo = codigoCotacao;
    if (codigo.isEmpty()) {
        // With no code given, the newest quotation with exactly kItensDaCotacaoModelo active items
        // is taken, newest meaning the highest code. If 310 and 340 have 12 active items and 355
        // has 11, the result is 340.
        codigo = primeiroTexto(conn, QStringLiteral("select top 1 Codigo_Orcamento from Cad_OrcamentoItens "
                                                    "where Ativo='S' group by Codigo_Orcamento "
                                                    "having count(*) = %1 order by Codigo_Orcamento desc")
                                         .arg(tarvio::demo::kItensDaCotacaoModelo));
        // An empty string means that no group passed the having clause. This happens when the data
        // has changed since the demo was made, and the user is then asked for a code.
        if (codigo.isEmpty()) {
            err << "o banco " << banco << " não tem uma cotação de " << tarvio::demo::kItensDaCotacaoModelo
                << " itens; informe o código de uma cotação\n";
            return 1;
        }
    }
    // The flag tells a real 0 from a failed conversion, since toInt returns 0 for both. Text such
    // as "12a" and numbers too large for an int are turned down.
    bool numero = false;
    const int orcamento = codigo.toInt(&numero);
    if (!numero) {
        err << "código de cotação inválido: " << codigo << "\n";
        return 1;
    }
    // The shared result set holds the rows, as when a quotation screen has loaded them.
    // Joined as the data layer joins: a removed product or client is not shown.
    Module1::gobjRegistros =
        conn.execute(clsDados::JuncoesComLinhasAtivas(QString::fromUtf8(kItensDaCotacao)), {orcamento});
    // Another name for the shared result set, so reading or moving through itens moves
    // gobjRegistros as well.
    Recordset& itens = Module1::gobjRegistros;
    // An unknown code ends here too, as does a quotation whose items are all inactive or have lost
    // their product or client through the inner joins.
    if (itens.eof()) {
        err << "a cotação " << orcamento << " não tem itens em " << banco << "\n";
        return 1;
    }

    // An installation made before the document's pictures existed still gets them.
    tarvio::demo::GravarArquivosDoDocumento(programa, Module1::gstrCaminhoIMG,
                                            tarvio::demo::GerarErp(QDate::currentDate()));

    // DoProcesso takes no arguments, so the paths and the firm's data have to be in the Module1
    // globals before this call.
    EntradaCotacaoPDF e = EntradaCotacaoPDF::DoProcesso();
    // Client and salesperson are repeated on every item row, so the current first row is enough.
    // The salesperson comes through a left join: without one the name is empty, and so is the
    // e-mail derived from it.
    e.NomeVendedor = texto(itens, "NomeVendedor");
    e.TelefoneVendedor = d.Telefone1;
    e.EmailVendedor = emailDoVendedor(e.NomeVendedor, d.Site);
    e.lblNome = texto(itens, "NomeCliente");
    e.lblContato = QStringLiteral("Departamento de Compras");
    e.lblSetor = QStringLiteral("Suprimentos");
    const QString ddd = texto(itens, "DDDCliente");
    // The area code is put in brackets only when there is one: "11" and "5555-0100" give "(11)
    // 5555-0100", and no empty "()" appears otherwise.
    e.lblTelefone =
        (ddd.isEmpty() ? QString() : QStringLiteral("(%1) ").arg(ddd)) + texto(itens, "TelefoneCliente");
    e.lblEmail = texto(itens, "EmailCliente");
    e.txtObservacoes =
        QStringLiteral("Preços válidos para pedido único com todos os itens; entrega em uma só remessa.");
    e.cboFormaPagamento = QStringLiteral(" 28 dias, boleto bancário");
    e.txtValidade = QStringLiteral("15 dias");
    e.txtfrete = QStringLiteral(" CIF - por conta do fornecedor");
    // The trade name is optional; the client's full name stands in, so GeraPDF and the closing
    // message have a name to use.
    QString fantasia = texto(itens, "FantasiaCliente");
    if (fantasia.isEmpty())
        fantasia = e.lblNome;

    QDir().mkpath(e.CaminhoPDF);
    // The month is today's, not the quotation's, and its name is in Portuguese because main sets
    // the default locale.
    const QString mes = QLocale().monthName(QDate::currentDate().month());
    const QString arquivo = CotacaoPDF::GeraPDF(QString::number(orcamento), mes, fantasia, itens, e);
    // Failure shows as an empty path or as a path with no file behind it, so both are tested
    // before copying.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) {
        err << "a cotação não foi gravada (veja ErroSistema.txt em " << programa << ")\n";
        return 1;
    }
    // QFile::copy does not overwrite, so an earlier output has to go first. The result is ignored
    // because the file may not exist; if it could not be removed, the copy below fails and is
    // reported.
    QFile::remove(saida);
    QDir().mkpath(QFileInfo(saida).absolutePath());
    if (!QFile::copy(arquivo, saida)) {
        err << "não foi possível gravar " << saida << "\n";
        return 1;
    }
    QTextStream(stdout) << "Cotação " << orcamento << " de " << fantasia << " (" << itens.recordCount()
                        << " itens) gravada em " << saida << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Has to happen before QGuiApplication is constructed, which is when Qt picks its platform
    // plugin. A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // missing pictures are drawn without a screen
    QGuiApplication app(argc, argv);
    // Sets what a plain QLocale() means from here on; gerar relies on it for the month name.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.size() > 3) {
        err << "uso: tarvio-pdf-demo PASTA_DO_PROGRAMA SAIDA.pdf [CÓDIGO_DA_COTAÇÃO]\n";
        // Wrong usage exits with 2, so a script can tell it from a failed run, which exits with 1.
        return 2;
    }
    // Installed before gerar so that messages raised during the run already reach the terminal.
    tarvio::services::setMessages(std::make_shared<TerminalMessages>());
    try {
        // Relative arguments are resolved against the current directory here, so gerar works with
        // absolute paths and its messages show them in full.
        return gerar(QDir(args.at(0)).absolutePath(), QFileInfo(args.at(1)).absoluteFilePath(),
                     args.size() > 2 ? args.at(2) : QString(), err);
    } catch (const std::exception& ex) {
        err << "tarvio-pdf-demo: " << QString::fromUtf8(ex.what()) << "\n";
        return 1;
    }
}
