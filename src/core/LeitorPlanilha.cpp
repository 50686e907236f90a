#include "core/LeitorPlanilha.h"

#include "core/Formatters.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QtEndian>
#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cmath>

namespace tarvio::planilha {

namespace {

const QString kInvalida = QStringLiteral("Planilha inválida ou protegida por senha!");
const QString kGrande = QStringLiteral("Planilha grande demais para importação!");
const QString kFormato =
    QStringLiteral("Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv");

// Cells by row and column, as far as the limits go.
class Celulas {
public:
    void definir(int linha, int coluna, const QString& texto) {
        if (linha < 0 || linha >= kMaxLinhas || coluna < 0 || coluna >= kMaxColunas || texto.isEmpty())
            return;
        while (m_linhas.size() <= linha)
            m_linhas.append(QStringList());
        QStringList& l = m_linhas[linha];
        while (l.size() <= coluna)
            l.append(QString());
        l[coluna] = texto;
    }

    // The sheet within its limits: the title columns and the rows counted in column A.
    // The cells are moved out, not copied: a large sheet is held once.
    QList<QStringList> recortar() {
        const auto vazia = [&](int l, int c) {
            return l >= m_linhas.size() || c >= m_linhas[l].size() || m_linhas[l][c].trimmed().isEmpty();
        };
        int colunas = 0;
        while (colunas < kMaxColunas && !vazia(0, colunas))
            ++colunas;
        int ultima = -1, vazias = 0;
        for (int l = 0; l < kMaxLinhas && l < m_linhas.size(); ++l) {
            if (!vazia(l, 0))
                ultima = l;
            else if (++vazias == 3)
                break;
        }
        m_linhas.resize(ultima + 1);
        for (QStringList& linha : m_linhas) {
            linha.resize(colunas);
            for (QString& celula : linha)
                celula = std::move(celula).trimmed();
        }
        return std::move(m_linhas);
    }

private:
    QList<QStringList> m_linhas;
};

QString numero(double v) {
    return tarvio::Formatters::TextoDoValor(QVariant(v));
}

QString dataSerial(double serial, bool base1904) {
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    return base.addDays(qint64(std::floor(serial))).toString(QStringLiteral("dd/MM/yyyy"));
}

QString dataIso(const char* texto) {
    const QDate d = QDate::fromString(QString::fromLatin1(texto).left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString::fromLatin1(texto);
}

// "B12" -> row 11, column 1.
bool referencia(QStringView r, int& linha, int& coluna) {
    int i = 0, c = 0;
    while (i < r.size() && r[i].isLetter()) {
        c = c * 26 + (r[i].toUpper().unicode() - 'A' + 1);
        if (c > 16384)
            return false;
        ++i;
    }
    bool ok = false;
    const int l = r.mid(i).toInt(&ok);
    if (!ok || c == 0 || l <= 0)
        return false;
    linha = l - 1;
    coluna = c - 1;
    return true;
}

// A number format that shows a date: the built-in ones or a custom code with day,
// month or year outside quotes and brackets.
bool formatoDeData(int id, const QString& codigo) {
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (codigo.isEmpty())
        return false;
    bool aspas = false, colchete = false;
    for (QChar ch : codigo) {
        if (ch == '"')
            aspas = !aspas;
        else if (!aspas && ch == '[')
            colchete = true;
        else if (!aspas && ch == ']')
            colchete = false;
        else if (!aspas && !colchete && QStringLiteral("dmyDMY").contains(ch))
            return true;
    }
    return false;
}

class Xlsx {
public:
    explicit Xlsx(const QString& caminho) : m_zip(caminho) {}

    Planilha ler() {
        Planilha p;
        if (!m_zip.open(QuaZip::mdUnzip)) {
            p.erro = kInvalida;
            return p;
        }
        qint64 total = 0;
        for (const QuaZipFileInfo64& i : m_zip.getFileInfoList64())
            total += qint64(i.uncompressedSize);
        if (total > kTamanhoMaximo) {
            p.erro = kGrande;
            return p;
        }
        QByteArray workbook;
        if (!parte(QStringLiteral("xl/workbook.xml"), workbook)) {
            p.erro = kFormato; // a zip that is no workbook of this kind (.ods, .docx)
            return p;
        }
        const QString folha = folhaAtiva(workbook);
        if (folha.isEmpty() || !m_zip.setCurrentFile(folha, QuaZip::csInsensitive)) {
            p.erro = kInvalida;
            return p;
        }
        {
            QByteArray textos, estilos;
            if (parte(QStringLiteral("xl/sharedStrings.xml"), textos))
                lerTextos(textos);
            if (parte(QStringLiteral("xl/styles.xml"), estilos))
                lerEstilos(estilos);
        }
        // The sheet, the largest part, is parsed as it is unpacked.
        QuaZipFile dados(&m_zip);
        if (!m_zip.setCurrentFile(folha, QuaZip::csInsensitive) || !dados.open(QIODevice::ReadOnly) ||
            !lerFolha(&dados) || dados.getZipError() != UNZ_OK) {
            p.erro = kInvalida;
            return p;
        }
        dados.close();
        p.linhas = m_celulas.recortar();
        return p;
    }

private:
    bool parte(const QString& nome, QByteArray& out) {
        if (!m_zip.setCurrentFile(nome, QuaZip::csInsensitive))
            return false;
        QuaZipFile f(&m_zip);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        out = f.readAll();
        return f.getZipError() == UNZ_OK;
    }

    // The part of the workbook's active sheet; notes the date system.
    QString folhaAtiva(const QByteArray& workbook) {
        QXmlStreamReader x(workbook);
        int ativa = 0;
        QStringList ids;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = x.attributes();
            if (x.name() == QLatin1String("workbookPr"))
                m_1904 = a.value(QLatin1String("date1904")) == QLatin1String("1") ||
                         a.value(QLatin1String("date1904")) == QLatin1String("true");
            else if (x.name() == QLatin1String("workbookView"))
                ativa = a.value(QLatin1String("activeTab")).toInt();
            else if (x.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute& at : a)
                    if (at.name() == QLatin1String("id"))
                        ids << at.value().toString();
        }
        if (x.hasError() || ids.isEmpty())
            return {};
        const QString id = ids.value(qBound(0, ativa, int(ids.size()) - 1));
        QByteArray rels;
        if (!parte(QStringLiteral("xl/_rels/workbook.xml.rels"), rels))
            return {};
        QXmlStreamReader r(rels);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("Relationship"))
                continue;
            if (r.attributes().value(QLatin1String("Id")) != id)
                continue;
            QString alvo = r.attributes().value(QLatin1String("Target")).toString();
            return alvo.startsWith('/') ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
        }
        return {};
    }

