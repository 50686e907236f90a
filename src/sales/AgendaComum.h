#pragma once

#include <QColor>
#include <QDate>
#include <QString>

class QVBoxLayout;
class QWidget;

namespace tarvio::ui {
class Grid;
class MaskedDateBox;
} // namespace tarvio::ui

/// What the daily and the management agenda share: the day, the working-day rule,
/// the colours of the follow-up statuses and the look of their stacked lists.
namespace tarvio::agenda {

inline const QColor kCorAberto{255, 255, 0};   // "A": the client is to be called
inline const QColor kCorSupervisor{255, 0, 0}; // "S": waiting for the supervisor
inline const QColor kCorRespondido{0, 255, 0}; // "R": the supervisor has answered

/// Column of the follow-up status in both agendas' quotation grid.
inline constexpr int kColunaStatus = 6;

/// The last follow-up day listed for a reference day: the day before, the Friday
/// before on a Monday or a Sunday, and with the holidays turned on the working day
/// before a holiday too. A quotation shows from the working day after its
/// follow-up date, never on that date itself. Reads the holidays once per call.
QDate fimEfetivo(const QDate& referencia);

/// Paints the status cell of every data row: "S" red, "A" yellow, "R" green;
/// any other value keeps the loader's colours.
void pintarStatus(tarvio::ui::Grid* grade, int coluna = kColunaStatus);

/// The date of a box, or an error box naming it and an invalid date.
QDate dataDaCaixa(const tarvio::ui::MaskedDateBox* caixa, const QString& nomeCaixa);

/// The four lists of both agendas, stacked top to bottom in this order; the
/// quotations, the day's main work, get the most room.
struct Listas {
    tarvio::ui::Grid* Grade;
    tarvio::ui::Grid* GradePosVenda;
    tarvio::ui::Grid* gradeProspeccao;
    tarvio::ui::Grid* GradeAgenda;
};
Listas empilharListas(QWidget* pai, QVBoxLayout* layout);

} // namespace tarvio::agenda
