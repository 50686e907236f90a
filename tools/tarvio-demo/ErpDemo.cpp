/*
 * Builds the fictitious business data behind a demo database and stores it in erp_ tables, with
 * views that rename their columns to what the importer's copies expect. GerarErp computes the
 * whole data set in memory from a reference date and a fixed seed, without touching a database;
 * GravarErp then inserts it through a connection. The tables must exist before the inserts.
 * Quotations marked pendente are left out by GravarErp and inserted later by GravarPendentes, so
 * that an import run in between does not see them. The draws share one generator, so their order
 * is part of the result.
 */
#include "ErpDemo.h"

#include "core/db/Connection.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <random>

namespace tarvio::demo {

using tarvio::db::Connection;
using tarvio::db::DbError;

// ------------------------------------------------------------------ ERP schema

namespace erp {

namespace {

// The ERP keeps its own names; the views translate them into the copies' columns.
const char* const kTabelas[] = {
    "CREATE TABLE erp_Vendedores(Id int NOT NULL PRIMARY KEY, Nome varchar(60), Regiao varchar(60), "
    "Excluido int NOT NULL)",
    "CREATE TABLE erp_Clientes(Id int NOT NULL PRIMARY KEY, RazaoSocial varchar(100), Fantasia varchar(100), "
    "Cnpj varchar(20), Situacao varchar(1), LimiteCredito float, Email varchar(100), Logradouro "
    "varchar(100), "
    "Numero varchar(10), Cidade varchar(60), UF varchar(2), DDD varchar(4), Fone varchar(20), IdVendedor "
    "int, "
    "Excluido int NOT NULL)",
    "CREATE TABLE erp_Produtos(Id int NOT NULL PRIMARY KEY, Referencia varchar(50), Descricao varchar(200), "
    "PrecoVenda float, AliquotaIPI float, Excluido int NOT NULL)",
    "CREATE TABLE erp_Transportadoras(Id int NOT NULL PRIMARY KEY, Nome varchar(100), Cnpj varchar(20), "
    "Email varchar(100), DDD varchar(4), Fone varchar(20), Contato varchar(60), Excluido int NOT NULL)",
    "CREATE TABLE erp_Orcamentos(Id int NOT NULL PRIMARY KEY, IdCliente int, Emissao datetime, Valor float, "
    "IdVendedor int, Excluido int NOT NULL)",
    "CREATE TABLE erp_OrcamentoItens(IdOrcamento int NOT NULL, IdProduto int NOT NULL, Qtde float, "
    "ValorUnitario float, ValorIPI float, Excluido int NOT NULL)",
    "CREATE TABLE erp_Pedidos(Id int NOT NULL PRIMARY KEY, NumeroNota int, CFOP varchar(10), Emissao "
    "datetime, "
    "IdCliente int, RefItens varchar(500), DescricaoItens varchar(2000), ValorUnitario float, ValorTotal "
    "float, "
    "NCM varchar(20), Vencimento datetime, Frete varchar(3), Transportadora varchar(100), CotacaoFrete "
    "varchar(20), Expedicao datetime, ValorFrete float, CVM varchar(20), IcmsPerc float, IcmsValor float, "
    "IpiValor float, Vendedores varchar(10), Excluido int NOT NULL)",
    "CREATE TABLE erp_PedidoItens(IdPedido int NOT NULL, NumeroNota int, IdProduto int, Qtde float, "
    "ValorUnitario float, ValorDesconto float, Observacoes varchar(500), Excluido int NOT NULL)",
    "CREATE TABLE erp_Notas(Numero int NOT NULL PRIMARY KEY, IdCliente int, IdPedido int, Emissao datetime, "
    "ValorTotal float, Chave varchar(44), Excluido int NOT NULL)",
    "CREATE TABLE erp_NotaItens(NumeroNota int NOT NULL, IdProduto int, Qtde float, ValorUnitario float, "
    "ValorDesconto float, Excluido int NOT NULL)",
    "create index ix_erp_OrcamentoItens on erp_OrcamentoItens(IdOrcamento, IdProduto)",
    "create index ix_erp_PedidoItens on erp_PedidoItens(IdPedido)",
    "create index ix_erp_NotaItens on erp_NotaItens(NumeroNota)",
};

// One view over the ERP tables: its name, the copy table whose columns it imitates, the from
// clause, and where each column comes from. The expressions use the aliases declared in origem, so
// the two must change together. Keys have to be lower case, because ComandosVisoes lowers the
// schema's column name before looking it up.
struct DefinicaoVisao {
    const char* visao;
    const char* copia;
    const char* origem;
    QHash<QString, QString> colunas; // column of the copy (lower case) -> ERP expression
};

// Translates the ERP's deletion flag into the S/N flag of the copies: Excluido 0 gives 'S',
// another value gives 'N'. The alias must be one that the view's from clause declares.
QString ativo(const char* alias) {
    return QStringLiteral("case when %1.Excluido=0 then 'S' else 'N' end").arg(QLatin1String(alias));
}

// The table is built on first use and then stays in place for the life of the program, which is
// what lets acharVisao hand out pointers into it. A column added to a copy's schema needs an entry
// here, or ComandosVisoes throws.
const QVector<DefinicaoVisao>& definicoes() {
    static const QVector<DefinicaoVisao> d = {
        {"Cad_cli",
         "Cad_Clientes",
         "erp_Clientes c left join erp_Vendedores v on v.Id=c.IdVendedor",
         {{"codigo", "c.Id"},
          {"cliente_nome", "c.RazaoSocial"},
          {"cliente_situacao", "c.Situacao"},
          {"cliente_limitecredito", "c.LimiteCredito"},
          {"cliente_email", "c.Email"},
          {"cliente_endereco", "c.Logradouro"},
          {"cliente_endnumero", "c.Numero"},
          {"cliente_cidade", "c.Cidade"},
          {"cliente_estado", "c.UF"},
          {"cliente_ddd", "c.DDD"},
          {"cliente_telefone", "c.Fone"},
          {"cliente_vendedor", "v.Nome"},
          {"codigo_vendedor", "c.IdVendedor"},
          {"ativo", ativo("c")},
          {"nomefantasia", "c.Fantasia"},
          {"cnpj", "c.Cnpj"}}},
        {"Cad_Orc",
         "Cad_Orcamentos",
         "erp_Orcamentos o",
         {{"codigo", "o.Id"},
          {"codigo_cliente", "o.IdCliente"},
          {"data_orcamento", "o.Emissao"},
          {"valor_orcamento", "o.Valor"},
          {"codigo_vendedor", "o.IdVendedor"},
          {"ativo", ativo("o")}}},
        // The item's code is its quotation's: an item is told apart by its product.
        {"Cad_OrcItens",
         "Cad_OrcamentoItens",
         "erp_OrcamentoItens i",
         {{"codigo", "i.IdOrcamento"},
          {"codigo_orcamento", "i.IdOrcamento"},
          {"codigo_produto", "i.IdProduto"},
          {"qtde", "i.Qtde"},
          {"valor_unitario", "i.ValorUnitario"},
          {"valor_ipi", "i.ValorIPI"},
          {"ativo", ativo("i")}}},
        {"Cad_Ped",
         "Cad_Pedidos",
         "erp_Pedidos p left join erp_Clientes c on c.Id=p.IdCliente",
         {{"codigo", "p.Id"},
          {"nro_nota", "p.NumeroNota"},
          {"cfop", "p.CFOP"},
          {"data_emissao", "p.Emissao"},
          {"cliente_codigo", "p.IdCliente"},
          {"cidade_nome", "c.Cidade"},
          {"ref_itens", "p.RefItens"},
          {"descricao_itens", "p.DescricaoItens"},
          {"valor_unitario", "p.ValorUnitario"},
          {"valor_total", "p.ValorTotal"},
          {"ncm", "p.NCM"},
          {"vencimento_nota", "p.Vencimento"},
          {"frete_cif_fob", "p.Frete"},
          {"transportadora", "p.Transportadora"},
          {"cotacao_frete_nro", "p.CotacaoFrete"},
          {"expedicao_data", "p.Expedicao"},
          {"valor_frete", "p.ValorFrete"},
          {"cvm", "p.CVM"},
          {"icms_perc", "p.IcmsPerc"},
          {"icms_valor", "p.IcmsValor"},
          {"ipi_valor", "p.IpiValor"},
          {"codigo_vendedor", "p.Vendedores"},
          {"ativo", ativo("p")}}},
        {"Cad_PedItens",
         "Cad_PedidoItens",
         "erp_PedidoItens i left join erp_Produtos pr on pr.Id=i.IdProduto",
         {{"codigo", "i.IdPedido"},
          {"nro_nota", "i.NumeroNota"},
          {"cod_produto", "i.IdProduto"},
          {"referencia", "pr.Referencia"},
          {"descricao", "pr.Descricao"},
          {"qtde", "i.Qtde"},
          {"vlrunitario", "i.ValorUnitario"},
          {"vlrdesconto", "i.ValorDesconto"},
          {"vlrtotal", "i.Qtde*i.ValorUnitario-i.ValorDesconto"},
          {"observacoes", "i.Observacoes"},
          {"ativo", ativo("i")}}},
        {"Cad_Prod",
         "Cad_Produtos",
         "erp_Produtos p",
         {{"codigo", "p.Id"},
          {"descricao", "p.Descricao"},
          {"ativo", ativo("p")},
          {"referencia", "p.Referencia"}}},
        {"Cad_Ven",
         "Cad_Vendedores",
         "erp_Vendedores v",
         {{"codigo", "v.Id"}, {"nome", "v.Nome"}, {"regiao", "v.Regiao"}, {"ativo", ativo("v")}}},
        {"Cad_Not",
         "Cad_Notas",
         "erp_Notas n",
         {{"codigo", "n.Numero"},
          {"codcliente", "n.IdCliente"},
          {"codpedido", "n.IdPedido"},
          {"dataemissao", "n.Emissao"},
          {"valortotal", "n.ValorTotal"},
          {"chave", "n.Chave"},
          {"ativo", ativo("n")}}},
        // The item's code is its invoice's.
        {"Cad_NotItens",
         "Cad_NotaItens",
         "erp_NotaItens i left join erp_Produtos pr on pr.Id=i.IdProduto",
         {{"codigo", "i.NumeroNota"},
          {"codproduto", "i.IdProduto"},
          {"referencia", "pr.Referencia"},
          {"qtde", "i.Qtde"},
          {"vlrunitario", "i.ValorUnitario"},
          {"vlrdesconto", "i.ValorDesconto"},
          {"subtotal", "i.Qtde*i.ValorUnitario-i.ValorDesconto"},
          {"ativo", ativo("i")}}},
        {"Cad_TRansp",
         "Cad_Transportadoras",
         "erp_Transportadoras t",
         {{"codigo", "t.Id"},
          {"nome", "t.Nome"},
          {"cnpj", "t.Cnpj"},
          {"email", "t.Email"},
          {"ddd", "t.DDD"},
          {"telefone", "t.Fone"},
          {"responsavel", "t.Contato"},
          {"ativo", ativo("t")}}},
    };
    return d;
}

// Compares without regard to case and returns null for an unknown name, so callers must test the
// result. The pointer refers to the static list and is not to be deleted.
const DefinicaoVisao* acharVisao(const QString& visao) {
    for (const DefinicaoVisao& d : definicoes())
        if (visao.compare(QLatin1String(d.visao), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

} // namespace

// Pairs each view with its copy, in the order of the definitions.
QVector<Visao> Visoes() {
    QVector<Visao> out;
    for (const DefinicaoVisao& d : definicoes())
        out.append({QLatin1String(d.visao), QLatin1String(d.copia)});
    return out;
}

// Tables come before the indexes in kTabelas, and that order is kept because an index needs its
// table.
QStringList ComandosTabelas() {
    QStringList out;
    for (const char* s : kTabelas)
        out << QString::fromUtf8(s);
    return out;
}

// The statements do not check for existing objects, so this is meant for a database that does not
// hold the erp_ tables yet.
void CriarTabelas(Connection& conn) {
    for (const QString& s : ComandosTabelas())
        conn.execute(s);
}

// Takes the column list from the schema of the copy instead of the definitions, so names and order
// follow the requested schema version. An unknown view gives an empty list, not an error.
QStringList ColunasDaVisao(const QString& visao, int versao) {
    const DefinicaoVisao* d = acharVisao(visao);
    if (!d)
        return {};
    // The cut below works by position: it relies on the three columns that have no ERP source
    // being the last ones of Cad_OrcamentoItens.
    QStringList c = tarvio::schema::Colunas(QLatin1String(d->copia), versao);
    // The import appends null for the three columns the system fills itself.
    if (QLatin1String(d->copia) == QLatin1String("Cad_OrcamentoItens"))
        c.resize(c.size() - 3);
    return c;
}

// Builds one create view statement per definition, with the columns in the order given by
// ColunasDaVisao. A schema column without an ERP expression throws instead of being left out,
// since a missing column would shift those after it. Expressions the chosen version does not ask
// for are simply unused.
QStringList ComandosVisoes(int versao) {
    QStringList out;
    for (const DefinicaoVisao& d : definicoes()) {
        QStringList campos;
        for (const QString& coluna : ColunasDaVisao(QLatin1String(d.visao), versao)) {
            const auto it = d.colunas.constFind(coluna.toLower());
            if (it == d.colunas.constEnd())
                throw DbError(QStringLiteral("A visão %1 não sabe de onde vem a coluna %2.")
                                  .arg(QLatin1String(d.visao), coluna));
            // Keeps the schema's own spelling for the alias; only the lookup is in lower case. For
            // Cad_Ven, a column Nome becomes "v.Nome as Nome".
            campos << *it + QStringLiteral(" as ") + coluna;
        }
        // The alias used in the selected fields is declared in origem, for example "erp_Vendedores
        // v".
        out << QStringLiteral("create view %1 as select %2 from %3")
                   .arg(QLatin1String(d.visao), campos.join(QStringLiteral(", ")), QLatin1String(d.origem));
    }
    return out;
}

// Run it after CriarTabelas, as the views select from the erp_ tables. The version has to be the
// one the copies were created with, or the columns will not line up.
void CriarVisoes(Connection& conn, int versao) {
    for (const QString& s : ComandosVisoes(versao))
        conn.execute(s);
}

} // namespace erp

// ------------------------------------------------------------------ helpers

QDate DiasUteisAntes(const QDate& d, int n) {
    // Steps back one calendar day at a time and counts Monday to Friday only; holidays are not
    // considered. From a Monday with n = 2 it passes Sunday and Saturday, counts Friday and stops
    // on Thursday. With n = 0 the date comes back unchanged, even on a weekend.
    QDate r = d;
    while (n > 0) {
        r = r.addDays(-1);
        if (r.dayOfWeek() <= 5)
            --n;
    }
    return r;
}

namespace {

// Saturday and Sunday both go back to the Friday before; a weekday stays. Used where a date must
// not move closer to today.
QDate diaUtilAteOuAntes(QDate d) {
    while (d.dayOfWeek() > 5)
        d = d.addDays(-1);
    return d;
}

// The forward counterpart: Saturday and Sunday become the following Monday. The result can lie
// after today, so callers compare it with hoje.
QDate diaUtilAteOuDepois(QDate d) {
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return d;
}

// Multiplies each digit by the weight at the same position and turns the sum into a check digit.
// pesos needs at least as many entries as there are digits. A sum of 222 leaves remainder 2 and
// gives 9; remainders 0 and 1 give 0, because 11 minus them would not fit in one digit.
int modulo11(const QString& digitos, const QVector<int>& pesos) {
    int soma = 0;
    for (int i = 0; i < digitos.size(); ++i)
        soma += digitos.at(i).digitValue() * pesos.at(i);
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Strips punctuation, so formatted and plain numbers can be passed alike: "12.345.678/0001-95"
// becomes "12345678000195".
QString soDigitos(const QString& s) {
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// Rounds to two decimals, with halves going away from zero: 2.346 becomes 2.35. Amounts are
// rounded when they are derived, so later sums start from the values that get stored.
double centavos(double v) {
    return std::round(v * 100.0) / 100.0;
}

// Deterministic draws: the same seed gives the same demo on every machine.
class Sorteio {
public:
    // The generator starts from the seed alone, with no clock or system entropy. Its raw output is
    // fixed by the C++ standard, while the standard distributions may differ between libraries;
    // hence the plain arithmetic in the methods below.
    explicit Sorteio(quint32 semente) : m_g(semente) {}
    // Both ends are included: entre(1, 6) takes the remainder by 6, 0 to 5, and adds 1. b must not
    // be smaller than a, as b = a - 1 would divide by zero.
    int entre(int a, int b) { return a + int(m_g() % quint32(b - a + 1)); }
    // Divides the 32-bit draw by 2 to the 32nd, giving a fraction from 0 up to but not including
    // 1. A draw of 2147483648 gives 0.5, so real(0.95, 1.05) is then 1.0.
    double real(double a, double b) { return a + (b - a) * (double(m_g()) / 4294967296.0); }
    // chance(12) is true for draws 1 to 12 out of 100. One draw is used whatever the answer, so
    // the sequence moves on by the same amount either way.
    bool chance(int porCento) { return entre(1, 100) <= porCento; }
    // The vector must not be empty. The result is a reference into it, so the vector has to
    // outlive its use.
    template <typename T> const T& um(const QVector<T>& v) { return v.at(entre(0, int(v.size()) - 1)); }
    // Returns text because leading zeros count: digitos(3) may give "007". Uses one draw per
    // digit.
    QString digitos(int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar('0' + entre(0, 9));
        return s;
    }

private:
    // Each draw advances this state, so adding, removing or reordering a draw changes the values
    // drawn after it.
    std::mt19937 m_g;
};

// Changing this changes the names, prices, dates and outcomes that are drawn. It is also the base
// of the separate generator for the twelve-item quotation.
constexpr quint32 kSemente = 20240611;

// A sales region with its cities. Each city row must hold exactly the three strings in the order
// given, as GerarErp reads them by position.
struct Regiao {
    const char* nome;
    QVector<QStringList> cidades; // city, state, area code
};

// The position matters: entry i is the region of salesperson i + 1, and GerarErp picks client
// cities from it. There must be at least as many regions as salespeople.
const QVector<Regiao>& regioes() {
    static const QVector<Regiao> r = {
        {"São Paulo - Capital",
         {{"São Paulo", "SP", "11"},
          {"Guarulhos", "SP", "11"},
          {"Osasco", "SP", "11"},
          {"Santo André", "SP", "11"}}},
        {"Interior de São Paulo",
         {{"Campinas", "SP", "19"},
          {"Ribeirão Preto", "SP", "16"},
          {"Sorocaba", "SP", "15"},
          {"São José dos Campos", "SP", "12"},
          {"Santos", "SP", "13"}}},
        {"Sul",
         {{"Curitiba", "PR", "41"},
          {"Londrina", "PR", "43"},
          {"Porto Alegre", "RS", "51"},
          {"Caxias do Sul", "RS", "54"},
          {"Florianópolis", "SC", "48"},
          {"Joinville", "SC", "47"}}},
        {"Rio de Janeiro e Minas Gerais",
         {{"Rio de Janeiro", "RJ", "21"},
          {"Niterói", "RJ", "21"},
          {"Belo Horizonte", "MG", "31"},
          {"Juiz de Fora", "MG", "32"},
          {"Uberlândia", "MG", "34"}}},
        {"Nordeste e Centro-Oeste",
         {{"Salvador", "BA", "71"},
          {"Recife", "PE", "81"},
          {"Fortaleza", "CE", "85"},
          {"Goiânia", "GO", "62"},
          {"Brasília", "DF", "61"},
          {"Campo Grande", "MS", "67"}}},
    };
    return r;
}

// Parts of a client's name: razao and sufixo go around the base name for the legal name, fantasia
// goes before it for the trade name. sufixo is read as Latin-1 and so has to stay plain ASCII,
// while the other two are read as UTF-8.
struct Tipo {
    const char* razao;
    const char* fantasia;
    const char* sufixo;
};

// Eight types with thirty base names give 240 combinations, well above the sixty clients that each
// need one of their own. Shrinking either list below that need would keep GerarErp's search from
// ending.
const QVector<Tipo>& tipos() {
    static const QVector<Tipo> t = {
        {"Laboratório de Análises Clínicas", "Lab", "Ltda"},
        {"Hospital", "Hospital", "S.A."},
        {"Clínica Médica", "Clínica", "Ltda"},
        {"Centro de Diagnóstico por Imagem", "CDI", "Ltda"},
        {"Instituto de Pesquisas", "Instituto", "Ltda"},
        {"Policlínica", "Policlínica", "Ltda"},
        {"Maternidade", "Maternidade", "Ltda"},
        {"Laboratório Veterinário", "Lab Vet", "EIRELI"},
    };
    return t;
}

// The base name also forms the domain of the client's e-mail, so clients of different types with
// the same base share an address.
const QStringList& nomesBase() {
    static const QStringList n = {
        "São Lucas",       "Santa Clara",   "Bom Jesus",    "Vida Plena",     "Santa Mônica",
        "São Francisco",   "Primavera",     "Esperança",    "Santa Helena",   "Boa Vista",
        "Vale do Sol",     "Monte Sião",    "Nova Aliança", "Jardim América", "Santa Rita",
        "Horizonte",       "São Bento",     "Aurora",       "Bela Vista",     "Cristo Rei",
        "Sagrada Família", "Santo Antônio", "Alvorada",     "Harmonia",       "Ipê Amarelo",
        "Serra Azul",      "Porto Seguro",  "Santa Luzia",  "Vitória Régia",  "Pedra Branca",
    };
    return n;
}

// Street names only; the house number is drawn separately for each client.
const QStringList& ruas() {
    static const QStringList r = {
        "Rua das Acácias",         "Avenida Brasil",     "Rua XV de Novembro", "Avenida Getúlio Vargas",
        "Rua Sete de Setembro",    "Avenida das Nações", "Rua Dom Pedro II",   "Rua Marechal Deodoro",
        "Avenida Santos Dumont",   "Rua Tiradentes",     "Rua José Bonifácio", "Avenida Independência",
        "Rua Barão do Rio Branco", "Rua Rui Barbosa",    "Avenida Rio Branco", "Rua Duque de Caxias",
    };
    return r;
}

// Decomposes each accented letter into its base letter and a combining mark, then drops the marks:
// "Patrícia" becomes "Patricia", and "ç" becomes "c".
QString semAcentos(const QString& s) {
    QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

// Makes a name usable in a mail domain by removing accents, capitals, spaces and punctuation: "São
// Lucas" becomes "saolucas".
QString apelido(const QString& s) {
    QString out;
    for (QChar c : semAcentos(s).toLower())
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

// Gives eight digits starting with 3, such as "3123-4567", without the area code, which is kept in
// its own field. Uses seven draws.
QString fone(Sorteio& r) {
    return QStringLiteral("3%1-%2").arg(r.digitos(3), r.digitos(4));
}

// Expects fourteen plain digits, check digits included: "12345678000195" becomes
// "12.345.678/0001-95". The pieces are cut by position, so shorter input would leave gaps.
QString cnpjFormatado(const QString& d) {
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

// Catalogue entry. ipi is a fraction of the price, not a percentage: 0.05 stands for 5%.
// referencia is read as Latin-1 and descricao as UTF-8, so accents belong only in the latter.
struct ProdutoFixo {
    const char* referencia;
    const char* descricao;
    double preco;
    double ipi;
};

// A product's code is its position plus one, so inserting in the middle renumbers those after it.
// The list must hold at least kItensDaCotacaoModelo products, since a quotation does not repeat a
// product.
const ProdutoFixo kProdutos[] = {
    {"CEN-4000", "Centrífuga de bancada digital 4.000 rpm, 12 tubos", 4890.00, 0.05},
    {"CEN-MIC14", "Microcentrífuga 14.000 rpm, rotor 24 x 1,5 mL", 6350.00, 0.05},
    {"MIC-BIN40", "Microscópio biológico binocular 40x a 1000x", 3980.00, 0.10},
    {"MIC-TRI-LED", "Microscópio trinocular com iluminação LED", 8720.00, 0.10},
    {"AUT-75V", "Autoclave vertical 75 litros", 12900.00, 0.05},
    {"AUT-21H", "Autoclave horizontal de bancada 21 litros", 7450.00, 0.05},
    {"EST-BAC40", "Estufa bacteriológica 40 litros", 2980.00, 0.05},
    {"EST-SEC150", "Estufa de secagem e esterilização 150 litros", 4650.00, 0.05},
    {"BAL-AN220", "Balança analítica 220 g x 0,0001 g", 7890.00, 0.10},
    {"BAL-SP3200", "Balança semianalítica 3.200 g x 0,01 g", 2350.00, 0.10},
    {"PIP-1000", "Micropipeta monocanal de volume variável 100-1000 µL", 890.00, 0.10},
    {"PIP-8C300", "Micropipeta multicanal 8 canais 30-300 µL", 3120.00, 0.10},
    {"AGI-MAG", "Agitador magnético com aquecimento", 1290.00, 0.05},
    {"AGI-VTX", "Agitador de tubos tipo vórtex", 980.00, 0.05},
    {"BAN-MAR10", "Banho-maria digital 10 litros", 1850.00, 0.05},
    {"CAP-FLV", "Capela de fluxo laminar vertical", 15800.00, 0.05},
    {"DEI-50", "Deionizador de água 50 L/h", 2240.00, 0.05},
    {"DES-5L", "Destilador de água tipo Pilsen 5 L/h", 3390.00, 0.05},
    {"PHM-BAN", "pHmetro de bancada microprocessado", 2190.00, 0.10},
    {"ESP-UV190", "Espectrofotômetro UV-Vis 190-1100 nm", 18900.00, 0.10},
    {"INC-CO2", "Incubadora de CO2 com camisa d'água 150 L", 32500.00, 0.05},
    {"MUF-1200", "Forno mufla 1.200 °C, 4 litros", 6980.00, 0.05},
    {"FRZ-86", "Ultrafreezer vertical -86 °C, 340 litros", 48700.00, 0.05},
    {"REF-VAC280", "Refrigerador para vacinas 280 litros", 11900.00, 0.05},
    {"LAV-US6", "Lavadora ultrassônica 6 litros", 2790.00, 0.05},
    {"HEM-CT5", "Contador hematológico automático 5 partes", 59800.00, 0.0},
    {"BIO-SA", "Analisador bioquímico semiautomático", 14200.00, 0.0},
    {"MON-MP7", "Monitor multiparamétrico 7 parâmetros", 13400.00, 0.0},
    {"OXI-DED", "Oxímetro de pulso de dedo", 189.00, 0.0},
    {"ECG-12C", "Eletrocardiógrafo digital 12 canais", 9850.00, 0.0},
    {"DEA-AUT", "Desfibrilador externo automático", 8990.00, 0.0},
    {"BIN-VOL", "Bomba de infusão volumétrica", 7650.00, 0.0},
    {"CAM-3M", "Cama hospitalar elétrica 3 movimentos", 9980.00, 0.0},
    {"FOC-LED", "Foco cirúrgico de teto LED", 21500.00, 0.0},
    {"ASP-CIR5", "Aspirador cirúrgico portátil 5 litros", 2890.00, 0.0},
    {"SEL-GRAU", "Seladora para papel grau cirúrgico", 3450.00, 0.05},
    {"ESF-DIG", "Esfigmomanômetro digital de braço", 259.00, 0.0},
    {"NEB-US", "Nebulizador ultrassônico", 349.00, 0.0},
    {"LAR-FO5", "Laringoscópio de fibra óptica com 5 lâminas", 1690.00, 0.0},
    {"CAR-INOX", "Carrinho de emergência em aço inox", 5890.00, 0.05},
};

// A carrier as written in the table below; its full CNPJ and telephone number are produced in
// GerarErp.
struct TransportadoraFixa {
    const char* nome;
    const char* raiz; // first eight digits of the CNPJ
    const char* email;
    const char* ddd;
    const char* contato;
};

// The code is again the position plus one. Codes 1 and 2 are assigned by hand to dispatched orders
// at the end of GerarErp, so at least two entries are needed.
const TransportadoraFixa kTransportadoras[] = {
    {"Expresso Vale Verde Transportes Ltda", "61842735", "cotacao@valeverdetransportes.com.br", "11",
     "Roberto Alves"},
    {"Rota Sul Logística Ltda", "73519264", "comercial@rotasullog.com.br", "41", "Fernanda Kraus"},
    {"Translitoral Cargas Ltda", "28463917", "atendimento@translitoral.com.br", "13", "Marcos Vieira"},
    {"Carga Segura Transportes Ltda", "49172058", "vendas@cargasegura.com.br", "19", "Luciana Prates"},
    {"Nordeste Express Logística Ltda", "35810624", "cotacoes@nordesteexpress.com.br", "81",
     "Joaquim Bezerra"},
    {"Via Cerrado Transportes Ltda", "52947316", "frete@viacerrado.com.br", "62", "Sandra Rezende"},
};

// Fills itens with a drawn number of lines, each for a different product. itens must arrive empty,
// because the loop counts its size. A repeated product is drawn again, so the number of draws
// varies, and maximo must not exceed the number of products or the loop could not end.
void montarItens(Sorteio& r, const DemoErp& erp, QVector<DemoItem>& itens, int minimo, int maximo) {
    const int n = r.entre(minimo, maximo);
    QVector<int> usados;
    while (itens.size() < n) {
        const DemoProduto& p = r.um(erp.produtos);
        if (usados.contains(p.codigo))
            continue;
        usados << p.codigo;
        DemoItem i;
        i.produto = p.codigo;
        // Cheap products sell in larger numbers: below 1000 the quantity is 2 to 10, from 1000 on
        // it is 1 to 3.
        i.qtde = p.preco < 1000 ? r.entre(2, 10) : r.entre(1, 3);
        // The price varies up to 5% around the catalogue price, and the tax is taken per unit from
        // the rounded price. At 4890.00 with a factor of 1.02 the unit price is 4987.80, and an
        // ipi of 0.05 adds 249.39.
        i.unitario = centavos(p.preco * r.real(0.95, 1.05));
        i.ipi = centavos(i.unitario * p.aliquotaIpi);
        itens << i;
    }
}

// Tax is per unit and so multiplied by the quantity, while the discount applies once to the line:
// 2 units at 100.00 plus 5.00 tax, less 10.00, make 200.00.
double totalItens(const QVector<DemoItem>& itens) {
    double t = 0;
    for (const DemoItem& i : itens)
        t += i.qtde * (i.unitario + i.ipi) - i.desconto;
    return centavos(t);
}

// Picks an outcome by weight, from one table for quotations up to 30 days old and another for
// older ones. Each table adds up to 100, so a weight reads as a percentage.
Desfecho sortearDesfecho(Sorteio& r, int idade) {
    struct Peso {
        Desfecho d;
        int peso;
    };
    // Recent quotations are mostly still being followed up; older ones have ended.
    static const QVector<Peso> recentes = {{Desfecho::Aberto, 50},        {Desfecho::Supervisor, 8},
                                           {Desfecho::Respondido, 7},     {Desfecho::Sucesso, 15},
                                           {Desfecho::Fracasso, 10},      {Desfecho::Estoque, 5},
                                           {Desfecho::LicitacaoAberta, 5}};
    static const QVector<Peso> antigos = {{Desfecho::Sucesso, 35},        {Desfecho::Fracasso, 25},
                                          {Desfecho::Levantamento, 10},   {Desfecho::Licitacao, 10},
                                          {Desfecho::LicitacaoAberta, 3}, {Desfecho::Estoque, 4},
                                          {Desfecho::Aberto, 13}};
    // Walks the table, subtracting weights until the draw fits. With age 12 and a draw of 55,
    // Aberto takes 50, the remaining 5 is within Supervisor's 8, and Supervisor is returned.
    const QVector<Peso>& tabela = idade <= 30 ? recentes : antigos;
    int x = r.entre(1, 100);
    for (const Peso& p : tabela) {
        if (x <= p.peso)
            return p.d;
        x -= p.peso;
    }
    // Reached only if the weights of a table add up to less than 100.
    return Desfecho::Aberto;
}

} // namespace

// Appends the two check digits to the first twelve digits of a CNPJ. The second is computed over
// thirteen digits, the first check digit included, so the order of the two steps matters. For
// 123456780001 the sums are 222 and 237, with remainders 2 and 6, giving 9 and 5: 12345678000195.
// Twelve digits must be supplied; punctuation is ignored and extra digits are cut.
QString CnpjComDigitos(const QString& doze) {
    QString d = soDigitos(doze).left(12);
    d += QString::number(modulo11(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(modulo11(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}

// The same key with the document model fixed at 55.
QString ChaveNfe(const QString& cnpjEmitente, const QDate& emissao, int numero, int codigo) {
    return ChaveAcesso(cnpjEmitente, emissao, 55, numero, codigo);
}

// Joins fixed-width fields: 2 digits of prefix, 4 of year and month, 14 of CNPJ, 2 of model, 3 of
// series, 9 of number, 1 fixed digit and 8 of codigo. That makes 43, and the check digit brings it
// to 44, the width of the Chave column. Padding never shortens a field, so a numero above nine
// digits or a codigo above eight would make the key too long.
QString ChaveAcesso(const QString& cnpjEmitente, const QDate& emissao, int modelo, int numero, int codigo) {
    QString k = QStringLiteral("35") + emissao.toString(QStringLiteral("yyMM")) +
                soDigitos(cnpjEmitente).rightJustified(14, '0') +
                QString::number(modelo).rightJustified(2, '0') + QStringLiteral("001") +
                QString::number(numero).rightJustified(9, '0') + QStringLiteral("1") +
                QString::number(codigo).rightJustified(8, '0');
    // Check digit: weights 2 to 9 from the right, modulo 11.
    int soma = 0, peso = 2;
    // Runs from the last digit to the first, so the index must be signed to get below zero and end
    // the loop.
    for (qsizetype i = k.size() - 1; i >= 0; --i) {
        soma += k.at(i).digitValue() * peso;
        // After 9 the weight starts again at 2, so the ninth digit from the right has the same
        // weight as the last one.
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Same rule as in modulo11: remainders 0 and 1 give the digit 0.
    const int r = soma % 11;
    k += QString::number(r < 2 ? 0 : 11 - r);
    return k;
}

// Searches by code, not by position. The reference points into the vector and is valid only while
// that vector is not changed; an unknown code throws, so a broken link between records shows up at
// once.
const DemoCliente& DemoErp::cliente(int codigo) const {
    for (const DemoCliente& c : clientes)
        if (c.codigo == codigo)
            return c;
    throw DbError(QStringLiteral("Cliente %1 fora da demonstração.").arg(codigo));
}

// Same contract as cliente: a reference into produtos, or DbError for an unknown code.
const DemoProduto& DemoErp::produto(int codigo) const {
    for (const DemoProduto& p : produtos)
        if (p.codigo == codigo)
            return p;
    throw DbError(QStringLiteral("Produto %1 fora da demonstração.").arg(codigo));
}

// Has no special case for an order without a carrier, so callers ask only when the order has been
// dispatched.
const DemoTransportadora& DemoErp::transportadora(int codigo) const {
    for (const DemoTransportadora& t : transportadoras)
        if (t.codigo == codigo)
            return t;
    throw DbError(QStringLiteral("Transportadora %1 fora da demonstração.").arg(codigo));
}

// Orders are numbered only near the end of GerarErp, so look them up by code on the finished
// result.
const DemoPedido& DemoErp::pedido(int codigo) const {
    for (const DemoPedido& p : pedidos)
        if (p.codigo == codigo)
            return p;
    throw DbError(QStringLiteral("Pedido %1 fora da demonstração.").arg(codigo));
}

// Builds the data in dependency order: salespeople, products and carriers, then clients,
// quotations, and orders drawn from the quotations. Dates are relative to hoje, so the same day
// gives the same demo, while another day shifts it and may change outcomes that depend on age or
// weekday.
DemoErp GerarErp(const QDate& hoje) {
    // The single generator for nearly everything below. A draw inserted in an early step alters
    // the later ones.
    Sorteio r(kSemente);
    DemoErp erp;
    erp.hoje = hoje;

    erp.empresa = {QStringLiteral("Lumina Equipamentos Científicos e Hospitalares Ltda"),
                   cnpjFormatado(CnpjComDigitos(QStringLiteral("453182070001"))),
                   QStringLiteral("114.582.370.118"),
                   QStringLiteral("Rua Vergueiro, 2480"),
                   QStringLiteral("Vila Mariana"),
                   QStringLiteral("São Paulo"),
                   QStringLiteral("SP"),
                   QStringLiteral("04102-000"),
                   QStringLiteral("www.luminacientifica.com.br"),
                   QStringLiteral("vendas@luminacientifica.com.br"),
                   QStringLiteral("(11) 5081-4400"),
                   QStringLiteral("(11) 5081-4410"),
                   QStringLiteral("(11) 5081-4499")};

    const QStringList nomes{QStringLiteral("Carlos Menezes"), QStringLiteral("Mariana Duarte"),
                            QStringLiteral("Rafael Teixeira"), QStringLiteral("Patrícia Gomes"),
                            QStringLiteral("Juliana Prado")};
    for (int i = 0; i < nomes.size(); ++i) {
        // The login is the first name without accents in upper case: "Patrícia Gomes" becomes
        // "PATRICIA". First names must therefore differ between salespeople.
        const QString login = semAcentos(nomes.at(i).section(' ', 0, 0)).toUpper();
        erp.vendedores.append({i + 1, nomes.at(i), QString::fromUtf8(regioes().at(i).nome), login});
    }

    // Products use no draws, so a new one does not move the generator here, though it does widen
    // the range montarItens picks from.
    for (int i = 0; i < int(std::size(kProdutos)); ++i) {
        const ProdutoFixo& p = kProdutos[i];
        erp.produtos.append(
            {i + 1, QLatin1String(p.referencia), QString::fromUtf8(p.descricao), p.preco, p.ipi});
    }

    // The table holds only the first eight digits of the CNPJ; "0001" and the check digits
    // complete it. Each telephone number uses draws, so adding a carrier changes the clients that
    // follow.
    for (int i = 0; i < int(std::size(kTransportadoras)); ++i) {
        const TransportadoraFixa& t = kTransportadoras[i];
        erp.transportadoras.append(
            {i + 1, QString::fromUtf8(t.nome), CnpjComDigitos(QLatin1String(t.raiz) + QStringLiteral("0001")),
             QLatin1String(t.email), QLatin1String(t.ddd), fone(r), QString::fromUtf8(t.contato)});
    }

    // Sixty clients, twelve per salesperson, each in a city of its salesperson's region.
    QVector<QPair<int, int>> nomesUsados;
    for (int i = 0; i < 60; ++i) {
        int t = 0, b = 0;
        // Draws again until the pair of type and base name is new, so no two clients get the same
        // legal name.
        do {
            t = r.entre(0, int(tipos().size()) - 1);
            b = r.entre(0, int(nomesBase().size()) - 1);
        } while (nomesUsados.contains({t, b}));
        nomesUsados.append({t, b});
        const Tipo& tipo = tipos().at(t);
        const QString base = nomesBase().at(b);
        DemoCliente c;
        c.codigo = 1001 + i;
        // Deals the clients out in turn: 1001 goes to salesperson 1, 1005 to 5, and 1006 to 1
        // again. The 5 has to match the number of salespeople.
        c.vendedor = i % 5 + 1;
        c.razao = QString::fromUtf8(tipo.razao) + ' ' + base + ' ' + QLatin1String(tipo.sufixo);
        // Some clients have no trade name: the screens show the legal name then.
        c.fantasia = r.chance(12) ? QString() : QString::fromUtf8(tipo.fantasia) + ' ' + base;
        c.cnpj = cnpjFormatado(CnpjComDigitos(r.digitos(8) + QStringLiteral("0001")));
        // Exactly two clients, 1018 and 1044, get situation "I"; the positions are fixed so that
        // such cases exist whatever the draws give.
        c.situacao = i == 17 || i == 43 ? QStringLiteral("I") : QStringLiteral("A");
        c.limite = r.entre(10, 200) * 1000.0;
        c.email = QStringLiteral("compras@") + apelido(base) + QStringLiteral(".com.br");
        // City, state and area code come from the same row, so they agree with one another. The
        // state later decides the tax rate of the client's orders.
        const QStringList& cidade = r.um(regioes().at(c.vendedor - 1).cidades);
        c.cidade = cidade.at(0);
        c.uf = cidade.at(1);
        c.ddd = cidade.at(2);
        c.endereco = r.um(ruas());
        c.numero = QString::number(r.entre(10, 3999));
        c.fone = fone(r);
        erp.clientes.append(c);
    }

    // Quotations. Every salesperson gets open ones due a few working days back, so
    // the daily agenda is never empty, and one of each negotiation state.
    struct Plano {
        // Working days before hoje, as counted by DiasUteisAntes.
        int diasUteis;
        Desfecho d;
    };
    // The entry of 2 working days is needed further down: the twelve-item quotation is found by
    // that date. The successes become orders, so they also feed the order and invoice data.
    const QVector<Plano> fixos = {
        {2, Desfecho::Aberto},  {3, Desfecho::Aberto},     {4, Desfecho::Aberto},
        {3, Desfecho::Sucesso}, {5, Desfecho::Supervisor}, {6, Desfecho::Respondido},
        {8, Desfecho::Estoque}, {9, Desfecho::Respondido}, {12, Desfecho::Sucesso}};
    QVector<DemoOrcamento> orcs;
    for (const DemoVendedor& v : erp.vendedores) {
        QVector<int> meus;
        for (const DemoCliente& c : erp.clientes)
            if (c.vendedor == v.codigo)
                meus << c.codigo;
        // Makes one quotation for the current salesperson, drawing first the client and then the
        // items. It works on the enclosing variables by reference and needs the products to be in
        // erp already. The code stays 0 until the whole list has been sorted.
        auto novo = [&](const QDate& data, Desfecho d) {
            DemoOrcamento o;
            o.codigo = 0;
            o.cliente = r.um(meus);
            o.vendedor = v.codigo;
            o.data = data;
            o.desfecho = d;
            montarItens(r, erp, o.itens, 1, 4);
            o.valor = totalItens(o.itens);
            return o;
        };
        for (const Plano& p : fixos)
            orcs << novo(DiasUteisAntes(hoje, p.diasUteis), p.d);
        // Starts at the number of fixed entries, so each salesperson ends up with 30 quotations: 9
        // planned and 21 drawn.
        for (int i = int(fixos.size()); i < 30; ++i) {
            // A weekend date moves back to Friday, so the oldest can be 122 days old instead of
            // 120. The outcome is drawn from the age after that shift.
            const QDate data = diaUtilAteOuAntes(hoje.addDays(-r.entre(8, 120)));
            orcs << novo(data, sortearDesfecho(r, int(data.daysTo(hoje))));
        }
    }
    // Sorting before numbering makes the codes rise with the date. The stable sort keeps
    // quotations of the same day in the order they were made, so their codes do not depend on the
    // library's sorting method.
    std::stable_sort(orcs.begin(), orcs.end(),
                     [](const DemoOrcamento& a, const DemoOrcamento& b) { return a.data < b.data; });
    // The 150 quotations above get 20001 to 20150, and the pending ones below continue from 20151.
    int codigo = 20001;
    for (DemoOrcamento& o : orcs)
        o.codigo = codigo++;
    // The ERP issued these after the last import: the first import brings them in.
    for (const DemoVendedor& v : erp.vendedores) {
        // The first salesperson gets two pending quotations and the others one each, six in all.
        for (int n = 0; n < (v.codigo == 1 ? 2 : 1); ++n) {
            DemoOrcamento o;
            o.codigo = codigo++;
            QVector<int> meus;
            for (const DemoCliente& c : erp.clientes)
                if (c.vendedor == v.codigo)
                    meus << c.codigo;
            o.cliente = r.um(meus);
            o.vendedor = v.codigo;
            // One working day back is later than any date used above, so appending these at the
            // end keeps codes and dates in the same order.
            o.data = DiasUteisAntes(hoje, 1);
            // This mark makes GravarErp skip the quotation and GravarPendentes write it.
            o.pendente = true;
            montarItens(r, erp, o.itens, 1, 3);
            o.valor = totalItens(o.itens);
            orcs << o;
        }
    }
    // One open quotation of Mariana's holds twelve items: the sample quotation document
    // is written from it. Its own draws leave the rest of the demo as it was.
    for (DemoOrcamento& o : orcs) {
        // Only the planned entry of 2 working days can match, as the drawn quotations are at least
        // 8 days old and the pending ones are excluded. Being open, it has no order, so replacing
        // its items leaves the orders untouched.
        if (o.vendedor == 2 && o.desfecho == Desfecho::Aberto && !o.pendente &&
            o.data == DiasUteisAntes(hoje, 2)) {
            // A generator of its own, so r does not advance here. The old items are cleared first
            // because montarItens counts what is already in the list, and the total is computed
            // again afterwards.
            Sorteio doze(kSemente + kItensDaCotacaoModelo);
            o.itens.clear();
            montarItens(doze, erp, o.itens, kItensDaCotacaoModelo, kItensDaCotacaoModelo);
            o.valor = totalItens(o.itens);
            break;
        }
    }
    // This is a copy: from here on changes must go to erp.orcamentos, as the link to the order
    // does below.
    erp.orcamentos = orcs;

    // Orders: the quotations that succeeded, and older business for the purchase history.
    QVector<DemoPedido> peds;
    for (const DemoOrcamento& o : erp.orcamentos) {
        if (o.desfecho != Desfecho::Sucesso)
            continue;
        DemoPedido p;
        p.codigo = 0;
        p.cliente = o.cliente;
        p.vendedor = o.vendedor;
        p.orcamento = o.codigo;
        // The order follows its quotation by 1 to 3 days and moves on to Monday if it falls on a
        // weekend. That can pass today: if today is Sunday and the quotation is from Wednesday, 3
        // days give Saturday, then Monday, so the quotation's own date is used.
        QDate e = diaUtilAteOuDepois(o.data.addDays(r.entre(1, 3)));
        if (e > hoje)
            e = o.data;
        p.emissao = e;
        // The items are copied as they are, so the order has the same prices and total as its
        // quotation.
        p.itens = o.itens;
        peds << p;
    }
    for (int i = 0; i < 30; ++i) {
        DemoPedido p;
        p.codigo = 0;
        // Only the first forty clients take part, so the last twenty get no purchases from this
        // older business.
        const DemoCliente& c = erp.clientes.at(r.entre(0, 39));
        p.cliente = c.codigo;
        p.vendedor = c.vendedor;
        // At least 125 days back, which is before the oldest quotation above.
        p.emissao = diaUtilAteOuAntes(hoje.addDays(-r.entre(125, 420)));
        montarItens(r, erp, p.itens, 1, 3);
        peds << p;
    }
    // As with the quotations, numbering comes after a stable sort, so order numbers rise with the
    // issue date from 3001 on.
    std::stable_sort(peds.begin(), peds.end(),
                     [](const DemoPedido& a, const DemoPedido& b) { return a.emissao < b.emissao; });
    const QString cnpjEmpresa = soDigitos(erp.empresa.cnpj);
    int numero = 3001;
    for (DemoPedido& p : peds) {
        p.codigo = numero++;
        p.total = totalItens(p.itens);
        // Needs the final number and date, so it cannot be computed before the sort. The drawn
        // part always has eight digits, the width the key reserves for it.
        p.chave = ChaveNfe(cnpjEmpresa, p.emissao, p.codigo, r.entre(10000000, 99999999));
        // Age alone decides the state: from 40 days on delivered, from 6 to 39 dispatched, and
        // below 6 still being prepared.
        const qint64 idade = p.emissao.daysTo(hoje);
        if (idade >= 40)
            p.estado = DemoPedido::Estado::Entregue;
        else if (idade >= 6)
            p.estado = DemoPedido::Estado::Expedido;
        else
            p.estado = DemoPedido::Estado::EmSeparacao;
        if (p.estado != DemoPedido::Estado::EmSeparacao) {
            // Dispatch is 1 or 2 days after issue, or the Monday after a weekend. With at least 6
            // days gone this stays before today; the fallback to the issue date would matter only
            // if those numbers changed.
            p.expedicao = diaUtilAteOuDepois(p.emissao.addDays(r.entre(1, 2)));
            if (p.expedicao >= hoje)
                p.expedicao = p.emissao;
            // Carrier codes run from 1 without gaps, so a draw up to the list's size is always a
            // valid code.
            p.transportadora = r.entre(1, int(erp.transportadoras.size()));
            // A base of 70, 1.1% of the total and up to 40 at random, kept between 80 and 950. A
            // total of 10000.00 with 15.00 drawn gives 70 + 110 + 15 = 195.00.
            p.frete = centavos(std::clamp(70.0 + p.total * 0.011 + r.real(0, 40), 80.0, 950.0));
        }
        // Completes the link in the other direction, so that a quotation knows its order as well.
        for (DemoOrcamento& o : erp.orcamentos)
            if (o.codigo == p.orcamento)
                o.pedido = p.codigo;
    }
    // Two dispatched orders share a carrier and a third has another, so that one
    // transport document can cover two invoices and another a single one.
    QVector<DemoPedido*> expedidos;
    // Keeps pointers into peds, so peds must not grow or be sorted until they have been used.
    for (DemoPedido& p : peds)
        if (p.estado == DemoPedido::Estado::Expedido)
            expedidos << &p;
    // Changes the carrier only; the freight does not depend on it and stays as drawn. The orders
    // are the oldest dispatched ones, since peds is in date order.
    if (expedidos.size() >= 3) {
        expedidos[0]->transportadora = 1;
        expedidos[1]->transportadora = 1;
        expedidos[2]->transportadora = 2;
    }
    // Copied only now, so the carriers set through the pointers are included.
    erp.pedidos = peds;
    return erp;
}

// ------------------------------------------------------------------ writing

namespace {

// An invalid date inside a variant, so the value still has the date type, unlike an empty
// QVariant.
QVariant semData() {
    return QVariant(QDate());
}
// Orders still being prepared have no dispatch date and take the second path.
QVariant data(const QDate& d) {
    return d.isValid() ? QVariant(d) : semData();
}

// Writes the quotation and then its items, for both GravarErp and GravarPendentes, so the two
// produce identical rows. The quotation's code is what ties the items to it.
void gravarOrcamento(Connection& conn, const DemoOrcamento& o) {
    conn.execute(
        QStringLiteral("insert into erp_Orcamentos(Id, IdCliente, Emissao, Valor, IdVendedor, Excluido) "
                       "values(?, ?, ?, ?, ?, 0)"),
        {o.codigo, o.cliente, o.data, o.valor, o.vendedor});
    for (const DemoItem& i : o.itens)
        conn.execute(
            QStringLiteral("insert into erp_OrcamentoItens(IdOrcamento, IdProduto, Qtde, ValorUnitario, "
                           "ValorIPI, Excluido) values(?, ?, ?, ?, ?, 0)"),
            {o.codigo, i.produto, i.qtde, i.unitario, i.ipi});
}

} // namespace

// Expects the empty tables of CriarTabelas: the codes are fixed, so a second run on the same
// database would repeat primary keys. No transaction is opened here; a caller that wants all or
// nothing has to provide one.
void GravarErp(Connection& conn, const DemoErp& erp) {
    for (const DemoVendedor& v : erp.vendedores)
        conn.execute(
            QStringLiteral("insert into erp_Vendedores(Id, Nome, Regiao, Excluido) values(?, ?, ?, 0)"),
            {v.codigo, v.nome, v.regiao});
    for (const DemoCliente& c : erp.clientes)
        conn.execute(
            QStringLiteral("insert into erp_Clientes(Id, RazaoSocial, Fantasia, Cnpj, Situacao, "
                           "LimiteCredito, Email, Logradouro, Numero, Cidade, UF, DDD, Fone, IdVendedor, "
                           "Excluido) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {c.codigo, c.razao, c.fantasia, c.cnpj, c.situacao, c.limite, c.email, c.endereco, c.numero,
             c.cidade, c.uf, c.ddd, c.fone, c.vendedor});
    for (const DemoProduto& p : erp.produtos)
        conn.execute(
            QStringLiteral("insert into erp_Produtos(Id, Referencia, Descricao, PrecoVenda, AliquotaIPI, "
                           "Excluido) values(?, ?, ?, ?, ?, 0)"),
            {p.codigo, p.referencia, p.descricao, p.preco, p.aliquotaIpi});
    for (const DemoTransportadora& t : erp.transportadoras)
        conn.execute(
            QStringLiteral("insert into erp_Transportadoras(Id, Nome, Cnpj, Email, DDD, Fone, Contato, "
                           "Excluido) values(?, ?, ?, ?, ?, ?, ?, 0)"),
            {t.codigo, t.nome, t.cnpj, t.email, t.ddd, t.fone, t.contato});
    for (const DemoOrcamento& o : erp.orcamentos)
        if (!o.pendente)
            gravarOrcamento(conn, o);

    // Each order becomes four sets of rows: the order, its items, its invoice and the invoice's
    // items. They share a single number, as the order's code is also used as the invoice number.
    for (const DemoPedido& p : erp.pedidos) {
        const DemoCliente& c = erp.cliente(p.cliente);
        QStringList refs, descricoes;
        double ipi = 0;
        for (const DemoItem& i : p.itens) {
            refs << erp.produto(i.produto).referencia;
            descricoes << erp.produto(i.produto).descricao;
            // The tax is stored per unit, so it is multiplied by the quantity here; the sum is
            // rounded only when written.
            ipi += i.qtde * i.ipi;
        }
        // Clients in SP get CFOP 5102 and 18%, others 6102 and 12%. An order of 10000.00 to a
        // client in PR therefore stores 1200.00 of ICMS.
        const bool noEstado = c.uf == QLatin1String("SP");
        const double icms = noEstado ? 18.0 : 12.0;
        // Guards the shipping columns: an order still being prepared has no carrier, and asking
        // erp.transportadora for one could throw.
        const bool saiu = p.estado != DemoPedido::Estado::EmSeparacao;
        // The values are bound by position, so columns and list must stay in step. The unit price
        // is that of the first item, so an order needs at least one. The freight quotation number
        // is derived from the order: 3001 * 7 = 21007, plus 10000, gives CT-31007; the remainder
        // by 90000 keeps it at five digits.
        conn.execute(
            QStringLiteral(
                "insert into erp_Pedidos(Id, NumeroNota, CFOP, Emissao, IdCliente, RefItens, "
                "DescricaoItens, ValorUnitario, ValorTotal, NCM, Vencimento, Frete, Transportadora, "
                "CotacaoFrete, Expedicao, ValorFrete, CVM, IcmsPerc, IcmsValor, IpiValor, Vendedores, "
                "Excluido) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {p.codigo,
             p.codigo,
             noEstado ? QStringLiteral("5102") : QStringLiteral("6102"),
             p.emissao,
             p.cliente,
             refs.join(QStringLiteral(", ")),
             descricoes.join(QStringLiteral("; ")),
             p.itens.first().unitario,
             p.total,
             QStringLiteral("9027.80.99"),
             p.emissao.addDays(28),
             QStringLiteral("CIF"),
             saiu ? erp.transportadora(p.transportadora).nome : QString(),
             saiu ? QStringLiteral("CT-%1").arg(p.codigo * 7 % 90000 + 10000) : QString(),
             data(p.expedicao),
             saiu ? QVariant(p.frete) : QVariant(),
             QString(),
             icms,
             centavos(p.total * icms / 100.0),
             centavos(ipi),
             QString::number(p.vendedor)});
        // The code is passed twice, once as the order and once as the invoice number.
        for (const DemoItem& i : p.itens)
            conn.execute(QStringLiteral("insert into erp_PedidoItens(IdPedido, NumeroNota, IdProduto, Qtde, "
                                        "ValorUnitario, ValorDesconto, Observacoes, Excluido) "
                                        "values(?, ?, ?, ?, ?, ?, ?, 0)"),
                         {p.codigo, p.codigo, i.produto, i.qtde, i.unitario, i.desconto, QString()});
        conn.execute(
            QStringLiteral("insert into erp_Notas(Numero, IdCliente, IdPedido, Emissao, ValorTotal, Chave, "
                           "Excluido) values(?, ?, ?, ?, ?, ?, 0)"),
            {p.codigo, p.cliente, p.codigo, p.emissao, p.total, p.chave});
        // Repeats the order's lines with the same quantity, price and discount, so the amounts
        // computed by the two item views agree.
        for (const DemoItem& i : p.itens)
            conn.execute(
                QStringLiteral("insert into erp_NotaItens(NumeroNota, IdProduto, Qtde, ValorUnitario, "
                               "ValorDesconto, Excluido) values(?, ?, ?, ?, ?, 0)"),
                {p.codigo, i.produto, i.qtde, i.unitario, i.desconto});
    }
}

// Call it once, after GravarErp has written the clients and products these quotations refer to.
// Rows written here are seen by the next import, not by one that has already run.
void GravarPendentes(Connection& conn, const DemoErp& erp) {
    for (const DemoOrcamento& o : erp.orcamentos)
        if (o.pendente)
            gravarOrcamento(conn, o);
}

} // namespace tarvio::demo
