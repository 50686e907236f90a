/*
 * Collects the cells of a spreadsheet in compact form, cuts them to the grid that counts, and
 * turns serial numbers into dates and times by their format code. Celulas takes the cells one at a
 * time, appends their text to one common buffer and records where each piece lies; its planilha()
 * then sorts them if necessary, trims rows and columns and moves the result out as a Folha. Folha
 * finds cells through the row starts computed in that last step, so it is of use only afterwards.
 * The date and time functions all work from the tokens that pecas makes of a format code.
 */
#include "core/Formatters.h"
#include "core/LeitorPlanilhaInterno.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <bitset>
#include <new>
#include <sys/mman.h>

#include <cmath>

namespace tarvio::planilha::interno {

const QString kInvalida = QStringLiteral("Planilha inválida ou protegida por senha!");
const QString kGrande = QStringLiteral("Planilha grande demais para importação!");
const QString kFormato =
    QStringLiteral("Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv");

// On false, p.erro holds the message; on true, f is open for reading and left to the caller.
bool abrirArquivo(QFile& f, Planilha& p) {
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened gets the same message as one that is not a valid
        // spreadsheet.
        p.erro = kInvalida;
        return false;
    }
    // Checked before anything is read; a file of exactly kTamanhoMaximo bytes still passes.
    if (f.size() > kTamanhoMaximo) {
        p.erro = kGrande;
        return false;
    }
    return true;
}

} // namespace tarvio::planilha::interno

namespace tarvio::planilha {

// The view points into this Folha's text and copies nothing, so it must not outlive the Folha. An
// index outside the grid and a cell that was never filled both give an empty view.
QStringView Folha::celula(int linha, int coluna) const {
    if (linha < 0 || linha >= m_linhas || coluna < 0 || coluna >= m_colunas)
        return {};
    // Row and column packed into one number that sorts row by row: row 2, column 3 is 2 << 8 | 3 =
    // 515. The column has eight bits, so there is room for 256.
    const quint32 posicao = quint32(linha) << 8 | quint32(coluna);
    // The row starts have one entry more than there are rows, which makes linha + 1 valid for the
    // last row as well.
    const qsizetype de = m_inicioDaLinha.at(linha), ate = m_inicioDaLinha.at(linha + 1);
    // A row of every column filled holds its cell at its column.
    qsizetype k = de + coluna;
    // A gap earlier in the row shifts the cells after it. With only columns 0 and 2 filled, column
    // 2 is guessed at de + 2, which is already past the row, and the binary search finds it at de
    // + 1.
    if (k >= ate || m_celulas.at(k).posicao != posicao) {
        const Celula* it = std::lower_bound(m_celulas.begin() + de, m_celulas.begin() + ate, posicao,
                                            [](const Celula& c, quint32 p) { return c.posicao < p; });
        if (it == m_celulas.begin() + ate || it->posicao != posicao)
            return {};
        k = it - m_celulas.begin();
    }
    const Celula& c = m_celulas.at(k);
    return QStringView(m_texto.data() + c.inicio, c.tamanho);
}

// A row within the grid gives m_colunas entries, missing cells included; a row outside gives an
// empty list.
QStringList Folha::linha(int linha) const {
    QStringList r;
    if (linha < 0 || linha >= m_linhas)
        return r;
    r.reserve(m_colunas);
    for (int c = 0; c < m_colunas; ++c)
        r << texto(linha, c);
    return r;
}

QList<QStringList> Folha::listas() const {
    QList<QStringList> r;
    r.reserve(m_linhas);
    for (int l = 0; l < m_linhas; ++l)
        r << linha(l);
    return r;
}

// Adds up the cells rather than taking the buffer's size, because the buffer can also hold text of
// cells that planilha() dropped. Counted in UTF-16 units, so a character above U+FFFF counts as
// two.
qint64 Folha::caracteres() const {
    qint64 n = 0;
    for (const Celula& c : m_celulas)
        n += c.tamanho;
    return n;
}

} // namespace tarvio::planilha

