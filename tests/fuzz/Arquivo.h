#pragma once

// What every reader's fuzz target shares: the readers take a path, so each input is
// written to one file of a folder of the target's own and read from there.
#include "core/ProgramFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace tarvio::fuzz {

inline QTemporaryDir& pasta() {
    // In memory where the machine has it: a file is written for every input. Removed
    // when the run ends (kept after a crash).
    static QTemporaryDir d(
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/tarvio-fuzz-XXXXXX"));
    static const bool pronta = [] {
        if (!d.isValid())
            std::abort();
        // The error log of the readers goes there too.
        tarvio::setProgramFolder(d.path());
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        return true;
    }();
    Q_UNUSED(pronta);
    return d;
}

inline QString gravar(const QByteArray& bytes, const char* nome) {
    const QString caminho = pasta().filePath(QString::fromLatin1(nome));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    f.close();
    return caminho;
}

inline QByteArray bytes(const uint8_t* dados, size_t tamanho) {
    return QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}

} // namespace tarvio::fuzz
