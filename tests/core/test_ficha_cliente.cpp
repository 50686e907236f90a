/*
 * Checks the client file: who may open it, the figures in its header, the rows of each tab and the
 * merged timeline, and how a record in another list leads back to its client. The fixture fills
 * one database with the stories of two clients, and the tests compare whole results against it, so
 * a stray or missing row fails them. ficha::abrir gives either a header or a reason for refusal,
 * while ficha::consulta and its siblings give a query with its bound values, which ficha::linhas
 * runs. Many expected codes come from the order of the inserts, so new rows belong after the
 * existing ones.
 */
#include "core/BaseSchema.h"
#include "core/FichaCliente.h"
#include "core/Module1.h"
#include "core/db/Connection.h"
#include "support/TestSupport.h"

#include <QDate>

namespace ficha = tarvio::ficha;
using ficha::Aba;

namespace {

// Twelve months back from this day the window opens on 16 June 2025; the 15th is already outside.
// The invoice dates in the fixture sit on either side of that line.
const QDate kHoje(2026, 6, 15);
constexpr qint32 kCliente = 10; // salesperson 1's
constexpr qint32 kOutro = 20;   // salesperson 2's

// Client 10's story spread over every table the file reads, with dead rows and the
// other client's rows beside it that must never show.
class FichaClienteTest : public tarvio::test::TempProgramTest {
protected:
    // The schema needs the open connection, and the inserts need the schema. Where an insert
    // leaves out Codigo, the row's code is its place in insertion order, and later inserts and
    // tests refer to it by that number.
    void SetUp() override {
        TempProgramTest::SetUp();
        Module1::gobjConexao->openSqliteFile(rootDir() + "/mdb/dados.mdb", true);
        tarvio::schema::Criar(*Module1::gobjConexao);
        // The clock stands on the same day that the tests hand to ficha::abrir, so the two can't
        // disagree about today.
        tarvio::test::fixarRelogio(QDateTime(kHoje, QTime(9, 0)));
        ex("insert into Cad_Vendedores(Codigo, Nome, Ativo) values(1, 'ANA', 'S'), (2, 'BRUNO', 'S')");
        ex("insert into Cad_Clientes(Codigo, Cliente_Nome, Cliente_Situacao, Cliente_LimiteCredito, "
           "Cliente_Email, Cliente_Cidade, Cliente_Estado, Cliente_DDD, Cliente_Telefone, Cliente_Vendedor, "
           "Codigo_Vendedor, Ativo, NomeFantasia, CNPJ) values "
           "(10, 'LABORATORIO ALFA LTDA', 'A', 50000, 'compras@alfa.com.br', 'CAMPINAS', 'SP', '19', "
           "'3333-4444', 'ANA', 1, 'S', 'ALFA', '12.345.678/0001-90'), "
           "(20, 'HOSPITAL BETA', 'A', 0, '', 'SANTOS', 'SP', '13', '1111-2222', 'BRUNO', 2, 'S', '', '')");
        // Invoices: 102 is inside the twelve months by one day, 103 on the day outside.
        const QVariantList notas[] = {{101, 10, 501, QDate(2026, 6, 10), 1000.0, "K101", "S"},
                                      {102, 10, 502, QDate(2025, 6, 16), 500.0, "", "S"},
                                      {103, 10, 503, QDate(2025, 6, 15), 300.0, "", "S"},
                                      {104, 10, 504, QDate(2026, 6, 1), 9999.0, "", "N"},
                                      {201, 20, 601, QDate(2026, 6, 12), 777.0, "", "S"}};
        // The values follow the column order of the insert. The dead invoice 104 has a large
        // value, 9999, so that counting it by mistake would be plain in the total.
        for (const QVariantList& n : notas)
            ex("insert into Cad_Notas(Codigo, CodCliente, CodPedido, DataEmissao, ValorTotal, Chave, Ativo) "
               "values(?, ?, ?, ?, ?, ?, ?)",
               n);
        ex("insert into Cad_Produtos(Codigo, Descricao, Ativo) values(1, 'CENTRIFUGA', 'S'), (2, 'PIPETA', "
           "'S')");
        // The third item belongs to invoice 101 but is dead, and the fourth belongs to the other
        // client's invoice; neither may appear in the items of 101.
        ex("insert into Cad_NotaItens(Codigo, CodProduto, Referencia, Qtde, VlrUnitario, VlrDesconto, "
           "Subtotal, Ativo) values(101, 1, 'CF-10', 1, 900, 0, 900, 'S'), (101, 2, 'PP-2', 2, 50, 0, 100, "
           "'S'), "
           "(101, 2, 'PP-X', 9, 1, 0, 9, 'N'), (201, 2, 'PP-2', 1, 50, 0, 50, 'S')");
        // Order 502 has no carrier, so its text in the timeline is empty. Invoice 103 names an
        // order 503 that does not exist here, and must be listed all the same.
        ex("insert into Cad_Pedidos(Codigo, Nro_Nota, Data_Emissao, Cliente_Codigo, Valor_total, "
           "Transportadora, "
           "Ativo) values(501, 101, ?, 10, 1000, 'TRANSLOG', 'S'), (502, 102, ?, 10, 500, '', 'S'), "
           "(601, 201, ?, 20, 777, '', 'S')",
           {QDate(2026, 6, 9), QDate(2025, 6, 14), QDate(2026, 6, 11)});
        // Only order 501 has a row here. Order 502 therefore shows a blank where 501 shows "Sim",
        // and must not drop out of the list for lack of one.
        ex("insert into Mov_Pedidos(Codigo, Concluido, Codigo_Vendedor, Ativo) values(501, 'S', 1, 'S')");
        // Gets code 1, which the lost quotation below stores in NomeConcorrente; despite the
        // column's name it holds the code, and the tab looks up the name.
        ex("insert into Cad_Concorrentes(Nome, Telefone, Ativo) values('RIVAL EQUIPAMENTOS', '', 'S')");
        // Quotations: 1 open, 2 lost to the competitor, 3 with the supervisor on the
        // day of invoice 101 (the quotation goes first among events of one day).
        ex("insert into Cad_Orcamentos(Codigo, Codigo_Cliente, Data_Orcamento, Valor_Orcamento, "
           "Codigo_Vendedor, "
           "Ativo) values(1, 10, ?, 2000, 1, 'S'), (2, 10, ?, 3000, 1, 'S'), (3, 10, ?, 500, 1, 'S'), "
           "(4, 20, ?, 100, 2, 'S')",
           {QDate(2026, 5, 20), QDate(2026, 4, 1), QDate(2026, 6, 10), QDate(2026, 6, 1)});
        // The short codes are shown as words: status A, F and S read Aberto, Finalizado and Com o
        // Supervisor, FRA reads Fracassou, NEV Negociar Valores and PRE Preço. A and S count as
        // open quotations, F does not.
        ex("insert into Mov_Agenda(Codigo, Tipo, Status, Situacao, Motivo, NomeConcorrente, Ativo) values "
           "(1, 'O', 'A', '', '', '0', 'S'), (2, 'O', 'F', 'FRA', 'PRE', '1', 'S'), "
           "(3, 'O', 'S', 'NEV', '', '0', 'S'), (4, 'O', 'A', '', '', '0', 'S'), (1, 'A', 'F', '', '', '', "
           "'S')");
        // Agenda note 1 shares its code with quotation 1; Tipo tells them apart.
        ex("insert into Cad_Agenda(CodVendedor, CodCliente, Data, Obs, Ativo) values(1, 10, ?, 'Ligar sobre "
           "o "
           "contrato', 'S'), (2, 20, ?, 'outro', 'S')",
           {QDate(2026, 6, 11), QDate(2026, 6, 11)});
        ex("insert into Cad_Motivo(Descricao, Status) values('Pesquisa', 'S')");
        // Two visits that differ in the scheduled day and in Ativo. The second is dead and must
        // show neither in the tab nor in the timeline.
        ex("insert into Mov_Prospeccao(CodigoVendedor, Motivo, DataHora, Tipo, CodCliente, Status, "
           "Data_Agendada1, Ativo) values(1, 1, ?, 1, 10, 'A', ?, 'S'), (1, 1, ?, 1, 10, 'A', ?, 'N')",
           {QDate(2026, 6, 1), QDate(2026, 6, 12), QDate(2026, 6, 1), QDate(2026, 6, 13)});
        // Tickets: dates as day/month/year text; 30/12/2025 is older than 05/06/2026.
        ex("insert into Cad_Login(Login, Senha, CodigoNivel, CodigoVendedor, Ativo) values('SAC1', '', 6, 0, "
           "'S')");
        // These get the codes 1, 2 and 3, which the ticket steps below refer to.
        ex("insert into Cad_StatusSAC(StatusSAC, Ativo) values('ABERTO', 'S'), ('EM ANÁLISE', 'S'), "
           "('RESOLVIDO', 'S')");
        // Compared as plain text, "30/12/2025" would sort after "05/06/2026", so the newest-first
        // order only comes out right if year and month are compared before the day.
        ex("insert into Mov_SAC(CodigoNota, CodigoCliente, Situacao, CodigoLoginAbertura, Data, hora, Ativo) "
           "values(101, 10, 'A', 1, '05/06/2026', '09:00:00', 'S'), (102, 10, 'F', 1, '30/12/2025', "
           "'10:00:00', 'S'), (201, 20, 'A', 1, '12/06/2026', '10:00:00', 'S')");
        // A ticket's list row shows the status of its latest step: ticket 1 has ABERTO on 5 June
        // and EM ANÁLISE on 12 June, so it reads EM ANÁLISE.
        ex("insert into Mov_SACItens(CodigoSAC, Referencia, CodigoStatusSAC, Descricao, CodigoResponsavel, "
           "Data, "
           "hora, Ativo) values(1, 'CF-10', 1, 'Não liga', 1, '05/06/2026', '09:00:00', 'S'), "
           "(1, 'CF-10', 2, 'Técnico enviado', 1, '12/06/2026', '08:00:00', 'S'), "
           "(2, 'PP-2', 3, 'Trocada', 1, '30/12/2025', '10:00:00', 'S')");
        // Freight of invoice 101: a quote, a manifest line, a transport document; of
        // invoice 102 a quote made on its order alone.
        ex("insert into Cad_Transportadoras(Codigo, Nome, Ativo) values(7, 'TRANSLOG', 'S')");
        // The third quote has an empty invoice number and can reach invoice 102 only through order
        // 502. The second belongs to the other client.
        ex("insert into Mov_Frete(Codigo_Pedido, Num_Nota, Codigo_TRansportadora, Num_Cotacao, "
           "Prazo_Entrega, "
           "Valor_Frete, Ativo) values(501, '101', 7, 'C-55', ?, 150, 'S'), (601, '201', 7, 'C-99', ?, 80, "
           "'S'), (502, '', 7, 'C-56', ?, 90, 'S')",
           {QDate(2026, 6, 20), QDate(2026, 6, 20), QDate(2025, 6, 20)});
        ex("insert into Mov_RomaneioEmbarque(CodigoTransportadora, NumNota, chave, status, ativo) values(7, "
           "101, "
           "'K101', 'A', 'S')");
        // The key K101 ties the transport document to invoice 101. The freight value and expected
        // date are in the next insert, found by the same file name, type and document number.
        ex("insert into Mov_NotaEntradaChaves(Arquivo, Tipo, Numero_Conhecimento, chave, Situacao, Ativo) "
           "values('a.xml', 'C', '9001', 'K101', 'A', 'S')");
        ex("insert into Mov_NotaEntrada(Arquivo, Tipo, Numero_Conhecimento, Valor_Frete, "
           "Nome_Transportadora, "
           "Data_Prevista, Situacao, Ativo) values('a.xml', 'C', '9001', 148.5, 'TRANSLOG', ?, 'A', 'S')",
           {QDate(2026, 6, 19)});
    }
    // The values in params fill the question marks of the SQL in order.
    static void ex(const QString& sql, const QVariantList& params = {}) {
        Module1::gobjConexao->execute(sql, params);
    }
    // The rows of a tab, without the key column, as one text per row.
    static QStringList aba(const tarvio::Listagem& c) {
        // Runs the query and drops the first column, a key for the program rather than the reader.
        // The row is taken by value because it is altered, and it must have at least one column
        // for removeFirst.
        QStringList out;
        for (QStringList l : ficha::linhas(c)) {
            l.removeFirst();
            out << l.join(QStringLiteral("|"));
        }
        return out;
    }
};

TEST_F(FichaClienteTest, FigurasDoCabecalho) {
    // The arguments are the client, the user's level, the user's salesperson code and today. The
    // optional header has to be tested before it is dereferenced.
    const ficha::Abertura a = ficha::abrir(kCliente, "Vendedor", 1, kHoje);
    ASSERT_TRUE(a.cabecalho) << a.recusa.toStdString();
    const ficha::Cabecalho& c = *a.cabecalho;
    EXPECT_EQ(c.razaoSocial, "LABORATORIO ALFA LTDA");
    EXPECT_EQ(c.nomeFantasia, "ALFA");
    EXPECT_EQ(c.cnpj, "12.345.678/0001-90");
    EXPECT_EQ(c.telefone, "(19) 3333-4444");
    EXPECT_EQ(c.cidade + "/" + c.estado, "CAMPINAS/SP");
    EXPECT_EQ(c.vendedor, "ANA");
    EXPECT_DOUBLE_EQ(c.limiteCredito, 50000);
    // 101 and 102 (one day inside); not 103 (a day outside), nor the dead 104.
    EXPECT_DOUBLE_EQ(c.comprado12Meses, 1500);
    EXPECT_EQ(c.ultimaCompra, QDate(2026, 6, 10));
    // Quotations 1 and 3: the finished 2 and the other client's 4 do not count.
    EXPECT_EQ(c.orcamentosAbertos, 2);
    // 2000 from quotation 1 and 500 from quotation 3; the latter is with the supervisor and still
    // counts as open.
    EXPECT_DOUBLE_EQ(c.valorOrcamentosAbertos, 2500);
    // Ticket 1 has situation A; ticket 2 is closed with F, and ticket 3 is the other client's.
    EXPECT_EQ(c.chamadosAbertos, 1);

    // A client with no story has zero figures and no last purchase.
    ex("insert into Cad_Clientes(Codigo, Cliente_Nome, Codigo_Vendedor, Ativo) values(30, 'NOVO', 1, 'S')");
    // A client without invoices, quotations or tickets must still open: the sums come back as
    // zero, not as a failed read, and the date is invalid rather than some default day.
    const ficha::Abertura novo = ficha::abrir(30, "Vendedor", 1, kHoje);
    ASSERT_TRUE(novo.cabecalho);
    EXPECT_DOUBLE_EQ(novo.cabecalho->comprado12Meses, 0);
    EXPECT_FALSE(novo.cabecalho->ultimaCompra.isValid());
    EXPECT_EQ(novo.cabecalho->orcamentosAbertos, 0);
    EXPECT_EQ(novo.cabecalho->chamadosAbertos, 0);
}

// The other client's rows and the dead ones are left out in each tab by comparing complete lists.
// Within one invoice the freight rows keep the order quote, manifest line, transport document. A
// column with nothing to show is an empty text, so the number of separators stays the same.
TEST_F(FichaClienteTest, CadaAbaMostraSoOClienteEmOrdemDoMaisNovo) {
    const struct {
        Aba aba;
        QStringList esperadas;
    } casos[] = {
        {Aba::Orcamentos,
         {"3|10/06/2026|500|Com o Supervisor|Negociar Valores||", "1|20/05/2026|2000|Aberto|||",
          "2|01/04/2026|3000|Finalizado|Fracassou|Preço|RIVAL EQUIPAMENTOS"}},
        {Aba::Pedidos, {"501|09/06/2026|101|1000|TRANSLOG|Sim", "502|14/06/2025|102|500||"}},
        {Aba::Notas, {"101|10/06/2026|501|1000|K101", "102|16/06/2025|502|500|", "103|15/06/2025|503|300|"}},
        {Aba::Chamados,
         {"1|101|05/06/2026|09:00:00|Aberto|EM ANÁLISE|SAC1",
          "2|102|30/12/2025|10:00:00|Fechado|RESOLVIDO|SAC1"}},
        {Aba::Prospeccoes, {"1|01/06/2026|12/06/2026|Pesquisa|Aberto|ANA||"}},
        {Aba::Agenda, {"11/06/2026|Finalizado|ANA|Ligar sobre o contrato"}},
        {Aba::Fretes,
         {"101|10/06/2026|Cotação|TRANSLOG|C-55|150|20/06/2026", "101|10/06/2026|Romaneio|TRANSLOG|||",
          "101|10/06/2026|Conhecimento|TRANSLOG|9001|148.5|19/06/2026",
          // Quoted on its order before the invoice had a number.
          "102|16/06/2025|Cotação|TRANSLOG|C-56|90|20/06/2025"}},
    };
    // The tab's number is printed on a failure, since the cases carry no name.
    for (const auto& c : casos)
        EXPECT_EQ(aba(ficha::consulta(c.aba, kCliente)), c.esperadas) << int(c.aba);
}

// Items leave out the dead row of invoice 101. Steps run from oldest to newest, the reverse of the
// tabs, so the ticket of 5 June comes before its follow-up of 12 June.
TEST_F(FichaClienteTest, ItensDaNotaEPassosDoChamado) {
    EXPECT_EQ(aba(ficha::itensDaNota(101)),
              (QStringList{"CF-10|CENTRIFUGA|1|900|0|900", "PP-2|PIPETA|2|50|0|100"}));
    // The steps in the order they happened.
    EXPECT_EQ(aba(ficha::passosDoChamado(1)),
              (QStringList{"05/06/2026|09:00:00|ABERTO|SAC1|CF-10|Não liga",
                           "12/06/2026|08:00:00|EM ANÁLISE|SAC1|CF-10|Técnico enviado"}));
}

TEST_F(FichaClienteTest, LinhaDoTempoJuntaAsAbasPorDataEntreMesesEAnos) {
    // The twelve rows are one visit, one agenda note, three quotations, three invoices, two orders
    // and two tickets; freight is not part of the timeline. On 10 June quotation 3 stands before
    // invoice 101. The twelve-month limit of the header does not apply here, so order 502 of 14
    // June 2025 still closes the list.
    const QStringList esperadas = {
        "12/06/2026|Prospecção|1|Pesquisa - Aberto",
        "11/06/2026|Agenda|1|Ligar sobre o contrato",
        "10/06/2026|Orçamento|3|Com o Supervisor",
        "10/06/2026|Nota Fiscal|101|Pedido 501",
        "09/06/2026|Pedido|501|TRANSLOG",
        "05/06/2026|Chamado|1|Nota 101 - Aberto",
        "20/05/2026|Orçamento|1|Aberto",
        "01/04/2026|Orçamento|2|Finalizado",
        "30/12/2025|Chamado|2|Nota 102 - Fechado",
        "16/06/2025|Nota Fiscal|102|Pedido 502",
        "15/06/2025|Nota Fiscal|103|Pedido 503",
        "14/06/2025|Pedido|502|",
    };
    EXPECT_EQ(aba(ficha::consulta(Aba::LinhaDoTempo, kCliente)), esperadas);
}

TEST_F(FichaClienteTest, QuemVeAFichaDeQuem) {
    // A salesperson opens only clients with the same salesperson code, and code 0 opens none of
    // these. The other named levels see both clients whatever their code. An empty level is
    // refused even where the code matches, so an unknown user is not treated as a salesperson.
    const struct {
        const char* nivel;
        qint32 vendedor;
        qint32 cliente;
        bool abre;
    } casos[] = {
        {"Vendedor", 1, kCliente, true},  {"Vendedor", 1, kOutro, false},
        {"Vendedor", 2, kOutro, true},    {"Vendedor", 0, kCliente, false},
        {"Coordenação", 0, kOutro, true}, {"Administração", 0, kOutro, true},
        {"SAC", 0, kCliente, true},       {"SAC", 0, kOutro, true},
        {"Expedição", 0, kOutro, true},   {"", 1, kCliente, false},
    };
    for (const auto& c : casos) {
        const ficha::Abertura a = ficha::abrir(c.cliente, QString::fromUtf8(c.nivel), c.vendedor, kHoje);
        // The header and the refusal exclude each other: the next check demands an empty reason
        // exactly when the file opens.
        EXPECT_EQ(bool(a.cabecalho), c.abre) << c.nivel << " " << c.vendedor << " " << c.cliente;
        // A refused file says why; an opened one says nothing.
        EXPECT_EQ(a.recusa.isEmpty(), c.abre) << c.nivel;
    }
    EXPECT_EQ(ficha::abrir(kOutro, "Vendedor", 1, kHoje).recusa,
              "Este cliente não é da sua carteira: a Ficha do Cliente não pode ser aberta!");
    // The level SAC may see any of the clients above, so a refusal here can only come from the
    // client not being found.
    EXPECT_EQ(ficha::abrir(999, "SAC", 0, kHoje).recusa, "Cliente não encontrado!");
    // A removed client is not found either.
    ex("update Cad_Clientes set Ativo='N' where Codigo=20");
    EXPECT_EQ(ficha::abrir(kOutro, "Administração", 0, kHoje).recusa, "Cliente não encontrado!");
}

// The record behind a list's row gives its client; through an order or an invoice
// when the record names none itself. Dead records, and dead orders or invoices on
// the way, give none.
TEST_F(FichaClienteTest, ClienteDeCadaRegistroDeUmaLista) {
    using ficha::Origem;
    // Both ends of this pair are dead, the order itself and invoice 104, so a record that leads
    // only to them has no route to a client.
    ex("insert into Cad_Pedidos(Codigo, Nro_Nota, Cliente_Codigo, Ativo) values(503, 104, 10, 'N')");
    // These become freight rows 4 and 5, after the three of the fixture. Row 4 is live but points
    // to the dead order and invoice; row 5 is dead while its order and invoice are live. Both give
    // 0, for opposite reasons.
    ex("insert into Mov_Frete(Codigo_Pedido, Num_Nota, Codigo_TRansportadora, Ativo) values(503, '104', 7, "
       "'S'), (501, '101', 7, 'N')");
    ex("insert into Mov_RomaneioEmbarque(CodigoTransportadora, NumNota, chave, status, ativo) values(7, 201, "
       "'', 'A', 'S'), (7, 104, '', 'A', 'S')");
    // Becomes key row 2. Its document exists, but no invoice has the key, so there is no client to
    // find.
    ex("insert into Mov_NotaEntradaChaves(Arquivo, Tipo, Numero_Conhecimento, chave, Situacao, Ativo) "
       "values('a.xml', 'C', '9001', 'NENHUMA', 'A', 'S')");
    // A client of 0 means that none was found. Freight row 3 has no invoice number and gets its
    // client from order 502; ticket 3 names its client directly.
    const struct {
        Origem origem;
        qint32 codigo;
        qint32 cliente;
    } casos[] = {
        {Origem::Orcamento, 2, kCliente},
        {Origem::Orcamento, 4, kOutro},
        {Origem::Agenda, 2, kOutro},
        {Origem::Prospeccao, 1, kCliente},
        {Origem::Prospeccao, 2, 0},
        {Origem::Chamado, 3, kOutro},
        {Origem::Nota, 101, kCliente},
        {Origem::Nota, 104, 0},
        {Origem::Pedido, 601, kOutro},
        {Origem::Pedido, 503, 0},
        {Origem::Frete, 2, kOutro},
        {Origem::Frete, 3, kCliente},
        {Origem::Frete, 4, 0},
        {Origem::Frete, 5, 0},
        {Origem::Romaneio, 1, kCliente},
        {Origem::Romaneio, 2, kOutro},
        {Origem::Romaneio, 3, 0},
        {Origem::ChaveDeConhecimento, 1, kCliente},
        {Origem::ChaveDeConhecimento, 2, 0},
        {Origem::Nota, 999, 0},
        {Origem::Pedido, 0, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ficha::clienteDe(c.origem, c.codigo), c.cliente) << int(c.origem) << " " << c.codigo;
        // The text form takes the code as a list's cell shows it and must agree with the number
        // form, ignoring blanks around it.
        EXPECT_EQ(ficha::clienteDe(c.origem, QString(" %1 ").arg(c.codigo)), c.cliente) << int(c.origem);
    }
    // Text that is not a whole number gives 0. "101x" must not be read as 101, which is a live
    // invoice, and 99999999999 does not fit in 32 bits.
    for (const char* texto : {"", "abc", "101x", "99999999999"})
        EXPECT_EQ(ficha::clienteDe(Origem::Nota, QString(texto)), 0) << texto;

    // An invoice's access key as a transport document lists it, blanks around it.
    EXPECT_EQ(ficha::clienteDaChave(" K101 "), kCliente);
    // The key is compared whole and as plain data: "K10" is only the beginning of a real key, and
    // the quotes and the percent sign have no special meaning. An empty key must not match the
    // invoices stored with an empty one.
    for (const char* chave : {"", "K10", "K101' or '1'='1", "%"})
        EXPECT_EQ(ficha::clienteDaChave(chave), 0) << chave;
    // The key is still stored, but its invoice is now dead, so it no longer leads to the client.
    ex("update Cad_Notas set Ativo='N' where Codigo=101");
    EXPECT_EQ(ficha::clienteDaChave("K101"), 0);
}

TEST_F(FichaClienteTest, ValoresDigitadosNuncaMudamOComando) {
    // The code is bound: a ticket's text with quotes reads back as typed.
    ex("insert into Mov_SACItens(CodigoSAC, Referencia, CodigoStatusSAC, Descricao, CodigoResponsavel, Data, "
       "hora, Ativo) values(1, 'X', 1, 'O''Brien; drop table Cad_Notas --', 1, '13/06/2026', '08:00:00', "
       "'S')");
    // The added step is dated 13 June, after the two in the fixture, which is why it is read as
    // the last row.
    EXPECT_EQ(aba(ficha::passosDoChamado(1)).last(),
              "13/06/2026|08:00:00|ABERTO|SAC1|X|O'Brien; drop table Cad_Notas --");
    // A query that joins several sources repeats the client's placeholder, and the values are
    // bound by position. A part added to either query without its value would leave the two counts
    // different.
    for (const tarvio::Listagem& c :
         {ficha::consulta(Aba::LinhaDoTempo, kCliente), ficha::consulta(Aba::Fretes, kCliente)})
        EXPECT_EQ(c.tabela.count('?'), c.valores.size());
}

} // namespace
