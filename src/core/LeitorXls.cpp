/*
 * Takes the workbook stream out of the compound file and walks its records in two stages: the
 * globals, then one sheet, whose cells go to the receptor as they are met. The globals have to
 * come first, since cells name styles and shared strings by their position in lists filled there.
 * Reads go through a bounds-checked view, and strings that run over into continuation records are
 * read by a cursor that joins the pieces. The receptor gets the formats before the first cell and
 * can end the reading by returning false. A separate check looks at a file's first bytes for
 * formats to be refused.
 */
#include "core/LeitorXls.h"

#include "core/ArquivoComposto.h"

#include <QHash>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <bit>

namespace tarvio::planilha::xls {

namespace {

// Record types of the workbook stream.
constexpr quint16 kFormula = 0x0006;
// Ends the globals, a sheet and a chart inside a sheet alike, so the sheet reader counts levels to
// know whose end it has met.
constexpr quint16 kEof = 0x000A;
constexpr quint16 kDataBase = 0x0022; // DATEMODE: 1 for the 1904 date system
constexpr quint16 kSenha = 0x002F;    // FILEPASS: the rest of the stream is encrypted
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kJanela = 0x003D; // WINDOW1
constexpr quint16 kPaginaDeCodigo = 0x0042;
constexpr quint16 kFolha = 0x0085; // BOUNDSHEET
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kRotuloRico = 0x00D6; // RSTRING
constexpr quint16 kEstilo = 0x00E0;     // XF
constexpr quint16 kTextos = 0x00FC;     // SST
constexpr quint16 kRotuloSst = 0x00FD;
constexpr quint16 kNumero = 0x0203;
constexpr quint16 kRotulo = 0x0204;
constexpr quint16 kLogicoOuErro = 0x0205;
constexpr quint16 kTextoDaFormula = 0x0207; // STRING
constexpr quint16 kRk = 0x027E;
constexpr quint16 kFormato = 0x041E;
constexpr quint16 kBof = 0x0809;

// The stream, every read checked; outside it reads as zero.
class Bytes {
public:
    // Keeps a pointer and no copy, so the bytes viewed must outlive this object and everything
    // that reads through it.
    explicit Bytes(QByteArrayView v) : m_d(reinterpret_cast<const uchar*>(v.data())), m_n(v.size()) {}
    qint64 tamanho() const { return m_n; }
    // The bounds check lives here, and the wider reads are built on it: a u16 at a last byte of
    // 0x34 gives 0x0034.
    quint8 u8(qint64 i) const { return i >= 0 && i < m_n ? m_d[i] : 0; }
    quint16 u16(qint64 i) const { return quint16(u8(i) | u8(i + 1) << 8); }
    quint32 u32(qint64 i) const { return quint32(u16(i)) | quint32(u16(i + 2)) << 16; }
    // The eight bytes are put together low half first, so the result does not depend on the byte
    // order of the machine.
    double f64(qint64 i) const { return std::bit_cast<double>(quint64(u32(i)) | quint64(u32(i + 4)) << 32); }

private:
    const uchar* m_d;
    qint64 m_n;
};

// Positions count from the start of the stream. A record at 100 with 14 bytes of data has dados
// 104 and proximo 118.
struct Registro {
    quint16 tipo = 0;
    qint64 dados = 0;
    qint64 tamanho = 0;
    qint64 proximo = 0;
};

// The record at pos; false at the end of the stream or when it is cut short.
bool registro(const Bytes& b, qint64 pos, Registro& r) {
    if (pos < 0 || pos + 4 > b.tamanho())
        return false;
    r.tipo = b.u16(pos);
    r.tamanho = b.u16(pos + 2);
    r.dados = pos + 4;
    r.proximo = r.dados + r.tamanho;
    // The fields are already filled when the data run past the end, so they are to be used after a
    // true result. As proximo is at least pos + 4, a loop that follows it moves forward.
    return r.proximo <= b.tamanho();
}

// A record and the CONTINUE records after it, read as one, except that characters
// carried on into the next piece start there with a new flag byte (one or two bytes
// a character).
class Trechos {
public:
    // The pieces are collected up front as start and end positions. With continuar false there is
    // just the record's own, and a string that leaves it fails.
    Trechos(const Bytes& b, const Registro& r, bool continuar) : m_b(b) {
        m_pedacos.append({r.dados, r.proximo});
        // Ends at the first record that is not a CONTINUE, or at the end of the stream.
        for (qint64 p = r.proximo; continuar;) {
            Registro c;
            if (!registro(b, p, c) || c.tipo != kContinue)
                break;
            m_pedacos.append({c.dados, c.proximo});
            p = c.proximo;
        }
        m_pos = r.dados;
        m_fim = r.proximo;
    }

