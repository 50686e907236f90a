#include "core/Module1.h"

#include <QCoreApplication>

void Module1::ExecutarImportacao(std::initializer_list<const char*> statements) {
    QCoreApplication::processEvents();
    for (const char* s : statements) {
        try {
            gobjConexao->execute(QString::fromUtf8(s));
        } catch (const std::exception&) {
            // A missing view or one whose columns changed: this copy is skipped.
        }
    }
}

void Module1::ImportarClientes() {
    ExecutarImportacao(
        {"truncate table Cad_clientes",
         "insert into Cad_clientes select * from Cad_cli where codigo not in(select codigo from "
         "Cad_Clientes)"});
}

void Module1::ImportarOrcamentos() {
    ExecutarImportacao(
        {"insert into Cad_Orcamentos select * from Cad_Orc where codigo not in(select codigo from "
         "Cad_Orcamentos)",
         "insert into Mov_Agenda (Codigo, Tipo, Status, Ativo, Data_Agendada1) select Codigo, "
         "'O','A','S',Data_Orcamento from Cad_Orcamentos where codigo not in(select codigo from "
         "Mov_Agenda)"});
}

void Module1::ImportarOrcamentoItens() {
    ExecutarImportacao(
        {"insert into Cad_OrcamentoItens select *,null,null,null from Cad_OrcItens where "
         "(convert(varchar,codigo) + CONVERT(varchar,Codigo_Produto) not in(select "
         "convert(varchar,codigo) + convert(varchar,Codigo_Produto) from Cad_OrcamentoItens))"});
}

void Module1::ImportarPedidos() {
    ExecutarImportacao(
        {"insert into Cad_Pedidos select * from Cad_Ped where codigo not in(select codigo from "
         "Cad_Pedidos)",
         // The columns are named: since the upgrade added ValorFrete, a positional
         // insert of six values no longer matches the table and would add nothing.
         "insert into mov_pedidos (Codigo, Data_Prevista, Concluido, Data_Preenchimento, "
         "Codigo_Vendedor, Ativo) select Codigo, null,'N',null,replace(COdigo_Vendedor,'6,7','6'),'S' "
         "from Cad_Pedidos a where codigo not in(select Codigo from Mov_Pedidos)"});
}

void Module1::ImportarPedidoItens() {
    ExecutarImportacao(
        {"insert into Cad_PedidoItens select * from Cad_PedItens where codigo not in(select codigo "
         "from Cad_PedidoItens)"});
}

void Module1::ImportarProdutos() {
    ExecutarImportacao(
        {"truncate table Cad_Produtos",
         "insert into Cad_Produtos select * from Cad_Prod where codigo not in(select codigo from "
         "Cad_Produtos)"});
}

void Module1::ImportarTransportadoras() {
    ExecutarImportacao(
        {"truncate table Cad_Transportadoras", "insert into Cad_Transportadoras select * from Cad_TRansp"});
}

void Module1::ImportarVendedores() {
    ExecutarImportacao(
        {"insert into Cad_Vendedores select * from Cad_Ven where codigo not in(select codigo from "
         "Cad_Vendedores)"});
}

void Module1::ImportarNotaItens() {
    ExecutarImportacao(
        {"insert into Cad_NotaItens select * from Cad_NotItens where codigo not in(select codigo from "
         "Cad_NotaItens)"});
}

void Module1::ImportarNotas() {
    ExecutarImportacao({"insert into Cad_Notas select * from Cad_Not where codigo not in(select codigo from "
                        "Cad_Notas)"});
}