    void lerTextos(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        QString atual;
        int fonetica = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == QLatin1String("si"))
                    atual.clear();
                else if (x.name() == QLatin1String("rPh"))
                    ++fonetica;
                else if (x.name() == QLatin1String("t") && fonetica == 0)
                    atual += x.readElementText();
            } else if (t == QXmlStreamReader::EndElement) {
                if (x.name() == QLatin1String("si"))
                    m_textos << atual;
                else if (x.name() == QLatin1String("rPh"))
                    --fonetica;
            }
        }
    }

    void lerEstilos(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        QHash<int, QString> codigos;
        bool emXfs = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                const auto a = x.attributes();
                if (x.name() == QLatin1String("numFmt"))
                    codigos.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                   a.value(QLatin1String("formatCode")).toString());
                else if (x.name() == QLatin1String("cellXfs"))
                    emXfs = true;
                else if (emXfs && x.name() == QLatin1String("xf")) {
                    const int id = a.value(QLatin1String("numFmtId")).toInt();
                    m_estiloData << formatoDeData(id, codigos.value(id));
                }
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
                emXfs = false;
            }
        }
    }

    bool lerFolha(QIODevice* xml) {
        QXmlStreamReader x(xml);
        int linha = -1, coluna = -1, proximaColuna = 0;
        QString tipo, valor;
        int estilo = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                const auto a = x.attributes();
                if (x.name() == QLatin1String("row")) {
                    const int r = a.value(QLatin1String("r")).toInt();
                    linha = r > 0 ? r - 1 : linha + 1;
                    proximaColuna = 0;
                    if (linha >= kMaxLinhas)
                        break;
                } else if (x.name() == QLatin1String("c")) {
                    int l = linha;
                    if (!referencia(a.value(QLatin1String("r")), l, coluna))
                        coluna = proximaColuna;
                    proximaColuna = coluna + 1;
                    tipo = a.value(QLatin1String("t")).toString();
                    estilo = a.value(QLatin1String("s")).toInt();
                    valor.clear();
                } else if (x.name() == QLatin1String("v")) {
                    valor = x.readElementText();
                } else if (x.name() == QLatin1String("t") && tipo == QLatin1String("inlineStr")) {
                    valor += x.readElementText();
                }
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("c")) {
                m_celulas.definir(linha, coluna, texto(tipo, estilo, valor));
            }
        }
        return !x.hasError();
    }

    QString texto(const QString& tipo, int estilo, const QString& valor) const {
        if (tipo == QLatin1String("s"))
            return m_textos.value(valor.toInt());
        if (tipo == QLatin1String("b"))
            return valor == QLatin1String("1") ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
        if (tipo == QLatin1String("str") || tipo == QLatin1String("inlineStr") ||
            tipo == QLatin1String("e") || valor.isEmpty())
            return valor;
        bool ok = false;
        const double d = valor.toDouble(&ok);
        if (!ok)
            return valor;
        return m_estiloData.value(estilo) ? dataSerial(d, m_1904) : numero(d);
    }

    QuaZip m_zip;
    QStringList m_textos;
    QList<bool> m_estiloData;
    bool m_1904 = false;
    Celulas m_celulas;
};