    // Crosses into the next piece without looking for a flag byte: numbers and skipped data go
    // straight on, and only characters restart with a flag.
    bool u8(quint8& v) {
        if (!disponivel())
            return false;
        v = m_b.u8(m_pos++);
        return true;
    }
    bool u16(quint16& v) {
        quint8 a = 0, b = 0;
        if (!u8(a) || !u8(b))
            return false;
        v = quint16(a | b << 8);
        return true;
    }
    bool u32(quint32& v) {
        quint16 a = 0, b = 0;
        if (!u16(a) || !u16(b))
            return false;
        v = quint32(a) | quint32(b) << 16;
        return true;
    }
    // Steps piece by piece, so a skip may span several of them. Skipping zero bytes succeeds even
    // at the very end.
    bool pular(qint64 n) {
        while (n > 0) {
            if (!disponivel())
                return false;
            const qint64 k = qMin(n, m_fim - m_pos);
            m_pos += k;
            n -= k;
        }
        return true;
    }
    bool caracteres(int n, bool largos, QString& out) {
        // Sized beforehand and filled in runs. Of 10 characters, 6 may end one piece a byte each,
        // and the other 4 take 8 bytes of the next when its flag says so.
        out.resize(n);
        QChar* d = out.data();
        int feitos = 0;
        while (feitos < n) {
            // Does not go through disponivel(), which would change pieces without taking the flag
            // byte and let it pass for a character.
            if (m_pos == m_fim) {
                if (!proximo())
                    return false;
                // An empty piece has no flag byte to take; the loop then moves on to the one after
                // it.
                if (m_pos < m_fim)
                    largos = m_b.u8(m_pos++) & 1;
                continue;
            }
            // Whole characters left in this piece. A single byte left over while reading two-byte
            // characters gives 0, which ends the reading as damaged.
            const qint64 cabem = (m_fim - m_pos) / (largos ? 2 : 1);
            if (cabem == 0)
                return false; // half a character
            const int k = int(qMin<qint64>(cabem, n - feitos));
            for (int i = 0; i < k; ++i) {
                d[feitos + i] = largos ? QChar(m_b.u16(m_pos)) : QChar(m_b.u8(m_pos));
                m_pos += largos ? 2 : 1;
            }
            feitos += k;
        }
        return true;
    }
    bool vazio() { return !disponivel(); }

private:
    bool disponivel() {
        // A loop and not a single test, because a CONTINUE record may be empty.
        while (m_pos == m_fim)
            if (!proximo())
                return false;
        return true;
    }
    bool proximo() {
        if (m_atual + 1 >= m_pedacos.size())
            return false;
        ++m_atual;
        m_pos = m_pedacos[m_atual].first;
        m_fim = m_pedacos[m_atual].second;
        return true;
    }

