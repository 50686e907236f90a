#pragma once

// What the workbook readers share: the messages, the cells of a sheet as they are
// read, and the text of a cell's value. Not for use outside the readers.

#include "core/LeitorPlanilha.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tarvio::planilha::interno {

extern const QString kInvalida;
extern const QString kGrande;
extern const QString kFormato;

/// Opens a workbook file to read, within the size a workbook may have; false, with
/// the message in `p.erro`, when it cannot be opened or is too large.
bool abrirArquivo(QFile& f, Planilha& p);

/// The cells of a sheet, read in any order, kept as far as the grid can hold them:
/// once row 1 is read, a cell past its titles is never kept (a cell in the last column
/// of every row costs nothing, not a row of empty cells), and the text of all cells is
/// bounded by kTextoMaximo.
class Celulas {
public:
    /// Keeps a cell (trimmed; an empty one is no cell). false: nothing read from here
    /// on can reach the grid (past the rows of column A, or past the bound on the
    /// text): the reader may stop.
    bool definir(int linha, int coluna, QStringView texto);
    /// The same for a cell whose text is UTF-8 (`ascii`: all bytes below 0x80).
    bool definirUtf8(int linha, int coluna, QByteArrayView texto, bool ascii) {
        switch (destino(linha, coluna)) {
        case Destino::Parar:
            return false;
        case Destino::Ignorar:
            return true;
        case Destino::Guardar:
            break;
        }
        const Guardado g = anexarUtf8(texto, ascii);
        if (g.tamanho == 0) {
            m_folha.m_texto.resize(g.inicio);
            return true;
        }
        return registrar(linha, coluna, g.inicio, g.tamanho);
    }
    /// A text kept once for many cells (a shared string): where it lies, to give to
    /// definirGuardado.
    struct Guardado {
        quint32 inicio = 0, tamanho = 0;
    };
    Guardado guardar(QStringView texto);
    Guardado guardarUtf8(QByteArrayView texto);
    bool definirGuardado(int linha, int coluna, Guardado texto) {
        switch (destino(linha, coluna)) {
        case Destino::Parar:
            return false;
        case Destino::Ignorar:
            return true;
        case Destino::Guardar:
            break;
        }
        return texto.tamanho == 0 || registrar(linha, coluna, texto.inicio, texto.tamanho);
    }
    /// Forgets the cells kept, and keeps the texts guarded: to read the sheet again.
    void recomecar();
    /// The sheet within its limits (the title columns and the rows counted in column
    /// A), or kGrande when its text went past the bound. The cells are moved out.
    Planilha planilha();

private:
    enum class Destino { Guardar, Ignorar, Parar };
    // The common cell (the row being read, within its columns) at once.
    Destino destino(int linha, int coluna) {
        if (linha == m_atual && !m_excedida && !m_basta && linha > 0 && linha < kMaxLinhas && coluna >= 0 &&
            coluna < (m_colunas >= 0 ? m_colunas : kMaxColunas))
            return Destino::Guardar;
        return destinoLento(linha, coluna);
    }
    Destino destinoLento(int linha, int coluna);
    // Keeps the text at `inicio` of the buffer as the cell's.
    bool registrar(int linha, int coluna, qsizetype inicio, qsizetype tamanho) {
        m_texto += tamanho;
        if (m_texto > kTextoMaximo)
            return excedeu();
        const quint32 posicao = quint32(linha) << 8 | quint32(coluna);
        Vetor<Folha::Celula>& celulas = m_folha.m_celulas;
        if (!celulas.isEmpty() && celulas.last().posicao >= posicao)
            m_ordenadas = false;
        celulas.append({posicao, quint32(inicio), quint32(tamanho)});
        if (coluna == 0)
            m_comA = linha;
        return true;
    }
    bool excedeu();
    // Appends the UTF-8 text (a byte that is none as U+FFFD), trimmed: where it lies.
    Guardado anexarUtf8(QByteArrayView bytes, bool ascii) {
        // ASCII spaces around the text, the common case, never reach the buffer.
        const auto espaco = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        qsizetype de = 0, ate = bytes.size();
        while (de < ate && espaco(bytes[de]))
            ++de;
        while (ate > de && espaco(bytes[ate - 1]))
            --ate;
        bytes = bytes.sliced(de, ate - de);
        if (!ascii)
            return anexarUtf8Lento(bytes);
        const qsizetype inicio = m_folha.m_texto.size();
        alargar(bytes, m_folha.m_texto.acrescentar(bytes.size()));
        return {quint32(inicio), quint32(bytes.size())};
    }
    Guardado anexarUtf8Lento(QByteArrayView bytes);
    // ASCII bytes as UTF-16 at d: eight at a time, the last eight overlapping the ones
    // before (most cells are a few words or a number).
    static void alargar(QByteArrayView bytes, char16_t* d) {
        const char* s = bytes.data();
        const qsizetype n = bytes.size();
#ifdef __SSE2__
        if (n >= 8) {
            const __m128i zero = _mm_setzero_si128();
            const auto oito = [&](qsizetype i) {
                const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi8(x, zero));
            };
            for (qsizetype i = 0; i + 8 < n; i += 8)
                oito(i);
            oito(n - 8);
            return;
        }
#endif
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char16_t(uchar(s[i]));
    }
    void fechar(int linha);

    Folha m_folha;
    qint64 m_texto = 0;
    bool m_excedida = false;
    bool m_ordenadas = true; // each cell kept after the one before it
    // While the cells come row by row, what rows already read tell.
    bool m_emOrdem = true;
    int m_atual = 0;
    int m_vaziasA = 0;
    int m_comA = -1;    // the last row given a cell in column A, while in order
    int m_colunas = -1; // the title columns, once row 1 has been read
    bool m_basta = false;
};

/// The length of the UTF-8 sequence at the start of `p` (n bytes there), 0 when it is
/// none: a stray or missing continuation, an overlong form, a surrogate, past U+10FFFF.
int sequenciaUtf8(const uchar* p, qsizetype n);

/// A number as the grids show it (decimal comma, no exponent, 15 significant digits).
QString numero(double v);

/// A cell's value as a number format shows it: a date, a time of day, an elapsed time
/// or a number.
enum class Formato { Numero, Data, Hora };
/// The kind of a number format, by its built-in id or its code.
Formato formatoDe(int id, const QString& codigo);
/// The code of a built-in time format, or the custom code itself.
QString codigoDeHora(int id, const QString& codigo);
/// A date serial (days since the workbook's epoch) as dd/mm/yyyy, Excel's own way:
/// in the 1900 system day 60 is 29/02/1900 and day 0 is 00/01/1900. A serial no date
/// has comes back as a number, so that a date column refuses it.
QString dataSerial(double serial, bool base1904);
/// The time part of a serial as the time code shows it ("h:mm", "[h]:mm:ss", "mm:ss.0").
QString horaSerial(double serial, const QString& codigo);

/// The text without the escapes of characters XML cannot hold ("_x000D_" is a CR).
QString semEscapes(QString texto);

} // namespace tarvio::planilha::interno

namespace tarvio::planilha {
Planilha lerXlsx(const QString& caminho);
Planilha lerCsv(const QString& caminho);
} // namespace tarvio::planilha
