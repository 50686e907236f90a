// The CSV reader: ";" or ",", a quote special only at the start of a field, UTF-8,
// UTF-16 with its byte-order mark, or Windows-1252.
#include "core/LeitorPlanilhaInterno.h"

#include <QFile>
#include <QStringDecoder>
#include <utility>

namespace tarvio::planilha {

using namespace interno;

namespace {

// No text file holds NUL bytes, nor many other control characters: such a file (a
// picture, a document chosen by mistake) is no CSV.
bool ehTexto(const QByteArray& bytes) {
    qsizetype controles = 0;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0)
            return false;
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1A)
            ++controles;
    }
    return controles * 100 <= bytes.size();
}

// The text of the file; false when it is no text.
bool decodificar(QByteArray bytes, QString& texto) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE);
        texto = utf16(QByteArrayView(bytes).sliced(2));
        return true;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (!ehTexto(bytes))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    texto = utf8(bytes);
    if (!utf8.hasError())
        return true;
    // Windows-1252 where the bytes are no UTF-8.
    static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    texto.clear();
    texto.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        texto += b >= 0x80 && b < 0xA0 ? QChar(k80[b - 0x80]) : QChar(b);
    }
    return true;
}

} // namespace

Planilha lerCsv(const QString& caminho) {
    Planilha p;
    QFile f(caminho);
    if (!abrirArquivo(f, p))
        return p;
    QString texto;
    if (!decodificar(f.readAll(), texto)) {
        p.erro = kFormato;
        return p;
    }
    // The separator is the one the title line uses more, outside quoted fields. As in
    // the spreadsheet programs, a quote opens a quoted field only where a field
    // starts; elsewhere (an inch mark, 1/2") it is a character like any other.
    int pv = 0, vg = 0;
    bool aspas = false, inicio = true;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto[i];
        if (aspas) {
            if (ch == '"' && i + 1 < texto.size() && texto[i + 1] == '"')
                ++i;
            else if (ch == '"')
                aspas = false;
        } else if (ch == '"' && inicio) {
            aspas = true;
            inicio = false;
        } else if (ch == '\n' || ch == '\r') {
            break;
        } else if (ch == ';' || ch == ',') {
            ++(ch == ';' ? pv : vg);
            inicio = true;
        } else {
            inicio = false;
        }
    }
    const QChar sep = pv >= vg ? QChar(';') : QChar(',');
    Celulas celulas;
    int linha = 0, coluna = 0;
    // A plain field is a piece of the text; a quoted one is built as it is read.
    QString campo;
    bool citado = false;
    qsizetype comeco = 0;
    const auto valor = [&](qsizetype fim) {
        return citado ? std::exchange(campo, QString()) : texto.mid(comeco, fim - comeco);
    };
    aspas = false;
    inicio = true;
    bool segue = true;
    const QChar* const t = texto.constData();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n && segue; ++i) {
        const QChar ch = t[i];
        if (aspas) {
            if (ch == '"' && i + 1 < n && t[i + 1] == '"') {
                campo += '"';
                ++i;
            } else if (ch == '"') {
                aspas = false;
            } else {
                campo += ch;
            }
        } else if (ch == '"' && inicio) {
            aspas = citado = true;
            inicio = false;
        } else if (ch == sep) {
            segue = celulas.definir(linha, coluna++, valor(i));
            citado = false;
            comeco = i + 1;
            inicio = true;
        } else if (ch == '\n' || ch == '\r') {
            QString v = valor(i);
            if (ch == '\r' && i + 1 < n && t[i + 1] == '\n')
                ++i;
            segue = celulas.definir(linha++, coluna, std::move(v));
            citado = false;
            comeco = i + 1;
            coluna = 0;
            inicio = true;
        } else {
            if (citado)
                campo += ch; // after the closing quote, as the spreadsheet programs do
            inicio = false;
        }
    }
    if (segue)
        celulas.definir(linha, coluna, valor(n));
    return celulas.planilha();
}

} // namespace tarvio::planilha
