#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <utility>

namespace tarvio::test {

/// Another user's program on the same database file, on a thread of its own with its
/// own connection: it opens a transaction, runs its statements, keeps them
/// uncommitted for a while and then commits. What this process does meanwhile meets
/// a database held by someone else, as in an office where two people save at once.
class OutroUsuario {
public:
    using Comando = std::pair<QString, QVariantList>;

    /// Starts at once; `segurarMs` is how long the statements stay uncommitted.
    OutroUsuario(const QString& arquivo, QList<Comando> comandos, int segurarMs = 400);
    /// Waits for the commit.
    ~OutroUsuario();
    OutroUsuario(const OutroUsuario&) = delete;
    OutroUsuario& operator=(const OutroUsuario&) = delete;

    /// Returns once the statements ran inside the open transaction (or failed).
    void esperarTransacaoAberta();
    /// Waits for the commit; the first error, empty when everything went through.
    QString terminar();

private:
    struct Estado;
    std::unique_ptr<Estado> m;
};

} // namespace tarvio::test