// The name of the sheet an .xls opens on (its workbook window's active tab), read
// from the compound file's workbook stream, which FreeXL does not tell; empty when
// it cannot be told, and the first sheet is read.
class AbaAtivaXls {
public:
    explicit AbaAtivaXls(const QString& caminho) : m_arquivo(caminho) {}

    QString nome() {
        if (!m_arquivo.open(QIODevice::ReadOnly))
            return {};
        m_dados = m_arquivo.map(0, m_arquivo.size());
        m_tamanho = m_arquivo.size();
        if (!m_dados || m_tamanho < 512)
            return {};
        const QByteArray livro = fluxo();
        return livro.isEmpty() ? QString() : abaAtiva(livro, m_biff5);
    }

private:
    quint32 u32(qint64 pos) const {
        return pos >= 0 && pos + 4 <= m_tamanho ? qFromLittleEndian<quint32>(m_dados + pos) : 0xFFFFFFFFu;
    }
    quint16 u16(qint64 pos) const {
        return pos >= 0 && pos + 2 <= m_tamanho ? qFromLittleEndian<quint16>(m_dados + pos) : 0xFFFFu;
    }
    qint64 setor(quint32 n) const { return (qint64(n) + 1) << m_deslocamento; }

    // A chain of sectors as one stream.
    QByteArray cadeia(quint32 inicio, qint64 tamanho) const {
        QByteArray out;
        const qint64 passo = qint64(1) << m_deslocamento;
        quint32 n = inicio;
        for (int voltas = 0; n < quint32(m_fat.size()) && out.size() < tamanho; ++voltas) {
            const qint64 pos = setor(n);
            if (voltas > m_fat.size() || pos + passo > m_tamanho)
                return {}; // a loop, or past the end of the file
            out += QByteArray(reinterpret_cast<const char*>(m_dados + pos), qsizetype(passo));
            n = m_fat.at(n);
        }
        return out.size() >= tamanho ? out.left(qsizetype(tamanho)) : QByteArray();
    }

