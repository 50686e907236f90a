/*
 * Describes, as SQL fragments with bound values, the listings of a client's record, and reads them
 * and the record's header from the database. A tab's Aba goes through consulta, which returns a
 * Listagem holding titles, widths, columns, joins, condition, order and values; linhas runs such a
 * Listagem and returns rows of text. In each listing the titles, widths and columns are parallel
 * lists, and the values follow the order of the "?" marks, so these must change together. The
 * clienteDe functions and clienteDaChave go from another record to its client, with 0 meaning
 * none. The abrir function decides whether the user may see the client before it fills the totals.
 */
#include "core/FichaCliente.h"

#include "core/Datas.h"

#include <QDateTime>
#include <initializer_list>
#include <utility>

namespace tarvio::ficha {

namespace {

using Par = std::pair<const char*, const char*>;

// A stored code shown in the users' words; an unknown code is shown as stored.
QString nomes(const QString& coluna, std::initializer_list<Par> pares) {
    // For the column tblSAC.Situacao and the pairs A and F this yields "case
    // ltrim(rtrim(tblSAC.Situacao)) when 'A' then 'Aberto' when 'F' then 'Fechado' else
    // tblSAC.Situacao end". The column and the pairs are spliced into the SQL unescaped, so they
    // must be constants of the code, and a label must not contain an apostrophe. A null column
    // matches no pair and stays null.
    QString s = QStringLiteral("case ltrim(rtrim(") + coluna + QStringLiteral("))");
    for (const Par& p : pares)
        s += QStringLiteral(" when '%1' then '%2'").arg(QLatin1String(p.first), QString::fromUtf8(p.second));
    return s + QStringLiteral(" else ") + coluna + QStringLiteral(" end");
}

// The same codes serve quotes and agenda entries, since both take their status from Mov_Agenda.
QString statusDoRetorno(const QString& coluna) {
    return nomes(coluna,
                 {{"A", "Aberto"}, {"S", "Com o Supervisor"}, {"R", "Respondido"}, {"F", "Finalizado"}});
}

QString situacaoDoRetorno(const QString& coluna) {
    return nomes(coluna, {{"VDI", "Venda Direta"},
                          {"SUC", "Sucesso"},
                          {"FRA", "Fracassou"},
                          {"NEV", "Negociar Valores"},
                          {"NEC", "Negociar Condições de Pagamento"},
                          {"EST", "Estoque"},
                          {"LIC", "Licitação"},
                          {"LEV", "Levantamento de Valores"}});
}

// Kept apart from situacaoDoRetorno because the code EST occurs in both columns with different
// words: "Estoque" there, "Sem Estoque" here.
QString motivoDoFracasso(const QString& coluna) {
    return nomes(coluna, {{"CLI", "Cliente Desistiu"},
                          {"CON", "Condição de Pagamento"},
                          {"LIM", "Limite Indisponível"},
                          {"DES", "Desconto Insuficiente"},
                          {"PRE", "Preço"},
                          {"EST", "Sem Estoque"}});
}

QString abertoFechado(const QString& coluna) {
    return nomes(coluna, {{"A", "Aberto"}, {"F", "Fechado"}});
}

// Style 103 gives dd/mm/yyyy text, meant for display only. The listings sort by the date itself,
// because as text 31/01/2024 would come after 01/02/2024.
QString data(const QString& coluna) {
    return QStringLiteral("convert(varchar,") + coluna + QStringLiteral(",103)");
}

QString dinheiro(const QString& coluna) {
    return QStringLiteral("cast(") + coluna + QStringLiteral(" as numeric(15,2))");
}

// Turns a code into text so that it can be joined to words with "+" or compared with a code stored
// as text; with a number on one side, the database would try to convert the words to a number.
QString texto(const QString& coluna) {
    return QStringLiteral("ltrim(rtrim(cast(") + coluna + QStringLiteral(" as varchar(20))))");
}

// The ticket's opening date is day/month/year text: read as such, never as text.
const QString kDataDoChamado = QStringLiteral("convert(datetime,tblSAC.Data,103)");

// The carriers of the client's invoices: quotes by the invoice's order (indexed; a quote
// is made before its invoice has a number), manifest lines by invoice code, transport
// documents by the invoice's access key.
Listagem fretes(qint32 cliente) {
    // The shared tail of the three branches: %1 takes the joins and %2 the branch's own condition.
    // It holds one "?" for the client, so each use of it needs one more entry in c.valores.
    const QString notas =
        QStringLiteral(" from Cad_Notas tblNot %1 where tblNot.CodCliente=? and tblNot.Ativo='S' and %2");
    // The first branch of the union names the columns for all three, and the others match it by
    // position only. The carrier is left-joined with its Ativo test inside the join, so a quote
    // whose carrier is no longer live still appears, without a name.
    const QString cotacoes =
        QStringLiteral(
            "select tblNot.Codigo as Codigo, tblNot.DataEmissao as Data, 1 as Ordem, "
            "'Cotação' as Tipo, tblTra.Nome as Transportadora, ltrim(rtrim(tblFre.Num_Cotacao)) as "
            "Documento, tblFre.Valor_Frete as Valor, tblFre.Prazo_Entrega as Prazo, 'S' as Ativo") +
        notas.arg(
            QStringLiteral("inner join Mov_Frete tblFre on (tblFre.Codigo_Pedido=tblNot.CodPedido) left join "
                           "Cad_Transportadoras tblTra on (tblTra.Codigo=tblFre.Codigo_TRansportadora and "
                           "tblTra.Ativo='S')"),
            QStringLiteral("tblFre.Ativo='S'"));
    // A manifest line has no document number, value or deadline; the empty text and the nulls hold
    // those places so that the columns of the union stay aligned.
    const QString romaneio =
        QStringLiteral(
            "select tblNot.Codigo, tblNot.DataEmissao, 2, 'Romaneio', tblTra.Nome, '', null, null, 'S'") +
        notas.arg(
            QStringLiteral("inner join Mov_RomaneioEmbarque tblRom on (tblRom.NumNota=tblNot.Codigo) left "
                           "join Cad_Transportadoras tblTra on (tblTra.Codigo=tblRom.CodigoTransportadora "
                           "and tblTra.Ativo='S')"),
            QStringLiteral("tblRom.ativo='S'"));
    // The invoice reaches the document in two steps: its access key finds the row in
    // Mov_NotaEntradaChaves, and that row's file and document number find the Mov_NotaEntrada. The
    // test for a non-blank key keeps invoices without a key from pairing with key rows that are
    // blank too.
    const QString conhecimentos =
        QStringLiteral("select tblNot.Codigo, tblNot.DataEmissao, 3, 'Conhecimento', "
                       "ltrim(rtrim(tblEnt.Nome_Transportadora)), ltrim(rtrim(tblEnt.Numero_Conhecimento)), "
                       "tblEnt.Valor_Frete, tblEnt.Data_Prevista, 'S'") +
        notas.arg(QStringLiteral("inner join Mov_NotaEntradaChaves tblCha on "
                                 "(tblCha.chave=tblNot.Chave and tblCha.Ativo='S') "
                                 "inner join Mov_NotaEntrada tblEnt on (tblEnt.Arquivo=tblCha.Arquivo and "
                                 "tblEnt.Numero_Conhecimento=tblCha.Numero_Conhecimento)"),
                  QStringLiteral("tblEnt.Ativo='S' and ltrim(rtrim(tblNot.Chave))<>''"));
    Listagem c;
    c.titulos = QStringLiteral("Nota, Emissão, Tipo, Transportadora, Documento, Valor, Prazo");
    c.larguras = QStringLiteral("1000, 1200, 1400, 4000, 1600, 1300, 1200");
    c.sigla = QStringLiteral("tblFretes");
    // Wrapping the union as a derived table under the alias tblFretes lets it be used like a plain
    // table. It must expose Codigo, which linhas selects through the alias; the constant Ativo 'S'
    // gives the alias a live flag as well, the real flags having been tested inside the branches.
    c.tabela = QStringLiteral("(") + cotacoes + QStringLiteral(" union all ") + romaneio +
               QStringLiteral(" union all ") + conhecimentos + QStringLiteral(") tblFretes");
    c.campos = QStringLiteral("tblFretes.Codigo, ") + data(QStringLiteral("tblFretes.Data")) +
               QStringLiteral(", tblFretes.Tipo, tblFretes.Transportadora, tblFretes.Documento, ") +
               dinheiro(QStringLiteral("tblFretes.Valor")) + QStringLiteral(", ") +
               data(QStringLiteral("tblFretes.Prazo"));
    // Sorts by the raw date and not by the formatted column. Within one invoice, Ordem puts quotes
    // first, then manifest lines, then transport documents.
    c.ordem = QStringLiteral("tblFretes.Data desc, tblFretes.Codigo desc, tblFretes.Ordem");
    c.valores = {cliente, cliente, cliente};
    return c;
}

// Every dated event of the other tabs, one row each. The kinds keep a fixed order
// among events of the same moment.
Listagem linhaDoTempo(qint32 cliente) {
    // This branch sets the column names and their order for the union: Codigo, Data, Ordem, Tipo,
    // Numero, Descricao, Ativo. A new kind of event must supply the same seven in the same places,
    // with an Ordem of its own.
    const QString orcamentos =
        QStringLiteral("select tblOrc.Codigo as Codigo, tblOrc.Data_Orcamento as Data, 1 as Ordem, "
                       "'Orçamento' as Tipo, ") +
        texto(QStringLiteral("tblOrc.Codigo")) + QStringLiteral(" as Numero, ") +
        statusDoRetorno(QStringLiteral("tblAge.Status")) +
        QStringLiteral(
            " as Descricao, 'S' as Ativo from Cad_Orcamentos tblOrc left join Mov_Agenda tblAge on "
            "(tblAge.Codigo=tblOrc.Codigo and tblAge.Tipo='O' and tblAge.Ativo='S') where "
            "tblOrc.Codigo_Cliente=? and tblOrc.Ativo='S'");
    const QString pedidos =
        QStringLiteral("select tblPed.Codigo, tblPed.Data_Emissao, 2, 'Pedido', ") +
        texto(QStringLiteral("tblPed.Codigo")) +
        QStringLiteral(", ltrim(rtrim(tblPed.Transportadora)), 'S' from Cad_Pedidos tblPed "
                       "where tblPed.Cliente_Codigo=? and tblPed.Ativo='S'");
    // Both codes pass through texto because they end up in text columns; the order number is also
    // appended to the word 'Pedido '.
    const QString notas = QStringLiteral("select tblNot.Codigo, tblNot.DataEmissao, 3, 'Nota Fiscal', ") +
                          texto(QStringLiteral("tblNot.Codigo")) + QStringLiteral(", 'Pedido ' + ") +
                          texto(QStringLiteral("tblNot.CodPedido")) +
                          QStringLiteral(", 'S' from Cad_Notas tblNot where tblNot.CodCliente=? and "
                                         "tblNot.Ativo='S'");
    // The opening date is converted here because the union needs real dates in this column: the
    // outer query sorts tickets together with events whose dates are not text.
    const QString chamados = QStringLiteral("select tblSAC.Codigo, ") + kDataDoChamado +
                             QStringLiteral(", 4, 'Chamado', ") + texto(QStringLiteral("tblSAC.Codigo")) +
                             QStringLiteral(", 'Nota ' + ") + texto(QStringLiteral("tblSAC.CodigoNota")) +
                             QStringLiteral(" + ' - ' + ") +
                             abertoFechado(QStringLiteral("tblSAC.Situacao")) +
                             QStringLiteral(", 'S' from Mov_SAC tblSAC where tblSAC.CodigoCliente=? and "
                                            "tblSAC.Ativo='S'");
    // The reason comes from a left join and may be null, and a null in a "+" chain normally makes
    // the whole text null. The isnull turns it into an empty string, so a contact without a reason
    // still shows " - Aberto" or " - Fechado".
    const QString prospeccoes =
        QStringLiteral("select tblPros.Codigo, tblPros.Data_Agendada1, 5, 'Prospecção', ") +
        texto(QStringLiteral("tblPros.Codigo")) +
        QStringLiteral(", isnull(ltrim(rtrim(tblMot.Descricao)),'') + ' - ' + ") +
        abertoFechado(QStringLiteral("tblPros.Status")) +
        QStringLiteral(", 'S' from Mov_Prospeccao tblPros left join Cad_Motivo tblMot on "
                       "(tblMot.Codigo=tblPros.Motivo) where tblPros.CodCliente=? and tblPros.Ativo='S'");
    // The note is cut to 200 characters here; the Agenda tab selects the same column whole.
    const QString agenda = QStringLiteral("select tblAgd.Codigo, tblAgd.Data, 6, 'Agenda', ") +
                           texto(QStringLiteral("tblAgd.Codigo")) +
                           QStringLiteral(", cast(tblAgd.Obs as varchar(200)), 'S' from Cad_Agenda tblAgd "
                                          "where tblAgd.CodCliente=? and tblAgd.Ativo='S'");
    Listagem c;
    c.titulos = QStringLiteral("Data, Tipo, Número, Descrição");
    c.larguras = QStringLiteral("1200, 1600, 1200, 7000");
    c.sigla = QStringLiteral("tblLinha");
    // The "union all" keeps every row, even when two branches give equal ones, and spares the
    // database a search for duplicates.
    c.tabela = QStringLiteral("(") +
               QStringList{orcamentos, pedidos, notas, chamados, prospeccoes, agenda}.join(
                   QStringLiteral(" union all ")) +
               QStringLiteral(") tblLinha");
    c.campos = data(QStringLiteral("tblLinha.Data")) +
               QStringLiteral(", tblLinha.Tipo, tblLinha.Numero, tblLinha.Descricao");
    // Codes of different kinds come from different tables and may coincide, so Codigo separates
    // events reliably only after Ordem has split the kinds.
    c.ordem = QStringLiteral("tblLinha.Data desc, tblLinha.Ordem, tblLinha.Codigo desc");
    // One client code for each of the six branches. Adding or removing a branch means changing
    // this list too.
    c.valores = {cliente, cliente, cliente, cliente, cliente, cliente};
    return c;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<DescricaoDaAba>& abas() {
    static const QList<DescricaoDaAba> a = {
        {Aba::Orcamentos, "Orçamentos", "GradeOrcamentos"},
        {Aba::Pedidos, "Pedidos", "GradePedidos"},
        {Aba::Notas, "Notas", "GradeNotas"},
        {Aba::Chamados, "Chamados", "GradeChamados"},
        {Aba::Prospeccoes, "Prospecções", "GradeProspeccoes"},
        {Aba::Agenda, "Agenda", "GradeAgenda"},
        {Aba::Fretes, "Fretes", "GradeFretes"},
        {Aba::LinhaDoTempo, "Linha do tempo", "GradeLinhaDoTempo"},
    };
    return a;
}

Listagem consulta(Aba aba, qint32 cliente) {
    Listagem c;
    // Serves the tabs built in this switch, each of which has exactly one "?" in its condition.
    // Fretes and LinhaDoTempo return listings of their own, with one value per branch of their
    // unions, and this one is discarded.
    c.valores = {cliente};
    switch (aba) {
    case Aba::Orcamentos:
        c.titulos = QStringLiteral("Orçamento, Data, Valor, Status, Situação, Motivo, Concorrente");
        c.larguras = QStringLiteral("1100, 1200, 1300, 1700, 2400, 2200, 3000");
        c.sigla = QStringLiteral("tblOrc");
        c.tabela = QStringLiteral("Cad_Orcamentos tblOrc");
        // Status, Situação and Motivo come from the quote's row in Mov_Agenda and not from the
        // quote, so they are blank when no live row of Tipo 'O' exists.
        c.campos = QStringLiteral("tblOrc.Codigo, ") + data(QStringLiteral("tblOrc.Data_Orcamento")) +
                   QStringLiteral(", ") + dinheiro(QStringLiteral("tblOrc.Valor_Orcamento")) +
                   QStringLiteral(", ") + statusDoRetorno(QStringLiteral("tblAge.Status")) +
                   QStringLiteral(", ") + situacaoDoRetorno(QStringLiteral("tblAge.Situacao")) +
                   QStringLiteral(", ") + motivoDoFracasso(QStringLiteral("tblAge.Motivo")) +
                   QStringLiteral(", tblCon.Nome");
        // The competitor is kept by its code, as text ("0": none chosen).
        c.juncoes =
            QStringLiteral("left join Mov_Agenda tblAge on (tblAge.Codigo=tblOrc.Codigo and "
                           "tblAge.Tipo='O' and tblAge.Ativo='S') left join Cad_Concorrentes tblCon on "
                           "(") +
            texto(QStringLiteral("tblCon.Codigo")) +
            QStringLiteral("=ltrim(rtrim(tblAge.NomeConcorrente)) and tblCon.Ativo='S')");
        // Only the client is tested here. The Tipo and Ativo tests on Mov_Agenda stay in the left
        // join, because as conditions they would drop the quotes that have no such row.
        c.condicao = QStringLiteral("tblOrc.Codigo_Cliente=?");
        c.ordem = QStringLiteral("tblOrc.Data_Orcamento desc, tblOrc.Codigo desc");
        break;
    case Aba::Pedidos:
        c.titulos = QStringLiteral("Pedido, Emissão, Nota, Valor, Transportadora, Concluído");
        c.larguras = QStringLiteral("1100, 1200, 1000, 1300, 4000, 1100");
        c.sigla = QStringLiteral("tblPed");
        c.tabela = QStringLiteral("Cad_Pedidos tblPed");
        // Concluído is read from Mov_Pedidos, joined by the order's code; an order without a live
        // row there is still listed, with that column blank.
        c.campos = QStringLiteral("tblPed.Codigo, ") + data(QStringLiteral("tblPed.Data_Emissao")) +
                   QStringLiteral(", tblPed.Nro_Nota, ") + dinheiro(QStringLiteral("tblPed.Valor_total")) +
                   QStringLiteral(", ltrim(rtrim(tblPed.Transportadora)), ") +
                   nomes(QStringLiteral("tblMPed.Concluido"), {{"S", "Sim"}, {"N", "Não"}});
        c.juncoes = QStringLiteral(
            "left join Mov_Pedidos tblMPed on (tblMPed.Codigo=tblPed.Codigo and tblMPed.Ativo='S')");
        c.condicao = QStringLiteral("tblPed.Cliente_Codigo=?");
        c.ordem = QStringLiteral("tblPed.Data_Emissao desc, tblPed.Codigo desc");
        break;
    case Aba::Notas:
        c.titulos = QStringLiteral("Nota, Emissão, Pedido, Valor, Chave");
        c.larguras = QStringLiteral("1000, 1200, 1100, 1300, 5000");
        c.sigla = QStringLiteral("tblNot");
        c.tabela = QStringLiteral("Cad_Notas tblNot");
        c.campos = QStringLiteral("tblNot.Codigo, ") + data(QStringLiteral("tblNot.DataEmissao")) +
                   QStringLiteral(", tblNot.CodPedido, ") + dinheiro(QStringLiteral("tblNot.ValorTotal")) +
                   QStringLiteral(", ltrim(rtrim(tblNot.Chave))");
        c.condicao = QStringLiteral("tblNot.CodCliente=?");
        c.ordem = QStringLiteral("tblNot.DataEmissao desc, tblNot.Codigo desc");
        break;
    case Aba::Chamados:
        // With its current step: the last of its history.
        c.titulos = QStringLiteral("Chamado, Nota, Abertura, Hora, Situação, Status, Responsável");
        c.larguras = QStringLiteral("1100, 1000, 1200, 1000, 1100, 3000, 1800");
        c.sigla = QStringLiteral("tblSAC");
        c.tabela = QStringLiteral("Mov_SAC tblSAC");
        // Data goes out as stored, without the data() helper, because it is already day/month/year
        // text.
        c.campos = QStringLiteral("tblSAC.Codigo, tblSAC.CodigoNota, tblSAC.Data, tblSAC.hora, ") +
                   abertoFechado(QStringLiteral("tblSAC.Situacao")) +
                   QStringLiteral(", ltrim(rtrim(tblSta.StatusSAC)), tblLog.Login");
        // The subquery picks the highest code among the ticket's live steps: with live steps 10
        // and 12 and an inactive 15, step 12 is joined. This takes codes to grow with time. A
        // ticket with no live step keeps its row, with status and responsible person blank.
        c.juncoes = QStringLiteral(
            "left join Mov_SACItens tblIte on (tblIte.Codigo=(select max(tblIte1.Codigo) from Mov_SACItens "
            "tblIte1 where tblIte1.CodigoSAC=tblSAC.Codigo and tblIte1.Ativo='S')) left join Cad_StatusSAC "
            "tblSta on (tblSta.Codigo=tblIte.CodigoStatusSAC) left join Cad_Login tblLog on "
            "(tblLog.Codigo=tblIte.CodigoResponsavel)");
        c.condicao = QStringLiteral("tblSAC.CodigoCliente=?");
        // The date is converted before sorting; sorted as stored, 02/01/2024 would rank below
        // 31/12/2023.
        c.ordem = kDataDoChamado + QStringLiteral(" desc, tblSAC.hora desc, tblSAC.Codigo desc");
        break;
    case Aba::Prospeccoes:
        c.titulos =
            QStringLiteral("Contato, Registro, Agendada, Motivo, Situação, Vendedor, Pessoa de Contato, "
                           "Observações");
        c.larguras = QStringLiteral("1000, 1200, 1200, 2400, 1000, 2200, 2200, 5000");
        c.sigla = QStringLiteral("tblPros");
        c.tabela = QStringLiteral("Mov_Prospeccao tblPros");
        c.campos = QStringLiteral("tblPros.Codigo, ") + data(QStringLiteral("tblPros.DataHora")) +
                   QStringLiteral(", ") + data(QStringLiteral("tblPros.Data_Agendada1")) +
                   QStringLiteral(", ltrim(rtrim(tblMot.Descricao)), ") +
                   abertoFechado(QStringLiteral("tblPros.Status")) +
                   QStringLiteral(", ltrim(rtrim(tblVen.Nome)), ltrim(rtrim(tblPros.PessoaContato)), "
                                  "tblPros.Observacoes");
        c.juncoes = QStringLiteral("left join Cad_Motivo tblMot on (tblMot.Codigo=tblPros.Motivo) left join "
                                   "Cad_Vendedores tblVen on (tblVen.Codigo=tblPros.CodigoVendedor)");
        c.condicao = QStringLiteral("tblPros.CodCliente=?");
        // The order follows the scheduled date, not the registration date shown in the second
        // column.
        c.ordem = QStringLiteral("tblPros.Data_Agendada1 desc, tblPros.Codigo desc");
        break;
    case Aba::Agenda:
        c.titulos = QStringLiteral("Data, Status, Vendedor, Observações");
        c.larguras = QStringLiteral("1200, 1400, 2200, 7000");
        c.sigla = QStringLiteral("tblAgd");
        c.tabela = QStringLiteral("Cad_Agenda tblAgd");
        // The entry's code is not among the visible columns here; a caller that needs it finds it
        // in the first position of the rows from linhas.
        c.campos = data(QStringLiteral("tblAgd.Data")) + QStringLiteral(", ") +
                   statusDoRetorno(QStringLiteral("tblAge.Status")) +
                   QStringLiteral(", ltrim(rtrim(tblVen.Nome)), tblAgd.Obs");
        // Mov_Agenda holds rows for quotes ('O') and for agenda entries ('A') under the same
        // Codigo column. Without the Tipo test, agenda entry 15 could show the status of quote 15.
        c.juncoes = QStringLiteral("left join Mov_Agenda tblAge on (tblAge.Codigo=tblAgd.Codigo and "
                                   "tblAge.Tipo='A' and tblAge.Ativo='S') left join Cad_Vendedores tblVen on "
                                   "(tblVen.Codigo=tblAgd.CodVendedor)");
        c.condicao = QStringLiteral("tblAgd.CodCliente=?");
        c.ordem = QStringLiteral("tblAgd.Data desc, tblAgd.Codigo desc");
        break;
    case Aba::Fretes:
        return fretes(cliente);
    case Aba::LinhaDoTempo:
        return linhaDoTempo(cliente);
    }
    return c;
}

// In Cad_NotaItens the column Codigo holds the invoice's code, not one of the item's own, so the
// key that linhas puts first is the same on every row of this listing.
Listagem itensDaNota(qint32 nota) {
    Listagem c;
    c.titulos = QStringLiteral("Referência, Produto, Qtde, Vlr Unitário, Desconto, Subtotal");
    c.larguras = QStringLiteral("1600, 5000, 800, 1300, 1200, 1300");
    c.sigla = QStringLiteral("tblIte");
    c.tabela = QStringLiteral("Cad_NotaItens tblIte");
    c.campos =
        QStringLiteral("ltrim(rtrim(tblIte.Referencia)), ltrim(rtrim(tblProd.Descricao)), tblIte.Qtde, ") +
        dinheiro(QStringLiteral("tblIte.VlrUnitario")) + QStringLiteral(", ") +
        dinheiro(QStringLiteral("tblIte.VlrDesconto")) + QStringLiteral(", ") +
        dinheiro(QStringLiteral("tblIte.Subtotal"));
    // With the Ativo test inside the left join, an item whose product is no longer live stays on
    // the invoice, only without its description.
    c.juncoes = QStringLiteral("left join Cad_Produtos tblProd on (tblProd.Codigo=tblIte.CodProduto and "
                               "tblProd.Ativo='S')");
    c.condicao = QStringLiteral("tblIte.Codigo=?");
    c.ordem = QStringLiteral("tblIte.Referencia");
    c.valores = {nota};
    return c;
}

// Lists a ticket's steps oldest first, the reverse of the tabs, so the last row is the most recent
// one.
Listagem passosDoChamado(qint32 chamado) {
    Listagem c;
    c.titulos = QStringLiteral("Data, Hora, Status, Responsável, Referência, Descrição");
    c.larguras = QStringLiteral("1200, 1000, 2600, 1800, 1600, 6000");
    c.sigla = QStringLiteral("tblIte");
    c.tabela = QStringLiteral("Mov_SACItens tblIte");
    c.campos = QStringLiteral("tblIte.Data, tblIte.hora, ltrim(rtrim(tblSta.StatusSAC)), tblLog.Login, "
                              "tblIte.Referencia, tblIte.Descricao");
    c.juncoes =
        QStringLiteral("left join Cad_StatusSAC tblSta on (tblSta.Codigo=tblIte.CodigoStatusSAC) left join "
                       "Cad_Login tblLog on (tblLog.Codigo=tblIte.CodigoResponsavel)");
    c.condicao = QStringLiteral("tblIte.CodigoSAC=?");
    // Day/month/year text: in date order, never in text order.
    c.ordem = QStringLiteral("convert(datetime,tblIte.Data,103), tblIte.hora, tblIte.Codigo");
    c.valores = {chamado};
    return c;
}

QList<QStringList> linhas(const Listagem& c) {
    QList<QStringList> out;
    Listagem comCodigo = c;
    // Puts the record's code in front of the visible columns, so title number k describes cell
    // k+1. A quote 15 yields "15", "15", "02/05/2024" and so on, since its own columns begin with
    // the code too. The Listagem needs a sigla whose table has a Codigo column. The work is done
    // on a copy, which leaves the caller's listing unchanged.
    comCodigo.campos = c.sigla + QStringLiteral(".Codigo, ") + c.campos;
    for (Registros rs = Dados().Consultar(comCodigo); !rs.eof(); rs.moveNext()) {
        QStringList linha;
        for (int k = 0; k < rs.fieldCount(); ++k) {
            const QVariant v = rs.field(k);
            // Null and blank values both become an empty string, so the rows cannot tell them
            // apart.
            linha << (v.isNull() ? QString() : v.toString().trimmed());
        }
        out << linha;
    }
    return out;
}

// Returns 0 when the code is not positive, when no row is found and when the client column is
// null. Callers need only test for a value above zero.
qint32 clienteDe(Origem origem, qint32 codigo) {
    if (codigo <= 0)
        return 0;
    // The members point to string literals, which outlive the lambda, so returning the struct by
    // value leaves no dangling pointer. Every origin uses the alias tblOri, because the condition
    // below is shared and names it.
    struct Busca {
        const char* tabela;
        const char* sigla;
        const char* cliente;
        const char* juncao;
    };
    // The live-row rule holds for the record itself; the order or invoice it goes
    // through must be live too.
    const Busca b = [origem]() -> Busca {
        switch (origem) {
        case Origem::Orcamento:
            return {"Cad_Orcamentos tblOri", "tblOri", "tblOri.Codigo_Cliente", ""};
        case Origem::Agenda:
            return {"Cad_Agenda tblOri", "tblOri", "tblOri.CodCliente", ""};
        case Origem::Prospeccao:
            return {"Mov_Prospeccao tblOri", "tblOri", "tblOri.CodCliente", ""};
        case Origem::Chamado:
            return {"Mov_SAC tblOri", "tblOri", "tblOri.CodigoCliente", ""};
        case Origem::Pedido:
            return {"Cad_Pedidos tblOri", "tblOri", "tblOri.Cliente_Codigo", ""};
        // A freight quote is tied to an order and not to an invoice, so the client is the one on
        // the order. The inner join yields no row, and hence 0, when that order is missing or not
        // live.
        case Origem::Frete:
            return {"Mov_Frete tblOri", "tblOri", "tblPed.Cliente_Codigo",
                    "inner join Cad_Pedidos tblPed on (tblPed.Codigo=tblOri.Codigo_Pedido and "
                    "tblPed.Ativo='S')"};
        case Origem::Romaneio:
            return {"Mov_RomaneioEmbarque tblOri", "tblOri", "tblNot.CodCliente",
                    "inner join Cad_Notas tblNot on (tblNot.Codigo=tblOri.NumNota and tblNot.Ativo='S')"};
        // The codigo here is that of the key's row, not the access key itself; clienteDaChave
        // takes the key. Both sides are trimmed so that padding does not prevent a match.
        case Origem::ChaveDeConhecimento:
            return {
                "Mov_NotaEntradaChaves tblOri", "tblOri", "tblNot.CodCliente",
                "inner join Cad_Notas tblNot on (ltrim(rtrim(tblNot.Chave))=ltrim(rtrim(tblOri.chave)) and "
                "tblNot.Ativo='S')"};
        // An invoice needs no join: it leaves the switch and uses the return below, which also
        // covers a value that matches no case.
        case Origem::Nota:
            break;
        }
        return {"Cad_Notas tblOri", "tblOri", "tblOri.CodCliente", ""};
    }();
    const Registros r = Dados().Consultar({.campos = QLatin1String(b.cliente),
                                           .tabela = QLatin1String(b.tabela),
                                           .sigla = QLatin1String(b.sigla),
                                           .juncoes = QLatin1String(b.juncao),
                                           .condicao = QStringLiteral("tblOri.Codigo=?"),
                                           .valores = {codigo}});
    return r.recordCount() > 0 ? r.field(0).toInt() : 0;
}

qint32 clienteDe(Origem origem, const QString& codigo) {
    bool ok = false;
    // The whole text must be a number within range: " 15 " gives 15, while "", "15a" and a number
    // too large for an int give 0. A negative number parses but is turned into 0 by the other
    // overload.
    const qint32 n = codigo.trimmed().toInt(&ok);
    return ok ? clienteDe(origem, n) : 0;
}

qint32 clienteDaChave(const QString& chave) {
    const QString k = chave.trimmed();
    // A blank key has to stop here, because the query would otherwise match any invoice stored
    // without one and return an unrelated client.
    if (k.isEmpty())
        return 0;
    const Registros r = Dados().Consultar({.campos = QStringLiteral("CodCliente"),
                                           .tabela = QStringLiteral("Cad_Notas"),
                                           .condicao = QStringLiteral("ltrim(rtrim(Chave))=?"),
                                           .valores = {k}});
    return r.recordCount() > 0 ? r.field(0).toInt() : 0;
}

// The comparison ignores outer spaces but is exact in case and accents, so "administração" is not
// accepted. "Vendedor" is left out on purpose of the rule: abrir admits that level separately,
// with a test on the client's seller.
bool veTodosOsClientes(const QString& nivel) {
    // The managers' agenda, dispatch and finance lists, and customer service's
    // tickets show every client.
    static const QStringList todos = {QStringLiteral("Administração"), QStringLiteral("Coordenação"),
                                      QStringLiteral("Expedição"), QStringLiteral("Financeiro"),
                                      QStringLiteral("SAC")};
    return todos.contains(nivel.trimmed());
}

namespace {

// A sum over no rows is null in SQL, which becomes zero here.
double numero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

QDate dataDe(const QVariant& v) {
    if (v.isNull())
        return {};
    // A value that gives a valid date-time is used directly and loses its time of day. Otherwise
    // its text is read in the Iso form, and text that cannot be read ends as an invalid date.
    if (v.canConvert<QDateTime>() && v.toDateTime().isValid())
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    return datas::ler(t, datas::Forma::Iso).value_or(QDate());
}

} // namespace

// Returns either a refusal text in recusa or a filled cabecalho. The level is tested before any
// query, and the seller's test comes right after the client is read, so a refused user costs no
// totals. The hoje parameter fixes the purchase window: for 10 May 2024 it runs from 11 May 2023
// up to, but not including, 11 May 2024, which counts invoices issued at any hour of the last day.
Abertura abrir(qint32 cliente, const QString& nivel, qint32 codigoVendedor, const QDate& hoje) {
    Abertura a;
    const QString n = nivel.trimmed();
    if (n != QLatin1String("Vendedor") && !veTodosOsClientes(n)) {
        a.recusa = QStringLiteral("Seu nível de acesso não permite abrir a Ficha do Cliente!");
        return a;
    }
    const Registros rs = Dados().Consultar(
        {.campos = QStringLiteral("Codigo, Cliente_Nome, NomeFantasia, CNPJ, Cliente_DDD, Cliente_Telefone, "
                                  "Cliente_Email, Cliente_Cidade, Cliente_Estado, Cliente_Vendedor, "
                                  "Codigo_Vendedor, Cliente_LimiteCredito, Cliente_Situacao"),
         .tabela = QStringLiteral("Cad_Clientes"),
         .condicao = QStringLiteral("Codigo=?"),
         .valores = {cliente}});
    if (rs.recordCount() <= 0) {
        a.recusa = QStringLiteral("Cliente não encontrado!");
        return a;
    }
    auto campo = [&rs](const char* nome) { return rs.field(QLatin1String(nome)).toString().trimmed(); };
    Cabecalho c;
    c.codigo = cliente;
    c.razaoSocial = campo("Cliente_Nome");
    c.nomeFantasia = campo("NomeFantasia");
    c.cnpj = campo("CNPJ");
    const QString ddd = campo("Cliente_DDD"), fone = campo("Cliente_Telefone");
    // The brackets appear only when there is an area code, so a client without one does not get
    // "() " before the number.
    c.telefone = ddd.isEmpty() ? fone : QStringLiteral("(") + ddd + QStringLiteral(") ") + fone;
    c.email = campo("Cliente_Email");
    c.cidade = campo("Cliente_Cidade");
    c.estado = campo("Cliente_Estado");
    c.vendedor = campo("Cliente_Vendedor");
    c.codigoVendedor = rs.field(QStringLiteral("Codigo_Vendedor")).toInt();
    c.limiteCredito = numero(rs.field(QStringLiteral("Cliente_LimiteCredito")));
    c.situacao = campo("Cliente_Situacao");
    // This test has to wait for the client's row, which holds the seller's code. The check for a
    // positive codigoVendedor matters because an empty Codigo_Vendedor reads as 0: a user with no
    // seller code would otherwise match every client with no seller.
    if (n == QLatin1String("Vendedor") && (codigoVendedor <= 0 || c.codigoVendedor != codigoVendedor)) {
        a.recusa =
            QStringLiteral("Este cliente não é da sua carteira: a Ficha do Cliente não pode ser aberta!");
        return a;
    }

    // Twelve months up to today, today included.
    if (const Registros r = Dados().Consultar(
            {.campos = QStringLiteral("sum(ValorTotal) as Total"),
             .tabela = QStringLiteral("Cad_Notas"),
             .condicao = QStringLiteral("CodCliente=? and DataEmissao>=? and DataEmissao<?"),
             .valores = {cliente, hoje.addMonths(-12).addDays(1), hoje.addDays(1)}});
        r.recordCount() > 0)
        c.comprado12Meses = numero(r.field(0));
    // An aggregate returns a row even when there are no invoices; its null then leaves
    // ultimaCompra as an invalid date.
    if (const Registros r = Dados().Consultar({.campos = QStringLiteral("max(DataEmissao) as Ultima"),
                                               .tabela = QStringLiteral("Cad_Notas"),
                                               .condicao = QStringLiteral("CodCliente=?"),
                                               .valores = {cliente}});
        r.recordCount() > 0)
        c.ultimaCompra = dataDe(r.field(0));
    // Counts the quotes whose Mov_Agenda row is live and not 'F', so "Com o Supervisor" and
    // "Respondido" count as open as well as "Aberto". The inner join leaves out quotes without
    // such a row, although the Orçamentos tab lists them.
    if (const Registros r = Dados().Consultar(
            {.campos = QStringLiteral("count(tblOrc.Codigo) as Qtde, sum(tblOrc.Valor_Orcamento) as Valor"),
             .tabela = QStringLiteral("Cad_Orcamentos tblOrc"),
             .sigla = QStringLiteral("tblOrc"),
             .juncoes = QStringLiteral("inner join Mov_Agenda tblAge on (tblAge.Codigo=tblOrc.Codigo and "
                                       "tblAge.Tipo='O' and tblAge.Ativo='S')"),
             .condicao = QStringLiteral("tblOrc.Codigo_Cliente=? and tblAge.Status<>'F'"),
             .valores = {cliente}});
        r.recordCount() > 0) {
        c.orcamentosAbertos = r.field(0).toInt();
        c.valorOrcamentosAbertos = numero(r.field(1));
    }
    if (const Registros r = Dados().Consultar({.campos = QStringLiteral("count(Codigo) as Qtde"),
                                               .tabela = QStringLiteral("Mov_SAC"),
                                               .condicao = QStringLiteral("CodigoCliente=? and Situacao='A'"),
                                               .valores = {cliente}});
        r.recordCount() > 0)
        c.chamadosAbertos = r.field(0).toInt();
    // The header is handed over only at this point; every refusal above returns with cabecalho
    // untouched.
    a.cabecalho = c;
    return a;
}

} // namespace tarvio::ficha
