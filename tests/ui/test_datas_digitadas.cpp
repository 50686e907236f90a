// The readers of typed dates differ on purpose: the formatters read a date as the
// regional settings do, the date boxes and the ticket period only dd/mm/yyyy, the
// database's text is yyyy-mm-dd. One table holds what each reads of the same texts.
#include "TestSupport.h"
#include "core/Chamados.h"
#include "core/Formatters.h"
#include "ui/MaskedDateBox.h"

#include <gtest/gtest.h>

namespace {

class DatasDigitadasTest : public tarvio::test::TempProgramTest {};

// Folds the outcome into one word or an ISO date so that it fits a table column. The end of the
// period is passed empty, so only the start is under test.
std::string periodoDe(const QString& texto) {
    const tarvio::chamados::Periodo p = tarvio::chamados::periodo(texto, QString());
    // A refusal is looked at first; otherwise a refused text without a start date would read as
    // "aberto", the word for a period with no lower bound.
    if (!p.recusa.isEmpty())
        return "recusa";
    return p.inicio ? p.inicio->toString(Qt::ISODate).toStdString() : "aberto";
}

std::string caixa(const QString& texto) {
    tarvio::ui::MaskedDateBox box(QStringLiteral("txtData"), nullptr);
    // With the mask in place, the line edit would fit the text to the mask before the date is
    // read, and forms such as "2024-2-1" would not arrive as written. An invalid date gives an
    // empty string.
    box.removeMask();
    box.setDateText(texto);
    return box.date().toString(Qt::ISODate).toStdString();
}

TEST_F(DatasDigitadasTest, EachReaderTakesTheFormsItTookBefore) {
    // Empty means that the reader gave no date. Two-digit years show the century chosen:
    // "01/02/24" becomes 2024 and "01/02/99" becomes 1999. The time counts too: with 10:30 the
    // first reader takes the date, with 25:00 it does not.
    struct Caso {
        const char* texto;
        const char* tela;    // FormataData(texto, 0)
        // Filled only for texts that begin with a full yyyy-mm-dd; what follows is not looked at,
        // so even "2024-02-01x" gives 01/02/2024.
        const char* banco;   // FormataData(texto, 1)
        const char* periodo; // chamados::periodo(texto, "").inicio
        const char* caixa;   // MaskedDateBox::date() without the mask
    } casos[] = {
        {"01/02/2024", "20240201", "", "2024-02-01", "2024-02-01"},
        {"1/2/2024", "20240201", "", "recusa", ""},
        {"01/02/24", "20240201", "", "recusa", ""},
        {"01/02/99", "19990201", "", "recusa", ""},
        {"01.02.2024", "20240201", "", "recusa", ""},
        {"01-02-2024", "20240201", "", "recusa", ""},
        {" 01/02/2024 ", "20240201", "", "2024-02-01", "2024-02-01"},
        {"01/02/2024 10:30", "20240201", "", "recusa", ""},
        {"01/02/2024 25:00", "", "", "recusa", ""},
        {"31/02/2024", "", "", "recusa", ""},
        {"2024-02-01", "20240201", "01/02/2024", "recusa", ""},
        {"2024-2-1", "20240201", "", "recusa", ""},
        {"2024-02-01 10:30:00.123", "20240201", "01/02/2024", "recusa", ""},
        {"2024/02/01", "", "", "recusa", ""},
        {"2024-02-01x", "", "01/02/2024", "recusa", ""},
        {"01/02/0024", "00240201", "", "0024-02-01", "0024-02-01"},
        {"", "", "", "aberto", ""},
        {"/  /", "", "", "aberto", ""},
        {"__/__/____", "", "", "recusa", ""},
        {"abc", "", "", "recusa", ""},
        {"29/02/2023", "", "", "recusa", ""},
        {"29/02/2024", "20240229", "", "2024-02-29", "2024-02-29"},
        {"1/02/2024", "20240201", "", "recusa", ""},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        // Each check prints the text of its row, because one loop runs them all and a failure does
        // not stop the rest.
        EXPECT_EQ(tarvio::formatters::FormataData(t, 0).toStdString(), c.tela) << c.texto;
        EXPECT_EQ(tarvio::formatters::FormataData(t, 1).toStdString(), c.banco) << c.texto;
        EXPECT_EQ(periodoDe(t), c.periodo) << c.texto;
        EXPECT_EQ(caixa(t), c.caixa) << c.texto;
    }
}

} // namespace
