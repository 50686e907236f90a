#pragma once

#include "core/BaseSchema.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tarvio::db {
class Connection;
}

namespace tarvio::demo {

/// The ERP's side of a database: its own tables (erp_…) and the ten views through
/// which the import reads them. Each view delivers exactly the columns of its copy,
/// in the copy's order, as the copy stands at a schema version.
namespace erp {

struct Visao {
    QString visao; // the ERP view ("Cad_cli")
    QString copia; // the system's copy it fills ("Cad_Clientes")
};
/// The ten views with their copies, in the import's order of the copies.
QVector<Visao> Visoes();

QStringList ComandosTabelas();
void CriarTabelas(tarvio::db::Connection& conn);

QStringList ComandosVisoes(int versao = tarvio::schema::kVersaoAtual);
void CriarVisoes(tarvio::db::Connection& conn, int versao = tarvio::schema::kVersaoAtual);

/// The columns a view delivers: those of its copy at that version, less the three
/// columns the system itself keeps at the end of the quotation items.
QStringList ColunasDaVisao(const QString& visao, int versao = tarvio::schema::kVersaoAtual);

} // namespace erp

/// The demo's business: what the ERP holds and how each quotation and order has
/// gone. Generated from a fixed seed with dates counted back from a given day.
struct DemoVendedor {
    int codigo;
    QString nome, regiao, login;
};

struct DemoCliente {
    int codigo;
    QString razao, fantasia, cnpj, situacao;
    double limite;
    QString email, endereco, numero, cidade, uf, ddd, fone;
    int vendedor;
};

struct DemoProduto {
    int codigo;
    QString referencia, descricao;
    double preco, aliquotaIpi;
};

struct DemoTransportadora {
    int codigo;
    QString nome, cnpj, email, ddd, fone, contato;
};

struct DemoItem {
    int produto;
    double qtde, unitario, ipi, desconto = 0;
};

/// How the follow-up of a quotation stands.
enum class Desfecho {
    Aberto,          // "A", never called yet
    Estoque,         // "A", waiting for stock with new follow-up dates
    LicitacaoAberta, // "A", a tender with return dates
    Supervisor,      // "S", price negotiation waiting for the supervisor
    Respondido,      // "R", answered by the supervisor
    Sucesso,         // "F", became an order
    Fracasso,        // "F", lost
    Levantamento,    // "F", price survey
    Licitacao,       // "F", a tender without return dates
};

struct DemoOrcamento {
    int codigo;
    int cliente;
    int vendedor;
    QDate data;
    QVector<DemoItem> itens;
    double valor = 0;
    Desfecho desfecho = Desfecho::Aberto;
    bool pendente = false; // in the ERP only: the next import brings it in
    int pedido = 0;        // the order it became (Sucesso)
};

/// An order and its invoice: the invoice carries the order's number, so the number
/// typed on a manifest finds the order, its packages, its quotations and its invoice.
struct DemoPedido {
    enum class Estado { Entregue, Expedido, EmSeparacao };
    int codigo;
    int cliente;
    int vendedor;
    int orcamento = 0;
    QDate emissao;
    QVector<DemoItem> itens;
    double total = 0;
    QString chave; // the invoice's 44-digit access key
    Estado estado = Estado::EmSeparacao;
    QDate expedicao;        // dispatched on (Entregue, Expedido)
    int transportadora = 0; // carrier that took it
    double frete = 0;       // freight paid to it
};

struct DemoEmpresa {
    QString razao, cnpj, ie, endereco, bairro, cidade, uf, cep, site, email, telefone1, telefone2, fax;
};

struct DemoErp {
    QDate hoje;
    DemoEmpresa empresa;
    QVector<DemoVendedor> vendedores;
    QVector<DemoCliente> clientes;
    QVector<DemoProduto> produtos;
    QVector<DemoTransportadora> transportadoras;
    QVector<DemoOrcamento> orcamentos;
    QVector<DemoPedido> pedidos;

    const DemoCliente& cliente(int codigo) const;
    const DemoProduto& produto(int codigo) const;
    const DemoTransportadora& transportadora(int codigo) const;
    const DemoPedido& pedido(int codigo) const;
};

/// The number of items of the one quotation the sample quotation document is made of.
inline constexpr int kItensDaCotacaoModelo = 12;

/// The demo's business as of `hoje`; the same day always gives the same data.
DemoErp GerarErp(const QDate& hoje);

/// Writes the ERP's rows; quotations marked pending are left for GravarPendentes.
void GravarErp(tarvio::db::Connection& conn, const DemoErp& erp);
/// Writes the pending quotations and their items into the ERP.
void GravarPendentes(tarvio::db::Connection& conn, const DemoErp& erp);

/// n working days (Monday to Friday) before d.
QDate DiasUteisAntes(const QDate& d, int n);
/// A CNPJ with its check digits, from the first twelve digits.
QString CnpjComDigitos(const QString& doze);
/// The 44-digit access key of an electronic document: state, year and month, issuer,
/// model (55 an invoice, 57 a transport document), series, number, emission type, a
/// code and the check digit.
QString ChaveAcesso(const QString& cnpjEmitente, const QDate& emissao, int modelo, int numero, int codigo);
QString ChaveNfe(const QString& cnpjEmitente, const QDate& emissao, int numero, int codigo);

} // namespace tarvio::demo
