#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstring>
#include <type_traits>
#include <utility>

namespace tarvio::planilha {

inline constexpr int kMaxColunas = 255;
inline constexpr int kMaxLinhas = 255000;
/// Past this the parts of a workbook are not unpacked.
inline constexpr qint64 kTamanhoMaximo = 512LL * 1024 * 1024;
/// Past this many characters in all its cells a sheet is refused: the grid holds its text.
inline constexpr qint64 kTextoMaximo = 128LL * 1024 * 1024;

namespace interno {
class Celulas;

void* paginas(void* atual, std::size_t antes, std::size_t depois);
void soltarPaginas(void* p, std::size_t bytes);

/// A growing array of plain values in pages of its own: it grows where it is (the
/// pages are moved, never copied), so that a large sheet never stands twice in memory
/// while it is read.
template <typename T> class Vetor {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Vetor() = default;
    Vetor(const Vetor& o) {
        reservar(o.m_n);
        if (o.m_n > 0)
            std::memcpy(m_p, o.m_p, std::size_t(o.m_n) * sizeof(T));
        m_n = o.m_n;
    }
    Vetor(Vetor&& o) noexcept
        : m_p(std::exchange(o.m_p, nullptr)), m_n(std::exchange(o.m_n, 0)), m_cap(std::exchange(o.m_cap, 0)) {
    }
    Vetor& operator=(Vetor o) noexcept {
        std::swap(m_p, o.m_p);
        std::swap(m_n, o.m_n);
        std::swap(m_cap, o.m_cap);
        return *this;
    }
    ~Vetor() {
        if (m_p)
            soltarPaginas(m_p, std::size_t(m_cap) * sizeof(T));
    }

    qsizetype size() const { return m_n; }
    bool isEmpty() const { return m_n == 0; }
    T* data() { return m_p; }
    const T* data() const { return m_p; }
    T& operator[](qsizetype i) { return m_p[i]; }
    const T& at(qsizetype i) const { return m_p[i]; }
    const T& last() const { return m_p[m_n - 1]; }
    const T* begin() const { return m_p; }
    const T* end() const { return m_p + m_n; }
    T* begin() { return m_p; }
    T* end() { return m_p + m_n; }

    void append(const T& v) {
        if (m_n == m_cap)
            crescer(m_n + 1);
        m_p[m_n++] = v;
    }
    /// Room for n more values at the end, not yet written.
    T* acrescentar(qsizetype n) {
        if (m_n + n > m_cap)
            crescer(m_n + n);
        T* r = m_p + m_n;
        m_n += n;
        return r;
    }
    /// Down to n values (or up, the new ones not written).
    void resize(qsizetype n) {
        if (n > m_cap)
            crescer(n);
        m_n = n;
    }
    void reservar(qsizetype n) {
        if (n > m_cap)
            crescer(n, true);
    }

private:
    void crescer(qsizetype minimo, bool exato = false) {
        qsizetype cap = exato ? minimo : qMax(minimo, qMax<qsizetype>(m_cap * 2, 4096 / sizeof(T)));
        m_p = static_cast<T*>(paginas(m_p, std::size_t(m_cap) * sizeof(T), std::size_t(cap) * sizeof(T)));
        m_cap = cap;
    }

    T* m_p = nullptr;
    qsizetype m_n = 0, m_cap = 0;
};
} // namespace interno

/// The cells of a sheet, row 0 the titles, every row `colunas()` cells wide. The text
/// of all cells lies in one buffer with a few bytes a cell beside it: a large sheet
/// costs little more than its text, not one string a cell.
class Folha {
public:
    int size() const { return m_linhas; }
    bool isEmpty() const { return m_linhas == 0; }
    int colunas() const { return m_colunas; }
    /// Empty outside the sheet. Valid while the sheet lives.
    QStringView celula(int linha, int coluna) const;
    QString texto(int linha, int coluna) const { return celula(linha, coluna).toString(); }
    QStringList linha(int linha) const;
    QList<QStringList> listas() const;
    /// Characters in all cells: the text the grid holds.
    qint64 caracteres() const;

    friend bool operator==(const Folha& a, const Folha& b) { return a.listas() == b.listas(); }

private:
    friend class interno::Celulas;
    // A cell: row and column packed (row << 8 | column, in reading order) and its text
    // in the buffer.
    struct Celula {
        quint32 posicao, inicio, tamanho;
    };
    interno::Vetor<char16_t> m_texto;
    interno::Vetor<Celula> m_celulas;
    QList<quint32> m_inicioDaLinha; // the first cell of each row, and one past the last
    int m_linhas = 0, m_colunas = 0;
};

/// The active sheet of a workbook as its user sees it: row 0 holds the titles. Cells
/// are text: numbers with the decimal comma and no exponent, dates dd/mm/yyyy.
struct Planilha {
    Folha linhas;
    QString erro; // the message for the user; empty when read
};

/// Reads a workbook, the format told by its first bytes: .xlsx, .xls, or else CSV
/// (";" or ",", quotes at the start of a field, a UTF-8 or UTF-16 BOM, Windows-1252
/// when not UTF-8); a file that is none of them (no text) is refused. Columns are the
/// consecutive non-empty titles of row 1 (at most kMaxColunas); rows are read down
/// to the last non-empty cell of column A met before its third empty cell (at most
/// kMaxLinhas), and the text of the cells is at most kTextoMaximo characters.
Planilha LerPlanilha(const QString& caminho);

} // namespace tarvio::planilha