namespace tarvio::planilha::interno {

namespace {
constexpr std::size_t kPagina = 4096;
std::size_t emPaginas(std::size_t bytes) {
    // Rounds up to whole pages: 5000 bytes become 8192, while 4096 stay 4096.
    return (bytes + kPagina - 1) / kPagina * kPagina;
}
} // namespace

// Allocates when `atual` is null, otherwise resizes the block. The kernel may move it to another
// address, so pointers into the old block are void afterwards. `antes` has to be the size last
// asked for, since rounding it must give the length of the existing mapping.
void* paginas(void* atual, std::size_t antes, std::size_t depois) {
    depois = emPaginas(depois);
    void* p = atual ? mremap(atual, emPaginas(antes), depois, MREMAP_MAYMOVE)
                    : mmap(nullptr, depois, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // When resizing fails, the old block is still mapped and still belongs to the caller.
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
}

// Only for blocks from paginas(), with the size last asked for.
void soltarPaginas(void* p, std::size_t bytes) {
    munmap(p, emPaginas(bytes));
}

// Decides whether a cell is kept, skipped or ends the reading, and closes the rows left behind
// when a later one begins.
Celulas::Destino Celulas::destinoLento(int linha, int coluna) {
    if (m_excedida)
        return Destino::Parar;
    if (linha < 0 || coluna < 0 || coluna >= kMaxColunas)
        return Destino::Ignorar;
    // A step back to an earlier row ends the early stopping: no more rows are closed, and the
    // cutting is left to planilha().
    if (linha < m_atual) {
        m_emOrdem = false;
    } else if (linha > m_atual) {
        // Rows without any cell are closed too, since they count as lacking column A: going from
        // row 4 to row 7 closes 4, 5 and 6. The loop ends once m_basta is set, so a jump over a
        // huge gap takes only a few rounds.
        for (int l = m_atual; l < linha && m_emOrdem && !m_basta; ++l)
            fechar(l);
        m_atual = linha;
    }
    if (m_emOrdem && m_basta)
        return Destino::Parar;
    // In order, nothing after this row can matter. Out of order, a cell of an earlier row may
    // still come, so only this one is skipped.
    if (linha >= kMaxLinhas)
        return m_emOrdem ? Destino::Parar : Destino::Ignorar;
    // Past the titles of row 1 a cell is never shown (a sheet whose rows come out of
    // order, which the formats do not allow, keeps the titles its first rows had).
    if (linha > 0 && m_colunas >= 0 && coluna >= m_colunas)
        return Destino::Ignorar;
    return Destino::Guardar;
}

// The false is passed on by callers as "stop reading". m_excedida stays set, so later cells are
// refused and planilha() returns only the error.
bool Celulas::excedeu() {
    m_excedida = true;
    m_folha = Folha();
    return false;
}

// False means that the reader should stop; a cell that is skipped or blank still gives true.
bool Celulas::definir(int linha, int coluna, QStringView texto) {
    switch (destino(linha, coluna)) {
    case Destino::Parar:
        return false;
    case Destino::Ignorar:
        return true;
    case Destino::Guardar:
        break;
    }
    texto = texto.trimmed();
    if (texto.isEmpty())
        return true;
    // Taken before the buffer grows: the old end is where this text begins. Cells keep offsets,
    // not pointers, because growing may move the buffer.
    const qsizetype inicio = m_folha.m_texto.size();
    std::memcpy(m_folha.m_texto.acrescentar(texto.size()), texto.utf16(), std::size_t(texto.size()) * 2);
    return registrar(linha, coluna, inicio, texto.size());
}

Celulas::Guardado Celulas::anexarUtf8Lento(QByteArrayView bytes) {
    Vetor<char16_t>& t = m_folha.m_texto;
    const qsizetype inicio = t.size();
    // One unit per byte is always enough: sequences of one, two or three bytes give one unit, four
    // bytes give two, and a bad byte gives one. The surplus is cut off by the resize below.
    char16_t* const comeco = t.acrescentar(bytes.size());
    char16_t* d = comeco;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const fim = p + bytes.size();
    while (p < fim) {
        const uchar b = *p;
        const int n = b < 0x80 ? 1 : sequenciaUtf8(p, fim - p);
        switch (n) {
        // Only one byte is skipped, so valid text right after a bad byte is not lost. E2 82 at the
        // end of the input gives two replacement characters.
        case 0:
            *d++ = QChar::ReplacementCharacter;
            ++p;
            continue;
        case 1:
            *d++ = b;
            break;
        case 2:
            *d++ = char16_t((b & 0x1F) << 6 | (p[1] & 0x3F));
            break;
        case 3:
            *d++ = char16_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            break;
        default: {
            // Above U+FFFF, so it takes a surrogate pair: F0 9F 98 80 is U+1F600 and becomes D83D
            // DE00.
            const char32_t u = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                               char32_t(p[2] & 0x3F) << 6 | char32_t(p[3] & 0x3F);
            *d++ = QChar::highSurrogate(u);
            *d++ = QChar::lowSurrogate(u);
        }
        }
        p += n;
    }
    // Other spaces (a no-break space) trimmed as any text is.
    const QStringView lido(comeco, d - comeco);
    const QStringView aparado = lido.trimmed();
    const qsizetype antes = aparado.isEmpty() ? 0 : aparado.data() - lido.data();
    // Trailing spaces are cut off, leading ones stay in the buffer unused. "  ab " stored at 100
    // leaves the size at 104 and returns start 102, length 2.
    t.resize(inicio + antes + aparado.size());
    return {quint32(inicio + antes), quint32(aparado.size())};
}

// Stores text without recording a cell for it; blank text gives length 0 at the current end.
Celulas::Guardado Celulas::guardar(QStringView texto) {
    texto = texto.trimmed();
    const qsizetype inicio = m_folha.m_texto.size();
    if (!texto.isEmpty())
        std::memcpy(m_folha.m_texto.acrescentar(texto.size()), texto.utf16(), std::size_t(texto.size()) * 2);
    return {quint32(inicio), quint32(texto.size())};
}

Celulas::Guardado Celulas::guardarUtf8(QByteArrayView texto) {
    bool ascii = true;
    for (char c : texto)
        ascii = ascii && uchar(c) < 0x80;
    return anexarUtf8(texto, ascii);
}

// Starts afresh but keeps the text, so places returned by guardar and guardarUtf8 remain valid.
// The buffer is moved out first because the assignment replaces m_folha.
void Celulas::recomecar() {
    Vetor<char16_t> texto = std::move(m_folha.m_texto);
    *this = Celulas();
    m_folha.m_texto = std::move(texto);
}

// Row `linha` is complete (the cells come in order): what it tells of the grid.
void Celulas::fechar(int linha) {
    if (linha == 0) {
        // The titles are the first cells kept.
        std::bitset<256> titulos;
        for (const Folha::Celula& c : std::as_const(m_folha.m_celulas)) {
            if (c.posicao >> 8 != 0)
                break;
            titulos.set(c.posicao & 0xFF);
        }
        m_colunas = 0;
        // Titles count only without a gap from column A on: with A, B and D filled, the grid has
        // two columns.
        while (m_colunas < kMaxColunas && titulos.test(m_colunas))
            ++m_colunas;
    }
    // A row lacking column A counts as empty even if other columns are filled.
    if (m_comA != linha && ++m_vaziasA == 3)
        m_basta = true;
}

// Moves the cells out and leaves this object's sheet empty, so it is called once, after the last
// cell.
Planilha Celulas::planilha() {
    Planilha p;
    if (m_excedida) {
        p.erro = kGrande;
        return p;
    }
    Vetor<Folha::Celula>& celulas = m_folha.m_celulas;
    const auto antes = [](const Folha::Celula& a, const Folha::Celula& b) { return a.posicao < b.posicao; };
    if (!m_ordenadas) {
        // Out of order, or a cell given twice: the last one given wins.
        std::stable_sort(celulas.begin(), celulas.end(), antes);
        qsizetype n = 0;
        for (qsizetype i = 0; i < celulas.size(); ++i) {
            // The stable sort keeps equal positions in the order given, so stepping back lets the
            // later cell overwrite the earlier one.
            if (n > 0 && celulas.at(n - 1).posicao == celulas.at(i).posicao)
                --n;
            celulas[n++] = celulas.at(i);
        }
        celulas.resize(n);
    }
    // Counted again from the final cells, as a title may have come after fechar set m_colunas.
    std::bitset<256> titulos;
    for (const Folha::Celula& c : std::as_const(celulas)) {
        if (c.posicao >> 8 != 0)
            break;
        titulos.set(c.posicao & 0xFF);
    }
    int colunas = 0;
    while (colunas < kMaxColunas && titulos.test(colunas))
        ++colunas;
    // One pass: down to the last row with column A before its third empty cell, only
    // the cells within kept, each row's first one noted.
    QList<quint32>& inicio = m_folha.m_inicioDaLinha;
    inicio.clear();
    int ultima = -1, vazias = 0, proxima = 0; // proxima: the first row not yet met
    qsizetype n = 0;
    // For example, rows 0 and 1 have column A and the next cell is in row 4, column B. Rows 2 and
    // 3 make two empty ones, row 4 the third, so the grid ends with row 1. The three need not be
    // consecutive.
    for (qsizetype i = 0; i < celulas.size(); ++i) {
        const Folha::Celula c = celulas.at(i);
        const int l = int(c.posicao >> 8);
        if (l >= proxima) {
            // Rows with no cell at all lack column A too.
            vazias += qMin(l, kMaxLinhas) - proxima;
            if (vazias >= 3 || l >= kMaxLinhas)
                break;
            // The cells are sorted, so the first one met in a row tells whether column A is
            // filled.
            if ((c.posicao & 0xFF) == 0) {
                ultima = l;
            } else if (++vazias == 3) {
                break;
            }
            // Skipped rows get the same start as this one, which makes their range empty.
            while (inicio.size() <= l)
                inicio.append(quint32(n));
            proxima = l + 1;
        }
        if (int(c.posicao & 0xFF) >= colunas)
            continue;
        if (n != i)
            celulas[n] = c;
        ++n;
    }
    // Rows noted after the last one with column A are taken back, along with their cells.
    if (ultima + 1 < inicio.size()) {
        n = inicio.at(ultima + 1);
        inicio.resize(ultima + 1);
    }
    // Adds the closing entry that celula() needs for the last row; an empty sheet gets just this
    // one.
    while (inicio.size() <= ultima + 1)
        inicio.append(quint32(n));
    celulas.resize(n);
    m_folha.m_linhas = ultima + 1;
    m_folha.m_colunas = colunas;
    p.linhas = std::move(m_folha);
    m_folha = Folha();
    return p;
}

// Length of the valid sequence at p, or 0. It reads p[0] unchecked, so n must be at least 1. Bytes
// 80 to C1 cannot begin a sequence and fall through to the last return.
int sequenciaUtf8(const uchar* p, qsizetype n) {
    const uchar b = p[0];
    const auto segue = [&](qsizetype i) { return i < n && (p[i] & 0xC0) == 0x80; };
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return segue(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!segue(1) || !segue(2))
            return 0;
        if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] >= 0xA0))
            return 0; // overlong, or a surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!segue(1) || !segue(2) || !segue(3))
            return 0;
        if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] >= 0x90))
            return 0; // overlong, or past U+10FFFF
        return 4;
    }
    return 0;
}