    const Bytes& m_b;
    QVarLengthArray<std::pair<qint64, qint64>, 4> m_pedacos;
    qsizetype m_atual = 0;
    qint64 m_pos = 0, m_fim = 0;
};

QString textoDoErro(quint8 codigo) {
    // Codes not listed give #N/A, and that includes 0x2A, Excel's own code for it.
    switch (codigo) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

// An RK number: a double's high 30 bits or a 30-bit integer, perhaps times 100.
double rk(quint32 v) {
    // Bit 1 picks the integer and bit 0 the division by 100: 495 is 123 * 4 + 3, so it gives 123 /
    // 100 = 1.23. The shift is done on a signed value to keep negative integers negative.
    // Otherwise the flag bits are cleared and the rest becomes the upper half of a double.
    const double d = (v & 2) ? double(qint32(v) >> 2) : std::bit_cast<double>(quint64(v & 0xFFFFFFFCu) << 32);
    return (v & 1) ? d / 100 : d;
}

// The name the text decoder knows an Excel 5/95 code page by.
QByteArray nomeDaPagina(int pagina) {
    switch (pagina) {
    case 367:
        return "US-ASCII";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
    case 32768:
        return "macintosh";
    default:
        break;
    }
    if ((pagina >= 1250 && pagina <= 1258) || pagina == 874)
        return "windows-" + QByteArray::number(pagina);
    // The name is built and not checked here: when no decoder exists for it, the caller falls back
    // to windows-1252.
    if (pagina >= 437 && pagina <= 869)
        return "cp" + QByteArray::number(pagina);
    return "windows-1252";
}

class Leitor {
public:
    Leitor(QByteArrayView fluxo, Receptor& receptor) : m_b(fluxo), m_receptor(receptor) {}

    Resultado ler() {
        qint64 inicioDaFolha = -1;
        const Resultado r = globais(inicioDaFolha);
        if (r != Resultado::Lida)
            return r;
        // One entry for each XF record, in their order, so a cell's style number is an index into
        // it. An id with no FORMAT record, as built-in formats may be, gets an empty code.
        QList<Formato> formatos;
        formatos.reserve(m_formatoDoEstilo.size());
        for (int id : std::as_const(m_formatoDoEstilo))
            formatos.append({id, m_codigos.value(id)});
        m_receptor.formatos(formatos, m_1904);
        // A workbook with no worksheet, just charts for instance, counts as read and gives no
        // cells.
        return inicioDaFolha < 0 ? Resultado::Lida : folha(inicioDaFolha);
    }

private:
    struct Folha {
        quint32 inicio;
        quint8 tipo; // 0 a worksheet
    };

    // The workbook's globals, up to their EOF; tells where the sheet to read starts.
    Resultado globais(qint64& inicioDaFolha) {
        Registro r;
        if (!registro(m_b, 0, r))
            return Resultado::Invalida;
        if (r.tipo == 0x0009 || r.tipo == 0x0209 || r.tipo == 0x0409)
            return Resultado::NaoSuportada; // Excel 2.x to 4.0
        if (r.tipo != kBof || r.tamanho < 4)
            return Resultado::Invalida;
        const quint16 versao = m_b.u16(r.dados);
        // The second field is the kind of substream: 0x0005 is the workbook's globals, and a
        // stream that opens with a lone sheet is turned away.
        if ((versao != 0x0600 && versao != 0x0500) || m_b.u16(r.dados + 2) != 0x0005)
            return Resultado::NaoSuportada;
        m_biff8 = versao == 0x0600;
        QList<Folha> folhas;
        int ativa = -1;
        bool fim = false;
        // Testing fim first stops the walk at the globals' own EOF, so the sheets after it are not
        // taken for more globals.
        for (qint64 pos = r.proximo; !fim && registro(m_b, pos, r); pos = r.proximo) {
            const qint64 d = r.dados;
            switch (r.tipo) {
            case kEof:
                fim = true;
                break;
            case kSenha:
                return Resultado::Invalida;
            case kPaginaDeCodigo:
                // Excel 97 strings carry their own character width, so the code page matters to
                // the older format alone. Texts are decoded as their records are met, so this one
                // has to come before them.
                if (!m_biff8 && r.tamanho >= 2) {
                    m_decodificador = QStringDecoder(nomeDaPagina(m_b.u16(d)).constData());
                    if (!m_decodificador.isValid())
                        m_decodificador = QStringDecoder("windows-1252");
                }
                break;
            case kDataBase:
                m_1904 = r.tamanho >= 2 && m_b.u16(d) == 1;
                break;
            case kJanela:
                // The first window's active tab counts; further WINDOW1 records are ignored.
                if (ativa < 0 && r.tamanho >= 12)
                    ativa = m_b.u16(d + 10);
                break;
            case kFolha:
                // Kept in record order, because the active tab is an index into this list.
                if (r.tamanho >= 6)
                    folhas.append({m_b.u32(d), m_b.u8(d + 5)});
                break;
            case kEstilo:
                if (r.tamanho >= 4)
                    m_formatoDoEstilo.append(m_b.u16(d + 2));
                break;
            case kFormato: {
                if (r.tamanho < 3)
                    break;
                bool ok = true;
                QString codigo;
                if (m_biff8) {
                    Trechos t(m_b, r, false);
                    ok = t.pular(2) && textoBiff8(t, codigo);
                } else {
                    codigo = textoBiff5(r, 2, 1, ok);
                }
                // A code that could not be read is left out, and its styles then report just the
                // id.
                if (ok)
                    m_codigos.insert(m_b.u16(d), codigo);
                break;
            }
            case kTextos:
                // A broken table fails the whole file: cells point into it by number, and a lost
                // string would give later cells the wrong text.
                if (m_biff8 && !textos(r))
                    return Resultado::Invalida;
                break;
            default:
                break;
            }
        }
        // A stream cut short is a damaged file: part of a sheet would replace a table.
        if (!fim || folhas.isEmpty())
            return Resultado::Invalida;
        // The sheet in front; when that is no worksheet, the first worksheet.
        qsizetype escolhida = ativa >= 0 && ativa < folhas.size() && folhas[ativa].tipo == 0 ? ativa : -1;
        // With tab 2 active and a chart on it, escolhida is still -1 here and the first entry of
        // type 0 is taken. With no such entry it stays -1.
        for (qsizetype i = 0; i < folhas.size() && escolhida < 0; ++i)
            if (folhas[i].tipo == 0)
                escolhida = i;
        inicioDaFolha = escolhida < 0 ? -1 : qint64(folhas[escolhida].inicio);
        return Resultado::Lida;
    }

    // The shared strings: each a count, flags, the runs' and phonetic data's sizes,
    // the characters, then the runs and phonetic data, passed over.
    bool textos(const Registro& r) {
        Trechos t(m_b, r, true);
        quint32 total = 0, unicos = 0;
        if (!t.u32(total) || !t.u32(unicos))
            return false;
        // The stated count is an upper bound: the loop also ends when the data run out. A cell
        // that points past the strings found is refused when the sheet is read.
        for (quint32 i = 0; i < unicos && !t.vazio(); ++i) {
            quint16 n = 0, execucoes = 0;
            quint8 flags = 0;
            quint32 fonetica = 0;
            // The order of the tests is the order of the fields in the record. The two sizes are
            // there when their flag is set, and otherwise stay 0 and skip nothing.
            if (!t.u16(n) || !t.u8(flags) || ((flags & 0x08) && !t.u16(execucoes)) ||
                ((flags & 0x04) && !t.u32(fonetica)))
                return false;
            QString s;
            if (!t.caracteres(n, flags & 1, s) || !t.pular(4 * qint64(execucoes)) || !t.pular(fonetica))
                return false;
            m_textos.append(s);
        }
        return true;
    }

    // An Excel 97 string: a 16-bit count, a flag byte, the characters.
    bool textoBiff8(Trechos& t, QString& out) {
        quint16 n = 0;
        quint8 flags = 0;
        return t.u16(n) && t.u8(flags) && t.caracteres(n, flags & 1, out);
    }

    // An Excel 5 string at the record's offset: a count of 1 or 2 bytes, then bytes in
    // the workbook's code page.
    QString textoBiff5(const Registro& r, qint64 deslocamento, int bytesDoTamanho, bool& ok) {
        const qint64 p = r.dados + deslocamento;
        const qint64 n = bytesDoTamanho == 1 ? m_b.u8(p) : m_b.u16(p);
        const qint64 inicio = p + bytesDoTamanho;
        // Held against the record's own size, not the stream's. A label's text at 6 with a 2-byte
        // count of 10 needs a record of at least 18 bytes.
        ok = deslocamento + bytesDoTamanho + n <= r.tamanho;
        if (!ok)
            return {};
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        bool ascii = true;
        for (qint64 i = 0; i < n; ++i) {
            bytes[qsizetype(i)] = char(m_b.u8(inicio + i));
            ascii = ascii && m_b.u8(inicio + i) < 0x80;
        }
        // Plain ASCII goes without the decoder, as does any text when there is no usable one.
        if (ascii || !m_decodificador.isValid())
            return QString::fromLatin1(bytes);
        // Drops what an earlier string may have left half decoded, such as the first byte of a
        // two-byte character.
        m_decodificador.resetState();
        return m_decodificador.decode(bytes);
    }

    // The one way out to the receptor. Callers set the number or the text in m_valor first; the
    // other field keeps what an earlier cell left, so tipo tells which one counts.
    bool celula(int linha, int coluna, int estilo, Valor::Tipo tipo) {
        m_valor.tipo = tipo;
        m_valor.estilo = estilo;
        return m_receptor.celula(linha, coluna, m_valor);
    }
    bool numero(int linha, int coluna, int estilo, double v) {
        m_valor.numero = v;
        return celula(linha, coluna, estilo, Valor::Numero);
    }
    bool texto(int linha, int coluna, int estilo, const QString& s) {
        // An empty text is not reported as a cell, and true lets the reading go on.
        if (s.isEmpty())
            return true;
        m_valor.texto = s;
        return celula(linha, coluna, estilo, Valor::Texto);
    }

    // The sheet's cells, up to its EOF; the records of a chart inside it (between a
    // BOF and its EOF) are passed over.
    Resultado folha(qint64 pos) {
        Registro r;
        if (!registro(m_b, pos, r) || r.tipo != kBof)
            return Resultado::Invalida;
        // The BOF just read counts as level 1; each inner BOF adds one and each EOF takes one
        // away.
        int nivel = 1;
        // A formula's text result comes in the STRING record after it.
        int formulaLinha = -1, formulaColuna = 0, formulaEstilo = 0;
        for (qint64 p = r.proximo; nivel > 0 && registro(m_b, p, r); p = r.proximo) {
            if (r.tipo == kBof) {
                ++nivel;
                continue;
            }
            if (r.tipo == kEof) {
                --nivel;
                continue;
            }
            // CONTINUE records were already read together with the record they extend.
            if (nivel != 1 || r.tipo == kContinue)
                continue;
            const qint64 d = r.dados;
            // Read before the type is known. For records that are no cells the three numbers mean
            // nothing and go unused.
            const int linha = m_b.u16(d), coluna = m_b.u16(d + 2), estilo = m_b.u16(d + 4);
            if (r.tipo == kTextoDaFormula) {
                QString s;
                // The text takes the position and style kept from its formula. With no formula
                // waiting, the record is passed over unread.
                if (formulaLinha >= 0 && !rotulo(r, s, 0))
                    return Resultado::Invalida;
                if (formulaLinha >= 0 && !texto(formulaLinha, formulaColuna, formulaEstilo, s))
                    return Resultado::Lida;
                formulaLinha = -1;
                continue;
            }
            bool continua = true;
            switch (r.tipo) {
            case kNumero:
                if (r.tamanho < 14)
                    return Resultado::Invalida;
                continua = numero(linha, coluna, estilo, m_b.f64(d + 6));
                break;
            case kRk:
                if (r.tamanho < 10)
                    return Resultado::Invalida;
                continua = numero(linha, coluna, estilo, rk(m_b.u32(d + 6)));
                break;
            case kMulRk: {
                if (r.tamanho < 6)
                    return Resultado::Invalida;
                // After row and first column come 6-byte entries, a style and an RK number each,
                // and then 2 bytes of last column. A size of 24 gives (24 - 6) / 6 = 3 cells side
                // by side.
                const qint64 n = (r.tamanho - 6) / 6;
                for (qint64 i = 0; i < n && continua; ++i)
                    continua =
                        numero(linha, int(coluna + i), m_b.u16(d + 4 + 6 * i), rk(m_b.u32(d + 6 + 6 * i)));
                break;
            }
            case kRotuloSst: {
                if (r.tamanho < 10)
                    return Resultado::Invalida;
                const quint32 i = m_b.u32(d + 6);
                if (i >= quint32(m_textos.size()))
                    return Resultado::Invalida;
                continua = texto(linha, coluna, estilo, m_textos.at(qsizetype(i)));
                break;
            }
            case kRotulo:
            case kRotuloRico: {
                QString s;
                if (!rotulo(r, s, 6))
                    return Resultado::Invalida;
                continua = texto(linha, coluna, estilo, s);
                break;
            }
            case kLogicoOuErro:
                if (r.tamanho < 8)
                    return Resultado::Invalida;
                // Byte 7 tells an error from a logical value, and byte 6 holds the error code or
                // the value.
                continua = logicoOuErro(linha, coluna, estilo, m_b.u8(d + 7), m_b.u8(d + 6));
                break;
            case kFormula:
                if (r.tamanho < 20)
                    return Resultado::Invalida;
                // The result fills bytes 6 to 13. 0xFFFF at the top marks a result that is no
                // number; byte 6 then gives its kind and byte 8 its value.
                if (m_b.u16(d + 12) != 0xFFFF) {
                    continua = numero(linha, coluna, estilo, m_b.f64(d + 6));
                } else if (m_b.u8(d + 6) == 0) {
                    formulaLinha = linha;
                    formulaColuna = coluna;
                    formulaEstilo = estilo;
                    continue; // the STRING record may come after an array or shared formula
                } else if (m_b.u8(d + 6) == 1 || m_b.u8(d + 6) == 2) {
                    continua = logicoOuErro(linha, coluna, estilo, m_b.u8(d + 6) == 2, m_b.u8(d + 8));
                }
                break; // 3: an empty text
            default:
                continue; // not a cell: a pending formula text is still to come
            }
            // A new cell cancels a formula still waiting for its text, so a later STRING record
            // cannot be put in the wrong place.
            formulaLinha = -1;
            if (!continua)
                return Resultado::Lida; // the receptor wants no more
        }
        return nivel == 0 ? Resultado::Lida : Resultado::Invalida; // cut before its EOF
    }

    bool logicoOuErro(int linha, int coluna, int estilo, bool erro, quint8 valor) {
        if (erro) {
            m_valor.texto = textoDoErro(valor);
            return celula(linha, coluna, estilo, Valor::Erro);
        }
        m_valor.numero = valor ? 1 : 0;
        return celula(linha, coluna, estilo, Valor::Logico);
    }

    // A label's or a formula's text at the record's offset: Excel 97 strings may go on
    // into CONTINUE records.
    bool rotulo(const Registro& r, QString& out, qint64 deslocamento) {
        // Excel 5 labels are read from their one record, with a 2-byte count, where that format's
        // FORMAT codes have a count of 1 byte.
        if (!m_biff8) {
            bool ok = false;
            out = textoBiff5(r, deslocamento, 2, ok);
            return ok;
        }
        Trechos t(m_b, r, true);
        return t.pular(deslocamento) && textoBiff8(t, out);
    }

    Bytes m_b;
    Receptor& m_receptor;
    bool m_biff8 = true;
    bool m_1904 = false;
    // Stays in use when an Excel 5/95 workbook names no code page.
    QStringDecoder m_decodificador{"windows-1252"};
    QList<int> m_formatoDoEstilo;
    QHash<int, QString> m_codigos;
    QStringList m_textos;
    // Reused from cell to cell and handed over by reference.
    Valor m_valor;
};

} // namespace

Resultado Ler(QByteArrayView arquivo, Receptor& receptor) {
    ArquivoComposto composto(arquivo);
    if (!composto.valido())
        return Resultado::Invalida;
    QByteArray livro;
    auto f = composto.fluxo(u"Workbook", livro);
    // Tried when the first stream is absent, not when it is damaged: a broken Workbook stream
    // fails the file even if there is a Book stream beside it.
    if (f == ArquivoComposto::Fluxo::Ausente)
        f = composto.fluxo(u"Book", livro); // Excel 5/95
    if (f == ArquivoComposto::Fluxo::Ausente) {
        // An encrypted .xlsx is such a container too.
        QByteArray pacote;
        return composto.fluxo(u"EncryptedPackage", pacote) == ArquivoComposto::Fluxo::Ausente
                   ? Resultado::NaoSuportada
                   : Resultado::Invalida;
    }
    if (f != ArquivoComposto::Fluxo::Lido)
        return Resultado::Invalida;
    // The reader looks into livro without copying it, so livro has to live until ler() returns.
    return Leitor(QByteArrayView(livro), receptor).ler();
}

bool FormatoRecusado(QByteArrayView inicio) {
    // Bytes outside the given start read as zero, so a very short file needs no checks of its own.
    const auto u = [&](qsizetype i) { return i >= 0 && i < inicio.size() ? quint8(inicio[i]) : quint8(0); };
    // A BOF record outside a container: Excel 2.x to 4.0, or a bare later stream.
    if (u(0) == 0x09 && (u(1) == 0 || u(1) == 2 || u(1) == 4 || u(1) == 8) && u(3) == 0 && u(2) >= 4 &&
        u(2) <= 20) {
        // The substream type follows the 4-byte header and the 2-byte version. The bytes 09 08 10
        // 00 00 06 05 00 give 0x0005, a workbook's globals.
        const int tipo = u(6) | u(7) << 8;
        if (tipo == 0x0005 || tipo == 0x0010 || tipo == 0x0020 || tipo == 0x0040 || tipo == 0x0100)
            return true;
    }
    // Markup: Excel's XML spreadsheet, a web page or a web archive, in UTF-8 or UTF-16.
    qsizetype i = 0, passo = 1, byte = 0;
    // The byte order mark sets where the text starts, the step between characters, and which byte
    // of a UTF-16 pair is the low one.
    if (u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF) {
        i = 3;
    } else if (u(0) == 0xFF && u(1) == 0xFE) {
        i = 2;
        passo = 2;
    } else if (u(0) == 0xFE && u(1) == 0xFF) {
        i = 2;
        passo = 2;
        byte = 1;
    }
    QByteArray comeco;
    // Sixteen characters are enough, as the longest mark below has 14.
    for (; i + byte < inicio.size() && comeco.size() < 16; i += passo) {
        const quint8 c = u(i + byte);
        // The other byte of the pair. When it is not zero the character is not ASCII and can be no
        // part of a mark.
        if (passo == 2 && u(i + 1 - byte) != 0)
            break;
        // White space is skipped before the first character and kept after it, since "<!doctype
        // html" has a space inside.
        if (comeco.isEmpty() && (c == ' ' || c == '\t' || c == '\r' || c == '\n'))
            continue;
        comeco += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    for (const char* marca : {"<?xml", "<html", "<!doctype html", "<table", "<head", "<body", "<meta",
                              "<style", "<!--", "mime-version:"})
        if (comeco.startsWith(marca))
            return true;
    return false;
}

} // namespace tarvio::planilha::xls
