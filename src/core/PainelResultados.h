#pragma once

#include "core/clsDados.h"
#include "core/db/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

/// What the results board shows: where the period's quotations went, read from their
/// follow-up rows with one grouped statement per chart. Nothing here writes.
namespace tarvio::painel {

/// The board's choices: the quotation dates (both days included) and the salesperson
/// (0 or less: every salesperson, as the management agenda shows them).
struct Filtro {
    QDate de;
    QDate ate;
    qint32 vendedor = 0;
};

/// The default period: the last 90 days up to today.
Filtro filtroPadrao(const QDate& hoje);

/// The stages of the funnel, in its order.
enum class Etapa { Importados, Acompanhados, Ganhos, Perdidos, EmAberto, Supervisor };
inline constexpr int kEtapas = 6;
/// The caption of a stage, as the chart shows it.
QString nomeDaEtapa(Etapa etapa);

/// A count of quotations and the sum of their totals.
struct Total {
    qint64 quantidade = 0;
    double valor = 0;
    bool operator==(const Total&) const = default;
};

struct Mes {
    int ano = 0;
    int mes = 0;
    Total ganhos;
    Total perdidos;
    /// Won among those decided (won or lost), 0 to 1; 0 when none was decided.
    double taxa() const;
};

struct PorMotivo {
    QString codigo;    // CLI, CON, LIM, DES, PRE, EST
    QString descricao; // the outcome screen's caption of the motive
    Total perdidos;
};

struct PorConcorrente {
    qint32 codigo = 0; // 0 for "Outros"
    QString nome;
    Total perdidos;
};

struct PorVendedor {
    qint32 codigo = 0;
    QString nome;
    qint64 orcamentos = 0;
    qint64 ganhos = 0;
    qint64 perdidos = 0;
    double valorGanho = 0;
    /// Open follow-ups (status "A" or "R") already due before today.
    qint64 atrasados = 0;
    double taxa() const;
};

/// The whole board.
struct Painel {
    std::array<Total, kEtapas> funil{};
    QList<Mes> meses;                   // months of the period that have a decided quotation, in order
    QList<PorMotivo> motivos;           // the six motives, in the outcome screen's order, also with no loss
    QList<PorConcorrente> concorrentes; // the ten with most losses, then "Outros" when more remain
    QList<PorVendedor> vendedores;      // salespeople with a quotation in the period, by name
};

/// The caption of the share of the competitors beyond the ten shown.
QString nomeOutros();

// One statement each; on a failure of the database the answer is empty (logged).
std::array<Total, kEtapas> funil(const Filtro& f);
QList<Mes> porMes(const Filtro& f);
QList<PorMotivo> porMotivo(const Filtro& f);
QList<PorConcorrente> porConcorrente(const Filtro& f);
QList<PorVendedor> porVendedor(const Filtro& f, const QDate& hoje);
Painel carregar(const Filtro& f, const QDate& hoje);

/// The charts, one statement each.
enum class Grafico { Funil, Meses, Motivos, Concorrentes, Vendedores };
/// The statement of a chart (the overdue follow-ups are those due before `hoje`).
Listagem consultaDoGrafico(Grafico g, const Filtro& f, const QDate& hoje);

/// The part of the board a click chose, whose quotations the drill-down lists.
struct Recorte {
    enum class Tipo { Etapa, MesGanhos, MesPerdidos, Motivo, Concorrente, Vendedor, Atrasados };
    Tipo tipo = Tipo::Etapa;
    Etapa etapa = Etapa::Importados;
    int ano = 0, mes = 0;
    QString motivo;
    /// A competitor's code; for "Outros", the codes shown apart (all others are listed).
    qint32 concorrente = 0;
    QList<qint32> concorrentesMostrados;
    qint32 vendedor = 0;
};

/// The drill-down grid: its titles and widths (twips) after the hidden key, and the
/// statement of detalhe()'s columns.
Listagem consultaDetalhe(const Filtro& f, const Recorte& r, const QDate& hoje);

/// The drill-down rows, by quotation code: code, date (dd/mm/yyyy), client,
/// salesperson, value, situation, motive, competitor. The grid loader adds the key.
tarvio::db::Recordset detalhe(const Filtro& f, const Recorte& r, const QDate& hoje);

} // namespace tarvio::painel