QString numero(double v) {
    return tarvio::formatters::TextoDoValor(QVariant(v));
}

namespace {

// The first section of a format code as tokens: what a time shows and the text
// between. Quoted text, escaped characters and brackets other than elapsed units are
// literal text or nothing.
struct Peca {
    enum Tipo { Texto, Horas, Minutos, Segundos, Fracao, AmPm, Ap, Dia, Ano } tipo;
    int largura = 0;
    // Elapsed time, written in brackets: it runs on instead of starting again at 24 hours or 60
    // minutes.
    bool decorrido = false;
    QString texto;
};

// "[h]:mm:ss.0" gives elapsed hours, ":", minutes of width 2, ":", seconds of width 2 and a
// fraction of one digit. An unclosed quote or bracket runs to the end of the code.
QList<Peca> pecas(const QString& codigo) {
    QList<Peca> r;
    const auto texto = [&](const QString& t) {
        if (!r.isEmpty() && r.last().tipo == Peca::Texto)
            r.last().texto += t;
        else
            r.append({Peca::Texto, 0, false, t});
    };
    const qsizetype n = codigo.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = codigo.at(i);
        const QChar m = ch.toLower();
        if (ch == ';')
            break;
        if (ch == '"') {
            const qsizetype fim = codigo.indexOf('"', i + 1);
            texto(codigo.mid(i + 1, (fim < 0 ? n : fim) - i - 1));
            i = fim < 0 ? n : fim + 1;
        } else if (ch == '\\' || ch == '_' || ch == '*') {
            // Each of the three takes the next character with it, but only the backslash shows it.
            if (ch == '\\' && i + 1 < n)
                texto(QString(codigo.at(i + 1)));
            i += 2;
        } else if (ch == '[') {
            const qsizetype fim = codigo.indexOf(']', i + 1);
            const QString dentro = codigo.mid(i + 1, (fim < 0 ? n : fim) - i - 1).toLower();
            i = fim < 0 ? n : fim + 1;
            // Only one letter repeated is an elapsed unit: [hh] is, [Red] is not and leaves
            // nothing.
            if (!dentro.isEmpty() && dentro.count(dentro.at(0)) == dentro.size()) {
                const QChar u = dentro.at(0);
                if (u == 'h')
                    r.append({Peca::Horas, int(dentro.size()), true, {}});
                else if (u == 'm')
                    r.append({Peca::Minutos, int(dentro.size()), true, {}});
                else if (u == 's')
                    r.append({Peca::Segundos, int(dentro.size()), true, {}});
            }
        } else if (codigo.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            // Tried before the single letters, or the "m" of "am/pm" would be taken for minutes.
            r.append({Peca::AmPm, 5, false, {}});
            i += 5;
        } else if (codigo.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            r.append({Peca::Ap, 3, false, {}});
            i += 3;
        } else if (m == 'h' || m == 'm' || m == 's' || m == 'd' || m == 'y') {
            qsizetype j = i;
            while (j < n && codigo.at(j).toLower() == m)
                ++j;
            const Peca::Tipo t = m == 'h'   ? Peca::Horas
                                 : m == 'm' ? Peca::Minutos
                                 : m == 's' ? Peca::Segundos
                                 : m == 'd' ? Peca::Dia
                                            : Peca::Ano;
            r.append({t, int(j - i), false, {}});
            i = j;
        } else if ((ch == '.' || ch == ',') && !r.isEmpty() && r.last().tipo == Peca::Segundos && i + 1 < n &&
                   codigo.at(i + 1) == '0') {
            qsizetype j = i + 1;
            while (j < n && codigo.at(j) == '0')
                ++j;
            // Fractions stop at three digits: "ss.0000" is shown as "ss.000".
            r.append({Peca::Fracao, int(qMin<qsizetype>(j - i - 1, 3)), false, {}});
            i = j;
        } else {
            texto(QString(ch));
            ++i;
        }
    }
    return r;
}

