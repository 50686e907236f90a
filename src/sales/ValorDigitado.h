#pragma once

#include "core/Formatters.h"

#include <QString>

namespace tarvio::sales {

/// A value typed in a value box of the sales screens ("95.000,00", "95000,00",
/// "95000.00"): money with two decimals, within the fifteen significant digits a
/// float column keeps exactly. ok=false for anything else.
inline double valorDigitado(const QString& texto, bool* ok) {
    return tarvio::formatters::parseDecimal(texto, ok, tarvio::formatters::LimiteDecimal{13, 2});
}

} // namespace tarvio::sales
