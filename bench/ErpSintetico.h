#pragma once

#include <QString>

/// A large synthetic ERP for measuring the import: the system's schema, the ERP's
/// tables and views, and rows written straight into the SQLite file with prepared
/// statements in one transaction.
namespace tarvio::bench::erp_sintetico {

struct Tamanho {
    int clientes = 20000;
    int orcamentos = 200000;
    int itens = 1000000;  // quotation items, spread over the quotations
    int pedidos = 100000; // orders, each with its invoice
    int itensPorPedido = 2;
    int produtos = 5000;
    int vendedores = 50;
    int transportadoras = 30;

    Tamanho escalado(double fator) const;
};

/// Creates the database at `caminho` (which must not exist). Throws std::runtime_error.
void Gerar(const QString& caminho, const Tamanho& t);

} // namespace tarvio::bench::erp_sintetico
