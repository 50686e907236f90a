#pragma once

#include <QString>

namespace tarvio::db {
class Connection;
}

/// The reversible character scrambler of user passwords of earlier installations.
///
/// Each character with code 32..126 is moved forward (back, to unscramble) within
/// that range by a number drawn from a pseudo-random generator; other characters are
/// dropped and draw nothing. The generator is reset and reseeded from the key on
/// every call, so the same text always scrambles the same way and the i-th
/// character always uses the i-th number.
///
/// Generator: the 24-bit linear congruential one of the desktop BASIC dialects,
///   state = (state * 1140671485 + 12820163) mod 2^24, number = state / 2^24,
/// started at state 0x50000; seeding keeps the low byte of the state and puts the
/// low 16 bits of (seed XOR seed >> 16) above it. The seed is NumericPassword of
/// the key. Passwords scrambled with other constants or another key do not verify.
namespace tarvio::scrambler {

/// The key of a fresh installation; the installation's own key lives in the local
/// configuration (tbl_Chave).
inline constexpr const char* kChavePadrao = "1974";

/// The generator seed of a key text. Shifts: (step 3, bound 17) and (step 5, bound 23).
qint32 NumericPassword(const QString& chave);
QString Criptografar(const QString& texto, const QString& chave);
QString Descriptografar(const QString& texto, const QString& chave);

/// The scrambling key of the installation, from tbl_Chave of the local
/// configuration; the table and its row are created with the default key when
/// absent. The default key when the configuration cannot be read or written.
QString ChaveConfigurada(tarvio::db::Connection& local);
/// Stores another key (every installation sharing a database must use the same).
/// Throws tarvio::db::DbError.
void GravarChave(tarvio::db::Connection& local, const QString& chave);

/// The generator itself, exposed for its tests.
class Gerador {
public:
    void reiniciar() { m_estado = 0x50000u; }
    void semear(qint32 semente);
    /// Next number in [0, 1).
    double proximo();

private:
    quint32 m_estado = 0x50000u;
};

} // namespace tarvio::scrambler
