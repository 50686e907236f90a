#pragma once

#include "core/Moeda.h"

#include <QList>
#include <QString>
#include <optional>

namespace tarvio {

/// One package of an order: weights in kilograms, dimensions in centimetres.
struct Pacote {
    double pesoLiquido = 0;
    double pesoBruto = 0;
    double altura = 0;
    double largura = 0;
    double profundidade = 0;
};

/// An order's totals over its live packages; cubage in cubic centimetres, unrounded.
struct TotaisPacotes {
    double cubagem = 0;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    int volumes = 0;
};

double cubagem(const Pacote& p);
TotaisPacotes totalizar(const QList<Pacote>& pacotes);

/// A weight or dimension typed in a package box: a positive number, with a decimal
/// comma or dot; nothing for anything else.
std::optional<double> medidaPositiva(const QString& texto);

/// A freight value typed in a quotation: an amount (see Moeda::doTexto) that is not
/// negative; nothing for anything else.
std::optional<Moeda> valorDeFrete(const QString& texto);

/// One carrier's freight quotation for an invoice, in the order the quotations were
/// recorded.
struct CotacaoDaNota {
    qint32 transportadora = 0;
    Moeda valor;
};

/// Whether an invoice goes on the chosen carrier's manifest at once.
enum class Justificativa {
    SemCotacao, // no quotation at all: the invoice cannot go on a manifest
    NaoCotado,  // the chosen carrier quoted nothing (or 0)
    MaisCara,   // another carrier is the cheapest and the chosen one exceeds it by more than 5,00
    Dispensada, // added at once
};

struct DecisaoRomaneio {
    Justificativa justificativa = Justificativa::SemCotacao;
    Moeda menor;           // L: the lowest quotation
    qint32 maisBarata = 0; // C: its carrier (the last one read among equal lowest values)
    Moeda escolhida;       // Q: the chosen carrier's last quotation, 0 when none
};

/// The tolerance over the lowest quotation a chosen carrier may charge unasked.
inline constexpr Moeda kToleranciaFrete = Moeda::deUnidades(qint64(5) * 10000);

/// Scans the quotations once, in the order given, and decides for the chosen carrier.
DecisaoRomaneio decidirRomaneio(const QList<CotacaoDaNota>& cotacoes, qint32 transportadoraEscolhida);

/// The footer of a manifest: the count of its invoices and the sums of its columns.
struct LinhaRomaneio {
    double cubagem = 0;
    Moeda valorNota;
    double volumes = 0;
    double pesoBruto = 0;
};
struct TotaisRomaneio {
    int notas = 0;
    double cubagem = 0;
    Moeda valorNotas;
    double volumes = 0;
    double pesoBruto = 0;
};
TotaisRomaneio totalizar(const QList<LinhaRomaneio>& linhas);

} // namespace tarvio
