#pragma once

#include <QString>

namespace tarvio {

enum class LinhaGravada {
    Sim,
    Duplicada, // the invoice is already on a manifest line, open or closed: nothing written
    Falhou,    // nothing written
};

/// Puts the invoice on the carrier's open manifest with its access key and, when one
/// was asked, the justification. The check that the invoice is on no manifest line
/// and the insert run in one transaction, whose write lock keeps another user from
/// adding the same invoice in between.
LinhaGravada GravarLinhaRomaneio(qint64 nota, qint32 transportadora, const QString& motivo);

} // namespace tarvio