    // The "Workbook" (or older "Book") stream.
    QByteArray fluxo() {
        if (QByteArray(reinterpret_cast<const char*>(m_dados), 8) !=
            QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            return {};
        m_deslocamento = u16(0x1E);
        if (m_deslocamento != 9 && m_deslocamento != 12)
            return {};
        const qint64 porSetor = (qint64(1) << m_deslocamento) / 4;
        // The sectors of the allocation table: 109 in the header, the rest in a chain.
        const quint32 quantosFat = u32(0x2C);
        if (quantosFat > quint64(m_tamanho) >> m_deslocamento)
            return {};
        QList<quint32> setoresFat;
        for (int i = 0; i < 109; ++i)
            setoresFat << u32(0x4C + 4 * i);
        quint32 difat = u32(0x44);
        while (difat < 0xFFFFFFFAu && quint32(setoresFat.size()) < quantosFat) {
            for (qint64 i = 0; i < porSetor - 1; ++i)
                setoresFat << u32(setor(difat) + 4 * i);
            difat = u32(setor(difat) + 4 * (porSetor - 1));
        }
        for (quint32 i = 0; i < quantosFat && i < quint32(setoresFat.size()); ++i) {
            if (setoresFat.at(i) >= 0xFFFFFFFAu || setor(setoresFat.at(i)) >= m_tamanho)
                return {};
            for (qint64 k = 0; k < porSetor; ++k)
                m_fat << u32(setor(setoresFat.at(i)) + 4 * k);
        }
        // The directory, where the workbook stream is named.
        QByteArray entradas;
        {
            quint32 n = u32(0x30);
            for (int voltas = 0; n < quint32(m_fat.size()) && voltas <= m_fat.size(); ++voltas) {
                const qint64 pos = setor(n);
                if (pos + (qint64(1) << m_deslocamento) > m_tamanho)
                    return {};
                entradas += QByteArray(reinterpret_cast<const char*>(m_dados + pos),
                                       qsizetype(qint64(1) << m_deslocamento));
                n = m_fat.at(n);
            }
        }
        quint32 inicio = 0xFFFFFFFFu;
        qint64 tamanho = 0;
        for (qsizetype e = 0; e + 128 <= entradas.size() && inicio == 0xFFFFFFFFu; e += 128) {
            const auto* d = reinterpret_cast<const uchar*>(entradas.constData() + e);
            const int bytes = qMin<int>(qFromLittleEndian<quint16>(d + 0x40), 64);
            const QString nome =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(d), qMax(0, bytes / 2 - 1));
            if (d[0x42] == 2 && (nome == QLatin1String("Workbook") || nome == QLatin1String("Book"))) {
                m_biff5 = nome == QLatin1String("Book");
                inicio = qFromLittleEndian<quint32>(d + 0x74);
                tamanho = qFromLittleEndian<quint32>(d + 0x78);
            }
        }
        // Spreadsheet programs pad the workbook stream past the mini-stream cutoff; a
        // smaller one is left to FreeXL's first sheet.
        if (inicio == 0xFFFFFFFFu || tamanho < qint64(u32(0x38)) || tamanho > m_tamanho)
            return {};
        return cadeia(inicio, tamanho);
    }

    // The globals' sheet list and window, up to their end.
    static QString abaAtiva(const QByteArray& livro, bool biff5) {
        QStringList nomes;
        int ativa = 0;
        for (qsizetype pos = 0; pos + 4 <= livro.size();) {
            // Byte by byte: read through a pointer, GCC's bounds check takes an empty
            // array's shared byte for the buffer.
            const quint16 tipo = quint16(quint8(livro.at(pos)) | quint8(livro.at(pos + 1)) << 8);
            const quint16 tam = quint16(quint8(livro.at(pos + 2)) | quint8(livro.at(pos + 3)) << 8);
            const QByteArray d = livro.mid(pos + 4, tam);
            pos += 4 + tam;
            if (d.size() < tam || tipo == 0x000A) // cut short, or the end of the globals
                break;
            if (tipo == 0x003D && d.size() >= 12) {
                ativa = qFromLittleEndian<quint16>(d.constData() + 10);
            } else if (tipo == 0x0085 && d.size() >= 7) {
                // The name: bytes in the workbook's code page for BIFF5; for BIFF8 a
                // flag byte first, then bytes or UTF-16.
                const int n = quint8(d.at(6));
                const bool largo = !biff5 && d.size() >= 8 && (quint8(d.at(7)) & 1);
                const int inicio = biff5 ? 7 : 8;
                QString nome;
                if (largo && d.size() >= inicio + 2 * n)
                    nome = QString::fromUtf16(reinterpret_cast<const char16_t*>(d.constData() + inicio), n);
                else if (!largo && d.size() >= inicio + n)
                    nome = QString::fromLatin1(d.constData() + inicio, n);
                nomes << nome;
            }
        }
        return nomes.value(ativa);
    }

    QFile m_arquivo;
    const uchar* m_dados = nullptr;
    qint64 m_tamanho = 0;
    int m_deslocamento = 9;
    bool m_biff5 = false;
    QList<quint32> m_fat;
};

