// The CSV reader: ";" or ",", a quote special only at the start of a field, UTF-8,
// UTF-16 with its byte-order mark, or Windows-1252.
#include "core/LeitorPlanilhaInterno.h"

#include <QFile>
#include <QStringDecoder>
#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <sys/mman.h>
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

// The separator is the one the title line uses more, outside quoted fields. As in
// the spreadsheet programs, a quote opens a quoted field only where a field starts;
// elsewhere (an inch mark, 1/2") it is a character like any other.
template <typename Unidade> char separador(const Unidade* t, qsizetype n) {
    int pv = 0, vg = 0;
    bool aspas = false, inicio = true;
    for (qsizetype i = 0; i < n; ++i) {
        const auto ch = t[i];
        if (aspas) {
            if (ch == '"' && i + 1 < n && t[i + 1] == '"')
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
    return pv >= vg ? ';' : ',';
}

// The text already decoded (UTF-16, Windows-1252).
Planilha lerTexto(const QString& texto) {
    const QChar sep = QLatin1Char(separador(texto.utf16(), texto.size()));
    Celulas celulas;
    int linha = 0, coluna = 0;
    // A plain field is a piece of the text; a quoted one is built as it is read.
    QString campo;
    bool citado = false;
    qsizetype comeco = 0;
    const auto valor = [&](qsizetype fim) {
        return citado ? QStringView(campo) : QStringView(texto).sliced(comeco, fim - comeco);
    };
    bool aspas = false, inicio = true;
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
            campo.clear();
            citado = false;
            comeco = i + 1;
            inicio = true;
        } else if (ch == '\n' || ch == '\r') {
            segue = celulas.definir(linha++, coluna, valor(i));
            if (ch == '\r' && i + 1 < n && t[i + 1] == '\n')
                ++i;
            campo.clear();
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

enum class Leitura { Lida, NaoUtf8, NaoTexto };

// The first byte from `i` that is not plain (class 0), or n.
qsizetype comum(const uchar* t, qsizetype i, qsizetype n, const std::array<uchar, 256>& classe, char sep) {
#ifdef __SSE2__
    // Sixteen bytes at a time: a quote, the separator, or a byte below 0x20 or from
    // 0x80 (below 0x20 as signed) stops the run; a tab is looked at one by one.
    const __m128i aspa = _mm_set1_epi8('"'), separador = _mm_set1_epi8(sep), espaco = _mm_set1_epi8(0x20);
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i especial = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, aspa), _mm_cmpeq_epi8(v, separador)), _mm_cmplt_epi8(v, espaco));
        const int mascara = _mm_movemask_epi8(especial);
        if (mascara == 0) {
            i += 16;
            continue;
        }
        i += __builtin_ctz(unsigned(mascara));
        if (classe[t[i]] != 0)
            return i;
        ++i;
    }
#endif
    while (i < n && classe[t[i]] == 0)
        ++i;
    return i;
}