// Pads to two digits at most and never cuts: 5 at width 2 is "05", 123 stays "123".
QString preenchido(qint64 v, int largura) {
    return QString::number(v).rightJustified(qMax(1, qMin(largura, 2)), '0');
}

} // namespace

Formato formatoDe(int id, const QString& codigo) {
    if (codigo.isEmpty()) {
        if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
            return Formato::Data;
        if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
            return Formato::Hora;
        return Formato::Numero;
    }
    // A date wins over a time: "dd/mm/yyyy hh:mm" is Data, "mm:ss" is Hora, and "mm" alone is
    // Data.
    bool data = false, hora = false, mes = false;
    for (const Peca& p : pecas(codigo)) {
        switch (p.tipo) {
        case Peca::Dia:
        case Peca::Ano:
            data = true;
            break;
        case Peca::Minutos:
            (p.decorrido ? hora : mes) = true;
            break;
        case Peca::Horas:
        case Peca::Segundos:
        case Peca::AmPm:
        case Peca::Ap:
            hora = true;
            break;
        default:
            break;
        }
    }
    // "m" is the month unless an hour or a second stands by it.
    if (data || (mes && !hora))
        return Formato::Data;
    return hora ? Formato::Hora : Formato::Numero;
}

QString codigoDeHora(int id, const QString& codigo) {
    if (!codigo.isEmpty())
        return codigo;
    switch (id) {
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("h:mm");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        return QStringLiteral("[h]:mm:ss");
    case 47:
        return QStringLiteral("mm:ss.0");
    default:
        return QStringLiteral("h:mm:ss");
    }
}