// The FreeXL index of the sheet the workbook opens on; 0 when it cannot be told.
unsigned short indiceDaAtiva(const void* xls, const QString& caminho) {
    const QString nome = AbaAtivaXls(caminho).nome();
    unsigned int folhas = 0;
    if (nome.isEmpty() || freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &folhas) != FREEXL_OK)
        return 0;
    for (unsigned int i = 0; i < folhas; ++i) {
        const char* n = nullptr;
        if (freexl_get_worksheet_name(xls, i, &n) == FREEXL_OK && n && QString::fromUtf8(n) == nome)
            return i;
    }
    return 0;
}

Planilha lerXls(const QString& caminho) {
    Planilha p;
    const void* xls = nullptr;
    if (freexl_open(QFile::encodeName(caminho).constData(), &xls) != FREEXL_OK) {
        if (xls)
            freexl_close(xls);
        p.erro = kInvalida;
        return p;
    }
    unsigned int protegida = 0, linhas = 0;
    unsigned short colunas = 0;
    if (freexl_get_info(xls, FREEXL_BIFF_PASSWORD, &protegida) != FREEXL_OK ||
        protegida == FREEXL_BIFF_OBFUSCATED ||
        freexl_select_active_worksheet(xls, indiceDaAtiva(xls, caminho)) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls, &linhas, &colunas) != FREEXL_OK) {
        freexl_close(xls);
        p.erro = kInvalida;
        return p;
    }
    Celulas celulas;
    for (unsigned int l = 0; l < linhas && l < unsigned(kMaxLinhas); ++l)
        for (unsigned short c = 0; c < colunas && c < kMaxColunas; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(xls, l, c, &v) != FREEXL_OK)
                continue;
            QString t;
            switch (v.type) {
            case FREEXL_CELL_INT:
                t = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                t = numero(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                t = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                t = dataIso(v.value.text_value);
                break;
            case FREEXL_CELL_TIME:
                t = QString::fromLatin1(v.value.text_value);
                break;
            default:
                break;
            }
            celulas.definir(int(l), int(c), t);
        }
    freexl_close(xls);
    p.linhas = celulas.recortar();
    return p;
}

// Windows-1252 where the bytes are no UTF-8.
QString decodificar(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += b >= 0x80 && b < 0xA0 ? QChar(k80[b - 0x80]) : QChar(b);
    }
    return out;
}

Planilha lerCsv(const QString& caminho) {
    Planilha p;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        p.erro = kInvalida;
        return p;
    }
    if (f.size() > kTamanhoMaximo) {
        p.erro = kGrande;
        return p;
    }
    const QString texto = decodificar(f.readAll());
    // The separator is the one the title line uses more, outside quotes.
    int pv = 0, vg = 0;
    bool aspas = false;
    for (QChar ch : texto) {
        if (ch == '"')
            aspas = !aspas;
        else if (!aspas && (ch == '\n' || ch == '\r'))
            break;
        else if (!aspas && ch == ';')
            ++pv;
        else if (!aspas && ch == ',')
            ++vg;
    }
    const QChar sep = pv >= vg ? QChar(';') : QChar(',');
    Celulas celulas;
    int linha = 0, coluna = 0;
    QString campo;
    aspas = false;
    for (qsizetype i = 0; i < texto.size() && linha < kMaxLinhas; ++i) {
        const QChar ch = texto[i];
        if (aspas) {
            if (ch == '"' && i + 1 < texto.size() && texto[i + 1] == '"') {
                campo += '"';
                ++i;
            } else if (ch == '"') {
                aspas = false;
            } else {
                campo += ch;
            }
        } else if (ch == '"') {
            aspas = true;
        } else if (ch == sep) {
            celulas.definir(linha, coluna++, campo);
            campo.clear();
        } else if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
                ++i;
            celulas.definir(linha++, coluna, campo);
            campo.clear();
            coluna = 0;
        } else {
            campo += ch;
        }
    }
    celulas.definir(linha, coluna, campo);
    p.linhas = celulas.recortar();
    return p;
}

} // namespace

Planilha LerPlanilha(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        Planilha p;
        p.erro = kInvalida;
        return p;
    }
    const QByteArray inicio = f.read(8);
    f.close();
    if (inicio.startsWith("PK\x03\x04"))
        return Xlsx(caminho).ler();
    if (inicio.startsWith("\xD0\xCF\x11\xE0"))
        return lerXls(caminho); // also what an encrypted .xlsx is: FreeXL refuses it
    return lerCsv(caminho);
}

} // namespace tarvio::planilha
