#include "core/ErrorLog.h"
#include "core/Module1.h"

#include <QCoreApplication>

namespace {

const QString kOrigem = QStringLiteral("Module1");

// Runs one statement of a step; a failure goes to the error log and is reported
// to the caller only.
bool executar(const char* etapa, const char* statement, const QString& nota = {}) {
    try {
        Module1::gobjConexao->execute(QString::fromUtf8(statement));
        return true;
    } catch (const tarvio::db::DbError& e) {
        tarvio::error_log::write(e.description() + nota, QString::fromUtf8(etapa), kOrigem);
    } catch (const std::exception& e) {
        tarvio::error_log::write(QString::fromUtf8(e.what()) + nota, QString::fromUtf8(etapa), kOrigem);
    }
    return false;
}

} // namespace

void Module1::ExecutarImportacao(const char* etapa, std::initializer_list<const char*> statements) {
    QCoreApplication::processEvents();
    // A missing view or one whose columns changed: that statement adds nothing.
    for (const char* s : statements)
        executar(etapa, s);
}

void Module1::ExecutarRecarga(const char* etapa, const char* esvaziar, const char* preencher) {
    QCoreApplication::processEvents();
    // Emptied and refilled as one: a refill that fails leaves the previous copy, not
    // an empty table. Inside a caller's transaction the caller decides.
    const bool propria = !gobjConexao->inTransaction();
    if (propria && !gobjConexao->beginTransaction()) {
        // Held by another program past the wait: emptied alone, a refill that then
        // failed would leave the table empty.
        tarvio::error_log::write(gobjConexao->errors().join(QLatin1Char(' ')) +
                                     QStringLiteral(" (a cópia anterior foi mantida)"),
                                 QString::fromUtf8(etapa), kOrigem);
        return;
    }
    // An emptying that fails leaves the refill appending only the new codes.
    executar(etapa, esvaziar);
    if (!executar(etapa, preencher, QStringLiteral(" (a cópia anterior foi mantida)"))) {
        if (propria)
            gobjConexao->rollbackTransaction();
        return;
    }
    if (propria && !gobjConexao->commitTransaction()) {
        gobjConexao->rollbackTransaction();
        tarvio::error_log::write(
            QStringLiteral("A cópia não pôde ser gravada; a cópia anterior foi mantida."),
            QString::fromUtf8(etapa), kOrigem);
    }
}

void Module1::ImportarClientes() {
    ExecutarRecarga("ImportarClientes", "truncate table Cad_clientes",
                    "insert into Cad_clientes select * from Cad_cli where codigo not in(select codigo from "
                    "Cad_Clientes)");
}

void Module1::ImportarOrcamentos() {
    ExecutarImportacao(
        "ImportarOrcamentos",
        {"insert into Cad_Orcamentos select * from Cad_Orc where codigo not in(select codigo from "
         "Cad_Orcamentos)",
         // Only a quotation's own follow-up row counts: an agenda note may carry the
         // same code.
         "insert into Mov_Agenda (Codigo, Tipo, Status, Ativo, Data_Agendada1) select Codigo, "
         "'O','A','S',Data_Orcamento from Cad_Orcamentos where codigo not in(select codigo from "
         "Mov_Agenda where Tipo='O')"});
}

void Module1::ImportarOrcamentoItens() {
    ExecutarImportacao(
        "ImportarOrcamentoItens",
        // An item is new when its pair (quotation, product) is not in the copy yet. The
        // pair itself is compared, not its two codes written one after the other, which
        // spell (20000, 1234) and (200001, 234) alike; the copy's index on the pair
        // serves the look-up. An item without either code never matches, as before.
        {"insert into Cad_OrcamentoItens select *,null,null,null from Cad_OrcItens tblNovo where "
         "tblNovo.codigo is not null and tblNovo.Codigo_Produto is not null and not exists(select 1 "
         "from Cad_OrcamentoItens tblCop where tblCop.codigo=tblNovo.codigo and "
         "tblCop.Codigo_Produto=tblNovo.Codigo_Produto)"});
}

void Module1::ImportarPedidos() {
    ExecutarImportacao(
        "ImportarPedidos",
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
        "ImportarPedidoItens",
        {"insert into Cad_PedidoItens select * from Cad_PedItens where codigo not in(select codigo "
         "from Cad_PedidoItens)"});
}

void Module1::ImportarProdutos() {
    ExecutarRecarga("ImportarProdutos", "truncate table Cad_Produtos",
                    "insert into Cad_Produtos select * from Cad_Prod where codigo not in(select codigo from "
                    "Cad_Produtos)");
}

void Module1::ImportarTransportadoras() {
    ExecutarRecarga("ImportarTransportadoras", "truncate table Cad_Transportadoras",
                    "insert into Cad_Transportadoras select * from Cad_TRansp");
}

void Module1::ImportarVendedores() {
    ExecutarImportacao(
        "ImportarVendedores",
        {"insert into Cad_Vendedores select * from Cad_Ven where codigo not in(select codigo from "
         "Cad_Vendedores)"});
}

void Module1::ImportarNotaItens() {
    ExecutarImportacao(
        "ImportarNotaItens",
        {"insert into Cad_NotaItens select * from Cad_NotItens where codigo not in(select codigo from "
         "Cad_NotaItens)"});
}

void Module1::ImportarNotas() {
    ExecutarImportacao("ImportarNotas", {"insert into Cad_Notas select * from Cad_Not where codigo not "
                                         "in(select codigo from Cad_Notas)"});
}

void Module1::ImportarTudo() {
    Module1::ImportarClientes();
    Module1::ImportarOrcamentos();
    Module1::ImportarOrcamentoItens();
    Module1::ImportarPedidos();
    Module1::ImportarPedidoItens();
    Module1::ImportarProdutos();
    Module1::ImportarTransportadoras();
    Module1::ImportarVendedores();
    Module1::ImportarNotaItens();
    Module1::ImportarNotas();
}