// The bytes of a UTF-8 file read as they are, each field turned into the grid's text
// only when it is kept. Every byte is checked as a text file's and as UTF-8, also past
// where the grid ends, so that the file is taken as a whole for what it is.
// `liberar(ate)`: the bytes before `ate` are no longer needed.
template <typename Liberar>
Leitura lerUtf8(const uchar* t, qsizetype n, Celulas& celulas, Planilha& p, Liberar liberar) {
    const char sep = separador(t, n);
    // 0: a plain byte; 1: a quote, the separator or a line end; 2: not ASCII; 3: a
    // control character no text file holds.
    std::array<uchar, 256> classe{};
    for (int b = 0; b < 0x20; ++b)
        classe[b] = 3;
    for (int b : std::initializer_list<int>{'\t', '\n', '\r', '\f', '\v', 0x1A})
        classe[b] = 0;
    for (int b = 0x80; b < 0x100; ++b)
        classe[b] = 2;
    for (int b : std::initializer_list<int>{'"', '\n', '\r', int(uchar(sep))})
        classe[b] = 1;

    qsizetype controles = 0;
    QByteArray campo; // a quoted field, built as it is read
    bool campoAscii = true, ascii = true;
    bool aspas = false, inicio = true, citado = false, segue = true;
    qsizetype comeco = 0, liberado = 0;
    int linha = 0, coluna = 0;
    const auto valor = [&](qsizetype fim) {
        const bool r =
            citado ? celulas.definirUtf8(linha, coluna, campo, campoAscii)
                   : celulas.definirUtf8(linha, coluna, QByteArrayView(t + comeco, fim - comeco), ascii);
        if (citado)
            campo.resize(0);
        campoAscii = ascii = true;
        citado = false;
        return r;
    };
    qsizetype i = 0;
    while (i < n && segue) {
        const qsizetype j = comum(t, i, n, classe, sep);
        if (j > i) {
            if (aspas || citado)
                campo.append(reinterpret_cast<const char*>(t + i), j - i);
            if (!aspas)
                inicio = false;
            i = j;
            if (i >= n)
                break;
        }
        const uchar b = t[i];
        switch (classe[b]) {
        case 2: {
            const int s = sequenciaUtf8(t + i, n - i);
            if (s == 0)
                return Leitura::NaoUtf8;
            if (aspas || citado) {
                campo.append(reinterpret_cast<const char*>(t + i), s);
                campoAscii = false;
            } else {
                ascii = false;
            }
            if (!aspas)
                inicio = false;
            i += s;
            continue;
        }
        case 3:
            if (b == 0)
                return Leitura::NaoTexto;
            ++controles;
            if (aspas || citado)
                campo += char(b);
            if (!aspas)
                inicio = false;
            ++i;
            continue;
        default:
            break;
        }
        if (aspas) {
            if (b == '"' && i + 1 < n && t[i + 1] == '"') {
                campo += '"';
                ++i;
            } else if (b == '"') {
                aspas = false;
            } else {
                campo += char(b);
            }
        } else if (b == '"') {
            if (inicio) {
                aspas = citado = true;
                campoAscii = true;
            } else if (citado) {
                campo += '"';
            }
            inicio = false;
        } else if (b == uchar(sep)) {
            segue = valor(i);
            ++coluna;
            comeco = i + 1;
            inicio = true;
        } else {
            segue = valor(i);
            if (b == '\r' && i + 1 < n && t[i + 1] == '\n')
                ++i;
            ++linha;
            coluna = 0;
            comeco = i + 1;
            inicio = true;
        }
        ++i;
        if (comeco - liberado > (4 << 20)) {
            liberar(comeco);
            liberado = comeco;
        }
    }
    if (segue)
        valor(n);
    else
        // The grid is full: the rest is only checked.
        for (; i < n; ++i) {
            const uchar b = t[i];
            if (classe[b] == 3) {
                if (b == 0)
                    return Leitura::NaoTexto;
                ++controles;
            } else if (b >= 0x80) {
                const int s = sequenciaUtf8(t + i, n - i);
                if (s == 0)
                    return Leitura::NaoUtf8;
                i += s - 1;
            }
            if (i - liberado > (4 << 20)) {
                liberar(i);
                liberado = i;
            }
        }
    if (controles * 100 > n)
        return Leitura::NaoTexto;
    p = celulas.planilha();
    return Leitura::Lida;
}

} // namespace

Planilha lerCsv(const QString& caminho) {
    Planilha p;
    QFile f(caminho);
    if (!abrirArquivo(f, p))
        return p;
    const qint64 tamanho = f.size();
    uchar* mapa = tamanho > 0 ? f.map(0, tamanho) : nullptr;
    if (mapa) {
        const qsizetype bom = tamanho >= 3 && memcmp(mapa, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
        const bool utf16 =
            tamanho >= 2 && (memcmp(mapa, "\xFF\xFE", 2) == 0 || memcmp(mapa, "\xFE\xFF", 2) == 0);
        if (!utf16) {
            Celulas celulas;
            // The pages read are given back as the reading goes: the file never
            // stands in memory beside the grid's text.
            const auto liberar = [mapa](qsizetype ate) {
                const qsizetype pagina = 4096;
                madvise(mapa, size_t(ate / pagina * pagina), MADV_DONTNEED);
            };
            switch (lerUtf8(mapa + bom, qsizetype(tamanho) - bom, celulas, p,
                            [&](qsizetype ate) { liberar(bom + ate); })) {
            case Leitura::Lida:
                return p;
            case Leitura::NaoTexto:
                p.erro = kFormato;
                return p;
            case Leitura::NaoUtf8:
                break;
            }
        }
    }
    // UTF-16, Windows-1252: the whole text decoded first.
    QString texto;
    const QByteArray bytes = mapa ? QByteArray(reinterpret_cast<const char*>(mapa), tamanho) : f.readAll();
    if (mapa)
        f.unmap(mapa);
    if (!decodificar(bytes, texto)) {
        p.erro = kFormato;
        return p;
    }
    return lerTexto(texto);
}

} // namespace tarvio::planilha