QString dataSerial(double serial, bool base1904) {
    // The last day both systems show is 31/12/9999.
    const double ultimo = base1904 ? 2957003 : 2958465;
    // Written as a negation so that NaN, for which every comparison is false, is shown as a number
    // too.
    if (!(serial >= 0 && serial < ultimo + 1))
        return numero(serial);
    // The time of day is dropped. Serial 1 is 01/01/1900 and 59 is 28/02/1900; from 61, which is
    // 01/03/1900, the base moves back a day to make up for day 60.
    const qint64 dia = qint64(std::floor(serial));
    QDate d;
    if (base1904)
        d = QDate(1904, 1, 1).addDays(dia);
    else if (dia == 0)
        return QStringLiteral("00/01/1900");
    else if (dia == 60)
        return QStringLiteral("29/02/1900"); // Excel keeps the day 1900 never had
    else
        d = QDate(1899, 12, dia < 60 ? 31 : 30).addDays(dia);
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString horaSerial(double serial, const QString& codigo) {
    const QList<Peca> ps = pecas(codigo);
    int casas = 0;
    bool ampm = false;
    for (const Peca& p : ps) {
        if (p.tipo == Peca::Fracao)
            casas = qMax(casas, p.largura);
        ampm = ampm || p.tipo == Peca::AmPm || p.tipo == Peca::Ap;
    }
    qint64 escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    // Excel shows no negative time, nor one past 9999.
    if (!(serial >= 0 && serial < 2958466))
        return numero(serial);
    // Rounded once, at the finest fraction shown, and then split, so the carry reaches the
    // minutes: 59.96 seconds under "mm:ss.0" become 600 tenths and show as 01:00 with fraction 0,
    // not as 60 seconds.
    const qint64 total = std::llround(serial * 86400.0 * double(escala));
    const qint64 segundos = total / escala;
    const qint64 fracao = total % escala;
    const qint64 doDia = segundos % 86400;
    QString r;
    for (const Peca& p : ps) {
        switch (p.tipo) {
        case Peca::Texto:
            r += p.texto;
            break;
        case Peca::Horas: {
            // Serial 1.25 is 108000 seconds: 30 as elapsed hours, 6 as the hour of the day.
            qint64 h = p.decorrido ? segundos / 3600 : doDia / 3600;
            if (ampm && !p.decorrido)
                h = h % 12 == 0 ? 12 : h % 12;
            r += preenchido(h, p.largura);
            break;
        }
        case Peca::Minutos:
            r += preenchido(p.decorrido ? segundos / 60 : (segundos / 60) % 60, p.largura);
            break;
        case Peca::Segundos:
            r += preenchido(p.decorrido ? segundos : segundos % 60, p.largura);
            break;
        case Peca::Fracao: {
            qint64 f = fracao;
            // A shorter fraction beside a longer one drops the extra digits: 257 thousandths at
            // width 1 show 2.
            for (int i = p.largura; i < casas; ++i)
                f /= 10;
            r += QLocale().decimalPoint() + QString::number(f).rightJustified(p.largura, '0');
            break;
        }
        case Peca::AmPm:
            r += doDia < 43200 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case Peca::Ap:
            r += doDia < 43200 ? QStringLiteral("A") : QStringLiteral("P");
            break;
        default:
            break;
        }
    }
    return r;
}

// Replaces each "_x" plus four hex digits and "_" by the character of that code, so "_x0041_"
// becomes "A"; code 0 is dropped.
QString semEscapes(QString texto) {
    qsizetype i = texto.indexOf(QLatin1String("_x"));
    if (i < 0)
        return texto;
    QString r;
    r.reserve(texto.size());
    qsizetype desde = 0;
    while (i >= 0) {
        uint codigo = 0;
        bool ok = i + 7 <= texto.size() && texto.at(i + 6) == '_';
        for (qsizetype k = i + 2; ok && k < i + 6; ++k) {
            const char16_t c = texto.at(k).unicode();
            const int v = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            ok = v >= 0;
            codigo = codigo * 16 + uint(qMax(v, 0));
        }
        if (ok) {
            r += QStringView(texto).mid(desde, i - desde);
            if (codigo != 0)
                r += QChar(char16_t(codigo));
            // The search goes on after the closing "_", so decoded text is not decoded again:
            // "_x005F_x0041_" yields the literal "_x0041_".
            desde = i + 7;
            i = texto.indexOf(QLatin1String("_x"), desde);
        } else {
            // Not an escape: `desde` stays put, and the text is copied unchanged with the next
            // piece.
            i = texto.indexOf(QLatin1String("_x"), i + 1);
        }
    }
    r += QStringView(texto).mid(desde);
    return r;
}

} // namespace tarvio::planilha::interno
