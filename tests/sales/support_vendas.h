#pragma once

#include "support/TestSupport.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

namespace tarvio::test::vendas {

/// The day the demo data is built for and the SQL clock shows: a Wednesday.
inline const QDate kHoje{2024, 5, 15};

/// A test over a copy of the demo database (built once per process for kHoje), with
/// the clock fixed at kHoje and salesperson 1 logged in.
class VendasTest : public TempProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The first value of the first row (null when none).
    QVariant valor(const QString& sql, const QVariantList& params = {});
    void executar(const QString& sql, const QVariantList& params = {});
};

/// Lets closed screens go away, as the event loop would.
void processar();
/// Writes a picture of the screen, in the program's look, at 1366x768 to
/// $TARVIO_SCREENSHOTS/<nome>.png when that is set.
void fotografar(QWidget* tela, const QString& nome);

} // namespace tarvio::test::vendas
