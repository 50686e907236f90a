#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvio::planilha {

inline constexpr int kMaxColunas = 255;
inline constexpr int kMaxLinhas = 255000;
/// Past this the parts of a workbook are not unpacked.
inline constexpr qint64 kTamanhoMaximo = 512LL * 1024 * 1024;
/// Past this many characters in all its cells a sheet is refused: the grid holds its text.
inline constexpr qint64 kTextoMaximo = 128LL * 1024 * 1024;

namespace interno {
class Celulas;
}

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
    QString m_texto;
    QList<Celula> m_celulas;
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
