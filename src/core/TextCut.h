#pragma once

#include <QString>

namespace tarvio {

/// The text cut to at most `max` UTF-16 units at the end of a whole character: an
/// emoji (a surrogate pair) or a letter with its accents is kept whole or left out,
/// so a cut never stores half of one (which is no UTF-8 at all).
QString cutAtCharacter(const QString& text, qsizetype max);

/// The text without halves of surrogate pairs, which a cut inside one leaves behind.
QString withoutHalfCharacters(const QString& text);

} // namespace tarvio
