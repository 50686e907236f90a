#pragma once

#include "core/clsDados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/// The whole story of one client: who may see it, the figures of its header and
/// the statements of its tabs, with no widget in sight. Every statement binds the
/// client's code; a screen hands a Listagem to its grid loader as it stands.
namespace tarvio::ficha {

/// A grid's statement in the fragments the grid loader takes; the loader puts
/// `sigla`.Codigo in front (the hidden key column) and adds the live-row rule.
enum class Aba { Orcamentos, Pedidos, Notas, Chamados, Prospeccoes, Agenda, Fretes, LinhaDoTempo };

/// The tabs in the order the screen shows them, with their captions.
struct DescricaoDaAba {
    Aba aba;
    const char* titulo;
    const char* nomeDaGrade;
};
const QList<DescricaoDaAba>& abas();

Listagem consulta(Aba aba, qint32 cliente);
/// The items of one of the client's invoices; the steps of one of its tickets.
Listagem itensDaNota(qint32 nota);
Listagem passosDoChamado(qint32 chamado);

/// Runs a Listagem: each row as text, the key column first. Empty on failure.
QList<QStringList> linhas(const Listagem& c);

/// What the key of a list's row stands for, when the list carries a client: a
/// quotation, an agenda note, a prospecting contact, a ticket, an invoice, an order,
/// a freight quote (through its order), a manifest line (through its invoice), a
/// transport document's invoice key (through the invoice of that key).
enum class Origem {
    Orcamento,
    Agenda,
    Prospeccao,
    Chamado,
    Nota,
    Pedido,
    Frete,
    Romaneio,
    ChaveDeConhecimento
};
/// The client of that record; 0 when none (or no such live record).
qint32 clienteDe(Origem origem, qint32 codigo);
/// The same from a code as a list shows it; 0 when it is no code.
qint32 clienteDe(Origem origem, const QString& codigo);
/// The client of the live invoice with this access key; 0 when none.
qint32 clienteDaChave(const QString& chave);

/// The levels whose screens show every client; a salesperson sees their own.
bool veTodosOsClientes(const QString& nivel);

struct Cabecalho {
    qint32 codigo = 0;
    QString razaoSocial, nomeFantasia, cnpj, telefone, email, cidade, estado, vendedor, situacao;
    qint32 codigoVendedor = 0;
    double limiteCredito = 0;
    // The figures, worked out on `hoje`.
    double comprado12Meses = 0; // invoices issued in the twelve months up to today
    QDate ultimaCompra;         // invalid: never bought
    int orcamentosAbertos = 0;  // follow-up not finished
    double valorOrcamentosAbertos = 0;
    int chamadosAbertos = 0;
};

struct Abertura {
    std::optional<Cabecalho> cabecalho;
    QString recusa; // the message shown instead of the file; empty when opened
};

/// The header of a client's file for the user of this level and seller code, or
/// why it is refused.
Abertura abrir(qint32 cliente, const QString& nivel, qint32 codigoVendedor, const QDate& hoje);

} // namespace tarvio::ficha
