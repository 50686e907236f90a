#include "core/ErrorLog.h"

#include "core/ProgramFolder.h"
#include "core/db/SharedFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvio::error_log {

namespace {

const QByteArray kFimLinha = QByteArrayLiteral("\r\n");
const QByteArray kCabecalho = QByteArrayLiteral("Erros do Sistema") + kFimLinha;

// A record is one line of the file: line breaks inside the text become blanks.
QString umaLinha(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

// An empty line, then the record.
QByteArray registro(const QString& erro, const QString& sub, const QString& janela) {
    const QString linha = QStringLiteral("Data:") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd | HH:mm")) +
                          QStringLiteral(" | Erro:") + umaLinha(erro) + QStringLiteral(" - Sub:") +
                          umaLinha(sub) + QStringLiteral(" - Arquivo:") + umaLinha(janela);
    return kFimLinha + linha.toUtf8() + kFimLinha;
}

bool escreverTudo(int fd, const QByteArray& dados) {
    // One write with O_APPEND: records of several processes never interleave.
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const ssize_t n = ::write(fd, dados.constData() + feito, size_t(dados.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += n;
    }
    return true;
}

// The mode of a log file made now: in a folder its group shares, every user of the
// group writes the same log.
mode_t modoNovo(const QByteArray& nome) {
    return db::isGroupSharedFolderOf(QFile::decodeName(nome)) ? 0660 : 0644;
}

// Opens a file for writing, creating it with modoNovo() (the umask left aside) when it
// is missing; -1 when it cannot be opened.
int abrirOuCriar(const QByteArray& nome, int flags) {
    const mode_t modo = modoNovo(nome);
    const int novo = ::open(nome.constData(), flags | O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
    if (novo >= 0) {
        ::fchmod(novo, modo);
        return novo;
    }
    if (errno != EEXIST)
        return -1;
    return ::open(nome.constData(), flags | O_WRONLY | O_CLOEXEC);
}

// The log file opened for appending and locked against another process rolling it
// over meanwhile; -1 when it cannot be opened.
int abrirTravado(const QByteArray& nome) {
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        const int fd = abrirOuCriar(nome, O_APPEND);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX) != 0) {
            ::close(fd);
            return -1;
        }
        // A file replaced between the open and the lock (an older program renamed it).
        struct stat aberto {};
        struct stat atual {};
        if (::fstat(fd, &aberto) == 0 && ::stat(nome.constData(), &atual) == 0 &&
            aberto.st_ino == atual.st_ino && aberto.st_dev == atual.st_dev)
            return fd;
        ::close(fd);
    }
    return -1;
}

// Copies the whole log into the previous one, replacing it, and makes sure it reached
// the disk. The copy needs no right to create or rename files in the program folder.
bool copiarParaAnterior(const QByteArray& nome) {
    const int origem = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (origem < 0)
        return false;
    const int destino = abrirOuCriar(QFile::encodeName(previousPath()), O_TRUNC);
    bool ok = destino >= 0;
    char bloco[65536];
    while (ok) {
        const ssize_t lidos = ::read(origem, bloco, sizeof bloco);
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos <= 0) {
            ok = lidos == 0;
            break;
        }
        ok = escreverTudo(destino, QByteArray::fromRawData(bloco, lidos));
    }
    ok = ok && ::fsync(destino) == 0;
    if (destino >= 0)
        ::close(destino);
    ::close(origem);
    return ok;
}

void gravar(const QByteArray& texto) {
    const QByteArray nome = QFile::encodeName(path());
    const int fd = abrirTravado(nome);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    // The full file is copied into the previous one, then emptied in place, while it is
    // locked: the users of a shared folder keep writing the same file. Should the copy
    // fail the log keeps growing rather than lose its records.
    if (st.st_size > 0 && st.st_size + texto.size() > kTamanhoMaximo && copiarParaAnterior(nome) &&
        ::ftruncate(fd, 0) == 0)
        st.st_size = 0;
    escreverTudo(fd, st.st_size == 0 ? kCabecalho + texto : texto);
    ::close(fd);
}

} // namespace

QString path() {
    return QDir(programFolder()).filePath(QStringLiteral("ErroSistema.txt"));
}

QString previousPath() {
    return QDir(programFolder()).filePath(QStringLiteral("ErroSistema.anterior.txt"));
}

void write(const QString& erro, const QString& sub, const QString& janela) {
    try {
        gravar(registro(erro, sub, janela));
    } catch (...) {
        // The log is the last resort of every error path; it must not add one.
    }
}

} // namespace tarvio::error_log
