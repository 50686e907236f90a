#include "core/ErrorLog.h"

#include "core/ProgramFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>

namespace tarvio::ErrorLog {

namespace {

const QByteArray kFimLinha = QByteArrayLiteral("\r\n");

// A record is one line of the file: line breaks inside the text become blanks.
QString umaLinha(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

QByteArray registro(const QString& erro, const QString& sub, const QString& janela) {
    const QString linha = QStringLiteral("Data:") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd | HH:mm")) +
                          QStringLiteral(" | Erro:") + umaLinha(erro) + QStringLiteral(" - Sub:") +
                          umaLinha(sub) + QStringLiteral(" - Arquivo:") + umaLinha(janela);
    return linha.toUtf8();
}

// Earlier records are kept as bytes: a file written by an older installation in
// another encoding survives untouched.
bool lerLinhasGuardadas(const QString& caminho, QByteArray& saida) {
    if (!QFile::exists(caminho)) {
        saida = QByteArrayLiteral("Erros do Sistema") + kFimLinha;
        return true;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false; // rewriting what could not be read would lose it
    const QList<QByteArray> linhas = arquivo.readAll().split('\n');
    if (arquivo.error() != QFileDevice::NoError)
        return false;
    for (QByteArray linha : linhas) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.isEmpty())
            continue;
        saida += linha + kFimLinha;
    }
    return true;
}

} // namespace

QString path() {
    return QDir(programFolder()).filePath(QStringLiteral("ErroSistema.txt"));
}

void write(const QString& erro, const QString& sub, const QString& janela) {
    try {
        const QString caminho = path();
        QByteArray conteudo;
        if (!lerLinhasGuardadas(caminho, conteudo))
            return;
        conteudo += kFimLinha + registro(erro, sub, janela) + kFimLinha;

        // The new text goes to a temporary file beside the log and replaces it by a
        // rename: a crash half-way leaves the earlier file whole.
        QSaveFile novo(caminho);
        novo.setDirectWriteFallback(false);
        if (!novo.open(QIODevice::WriteOnly))
            return;
        if (novo.write(conteudo) != conteudo.size()) {
            novo.cancelWriting();
            return;
        }
        novo.commit();
    } catch (...) {
        // The log is the last resort of every error path; it must not add one.
    }
}

} // namespace tarvio::ErrorLog
