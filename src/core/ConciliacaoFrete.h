#pragma once

#include "core/Moeda.h"

#include <QString>
#include <optional>

namespace tarvio::frete {

/// What the closing data of a document show: billed value B against quoted total Q.
struct Conciliacao {
    bool iguais = false;  // only "Liquidar Valor total" is left to choose
    QString legendaSaldo; // the caption of optSaldo
    QString total;        // txtTotal: the carrier's open balance, "0" when none
    QString diferenca;    // txtDiferenca: B - Q
    QString saldo;        // txtSaldo: the difference plus the open balance
    Moeda diferencaValor; // B - Q
    Moeda novoSaldo;
};

Conciliacao Conciliar(Moeda faturado, Moeda cotado, std::optional<Moeda> saldoAberto);

/// The quoted value of the key row tblChav: its invoice's manifest line, the line
/// carrier's last live quotation of that order; 0 when a link is missing.
QString ExpressaoValorCotado();

/// A CNPJ column or value reduced to its digits inside a statement.
QString DigitosSql(const QString& expressao);

/// The registered carrier with that CNPJ (compared as digits); 0 when none.
qint32 TransportadoraDoCnpj(const QString& cnpj);
/// Sum of the carrier's open balance rows; nothing when it has none.
std::optional<Moeda> SaldoEmAberto(qint32 transportadora);

enum class Fechamento { Liquidar, Cotacao, Saldo, Cancelar };

struct DocumentoConciliado {
    qint32 codigo = 0; // Mov_NotaEntrada.Codigo
    QString arquivo;
    qint32 transportadora = 0;
    Moeda diferenca; // billed minus quoted
};

enum class Fechou {
    Sim,
    NaoEstaEmAberto, // closed or removed meanwhile, by another user: nothing written
    Falhou,          // nothing written
};

/// Records the closing in one transaction, all or nothing. The document must still be
/// open when the transaction begins. Liquidar and Cotacao close the document and its
/// keys; Saldo closes them and puts in place of the carrier's open balance the
/// difference plus the balance stored at that moment (another closing may have changed
/// it since the screen showed it); Cancelar removes them, so the file can be posted again.
Fechou Fechar(Fechamento opcao, const DocumentoConciliado& doc);

} // namespace tarvio::frete
