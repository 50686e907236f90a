// The .xlsx reader: the package's parts found through its relationships, the active
// sheet parsed as it is unpacked.
#include "core/Formatters.h"
#include "core/LeitorPlanilhaInterno.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstring>
#include <iterator>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace tarvio::planilha {

using namespace interno;

namespace {

// "B12" -> row 11, column 1.
bool referencia(QStringView r, int& linha, int& coluna) {
    // Letters count in base 26 with A as 1: "AB12" gives 1 * 26 + 2 = 28, so column 27, row 11.
    // The limit of 16384 columns is tested at each letter, which also keeps a long run of letters
    // from overflowing.
    int i = 0, c = 0;
    while (i < r.size() && r[i].isLetter()) {
        c = c * 26 + (r[i].toUpper().unicode() - 'A' + 1);
        if (c > 16384)
            return false;
        ++i;
    }
    bool ok = false;
    const int l = r.mid(i).toInt(&ok);
    // "B" has no row and "12" no column, and both are refused. linha and coluna are left as they
    // were on false.
    if (!ok || c == 0 || l <= 0)
        return false;
    linha = l - 1;
    coluna = c - 1;
    return true;
}

// The folder of a part ("xl/" of "xl/workbook.xml").
QString pasta(const QString& parte) {
    const qsizetype barra = parte.lastIndexOf('/');
    return barra < 0 ? QString() : parte.left(barra + 1);
}

// A relationship's target as a part name, from the folder of the part that names it.
QString resolver(const QString& base, QString alvo) {
    // Targets are written as URLs, so "%20" becomes a space before the name is looked up, and
    // backslashes are taken as slashes.
    alvo = QUrl::fromPercentEncoding(alvo.toUtf8()).replace('\\', '/');
    // A leading slash counts from the package's root: from "xl/", "worksheets/a.xml" gives
    // "xl/worksheets/a.xml", and "/xl/a.xml" gives "xl/a.xml".
    const QString caminho = alvo.startsWith('/') ? alvo.mid(1) : base + alvo;
    QStringList partes;
    for (const QString& p : caminho.split('/', Qt::SkipEmptyParts)) {
        // Each ".." takes back one folder: "../media/a.xml" from "xl/" gives "media/a.xml". At the
        // root there is nothing to take back and it is dropped.
        if (p == QLatin1String(".."))
            partes.isEmpty() ? void() : partes.removeLast();
        else if (p != QLatin1String("."))
            partes << p;
    }
    return partes.join('/');
}

// alvo is already a part name counted from the package's root, whatever folder the relationship
// was written for.
struct Relacao {
    QString id, tipo, alvo;
};

// One for each xf of cellXfs, in order. The default is a number format, which is also what a cell
// with an unknown style number gets.
struct Estilo {
    Formato formato = Formato::Numero;
    QString codigo; // a time format's code
};

// A part's XML read byte by byte as it is unpacked, in pieces: what the sheet's cells
// and the shared strings use of XML (elements, attributes, the predefined entities and
// character references, comments, processing instructions). Anything else (CDATA, a
// document type, another encoding than UTF-8) is left to the general parser. It reads
// ten times faster than the general parser, the sheet being most of a workbook.
//
// `Leitor` takes the parts of the XML: `abre(nome, marca)` (the tag's bytes after its
// name, for its attributes) and `fecha(nome)`, each false to stop; the character data
// goes to `destino()`, when not null.
template <typename Leitor> class XmlRapido {
public:
    // Outra is no failure: it asks the caller to read the part again with the general parser. Lida
    // also covers a stop that the Leitor asked for, which it must remember for itself.
    enum Resultado { Lida, Falhou, Outra };

    XmlRapido(QIODevice* d, Leitor& leitor) : m_d(d), m_leitor(leitor) {}

    Resultado ler() {
        // Under four bytes there is nothing to parse, and the part counts as read and empty unless
        // the unpacking failed.
        if (!garantir(4))
            return m_erro ? Falhou : Lida;
        if (m_buf.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        else if (m_buf.startsWith("\xFF\xFE") || m_buf.startsWith("\xFE\xFF") || m_buf.at(0) == '\0' ||
                 m_buf.at(1) == '\0')
            return Outra;
        for (;;) {
            // What was consumed is dropped here, between two tags, when m_pos is the one position
            // still in use. Anywhere later it would shift lt and fim. Waiting for more than a
            // megabyte avoids moving the buffer at each tag.
            if (m_pos > kPedaco) {
                m_buf.remove(0, m_pos);
                m_pos = 0;
            }
            // Most tags follow one another.
            const qsizetype lt =
                m_pos < m_buf.size() && m_buf.constData()[m_pos] == '<' ? m_pos : achar('<', m_pos);
            // No more tags. The Leitor tells whether the XML ended in the middle of something it
            // was collecting.
            if (lt < 0)
                return m_erro || !m_leitor.completo() ? Falhou : Lida;
            if (QByteArray* destino = m_leitor.destino();
                destino && lt > m_pos && !texto(m_pos, lt, *destino))
                return Outra;
            // Four bytes are what it takes to tell "<!--" from a tag. The call may move the
            // buffer, so p is taken after it; lt is an index and stays good.
            garantir(lt + 4 - m_pos);
            const qsizetype resto = m_buf.size() - lt;
            const char* p = m_buf.constData() + lt;
            if (resto >= 2 && p[1] == '?') {
                const qsizetype fim = acharSequencia("?>", lt + 2);
                if (fim < 0)
                    return Falhou;
                // A declaration that names an encoding other than UTF-8 hands the part over. One
                // that names none means UTF-8.
                const QByteArray pi = m_buf.mid(lt, fim - lt).toLower();
                if (pi.startsWith("<?xml") && pi.contains("encoding") && !pi.contains("utf-8"))
                    return Outra;
                m_pos = fim + 2;
                continue;
            }
            if (resto >= 2 && p[1] == '!') {
                // "<!" without the two hyphens opens a CDATA section or a document type.
                if (!(resto >= 4 && p[2] == '-' && p[3] == '-'))
                    return Outra;
                const qsizetype fim = acharSequencia("-->", lt + 4);
                if (fim < 0)
                    return Falhou;
                m_pos = fim + 3;
                continue;
            }
            const qsizetype fim = fimDaMarca(lt + 1);
            if (fim < 0)
                return Falhou;
            // The tag is handled before m_pos moves past it, while its name and attributes are
            // still views into the buffer.
            const bool segue = marca(lt + 1, fim);
            m_pos = fim + 1;
            if (!segue)
                return Lida;
        }
    }

    // The attributes of a tag, by name.
    template <typename F> static void atributos(QByteArrayView marca, F&& f) {
        // The views given to f point into the read buffer and hold for the length of the call.
        // Names keep their prefix. Something that is not name="value" ends the list without an
        // error.
        qsizetype i = 0;
        const auto espaco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (i < marca.size()) {
            while (i < marca.size() && espaco(marca.at(i)))
                ++i;
            const qsizetype nome = i;
            while (i < marca.size() && marca.at(i) != '=' && !espaco(marca.at(i)))
                ++i;
            const QByteArrayView n = marca.sliced(nome, i - nome);
            // Takes the equals sign and any spaces around it in one go.
            while (i < marca.size() && (marca.at(i) == '=' || espaco(marca.at(i))))
                ++i;
            if (i >= marca.size() || (marca.at(i) != '"' && marca.at(i) != '\''))
                return;
            const char aspa = marca.at(i++);
            const qsizetype valor = i;
            while (i < marca.size() && marca.at(i) != aspa)
                ++i;
            f(n, marca.sliced(valor, i - valor));
            ++i;
        }
    }

    static int inteiro(QByteArrayView v, bool* ok = nullptr) {
        // Digits alone are accepted: no sign, space or point. The limit is tested before another
        // digit is added, so the largest result is 100000000 * 10 + 9, which fits an int. A
        // refused text gives 0 and, when asked for, ok false.
        qint64 n = 0;
        bool bom = !v.isEmpty();
        for (char c : v) {
            if (c < '0' || c > '9' || n > 100000000) {
                bom = false;
                break;
            }
            n = n * 10 + (c - '0');
        }
        if (ok)
            *ok = bom;
        return bom ? int(n) : 0;
    }

private:
    // Both the size of a read and the amount consumed before the buffer is cut.
    static constexpr qsizetype kPedaco = 1 << 20;

    // More of the unpacked XML at the end of the buffer; false at its end or on a
    // failed unpacking.
    bool mais() {
        if (m_fim)
            return false;
        const qsizetype antes = m_buf.size();
        // Growing the buffer may move it: indices into it stay good, pointers and views do not.
        // The searches below take constData() again after each call for that reason.
        m_buf.resize(antes + kPedaco);
        const qint64 n = m_d->read(m_buf.data() + antes, kPedaco);
        m_buf.resize(antes + qMax<qint64>(n, 0));
        if (n <= 0) {
            // A negative count is a failed unpacking and zero the plain end. Both are final, and
            // m_erro keeps them apart for ler().
            m_erro = n < 0;
            m_fim = true;
            return false;
        }
        return true;
    }
    bool garantir(qsizetype bytes) {
        // Counts from m_pos and reads until that many bytes are there. On false the bytes that did
        // arrive stay in the buffer.
        while (m_buf.size() - m_pos < bytes)
            if (!mais())
                return false;
        return true;
    }
    qsizetype achar(char c, qsizetype de) {
        for (;;) {
            const char* b = m_buf.constData();
            if (const void* i =
                    de < m_buf.size() ? std::memchr(b + de, c, std::size_t(m_buf.size() - de)) : nullptr)
                return static_cast<const char*>(i) - b;
            // Goes on from the old end, so no byte is searched twice.
            de = m_buf.size();
            if (!mais())
                return -1;
        }
    }
    qsizetype acharSequencia(const char* seq, qsizetype de) {
        const auto n = qsizetype(qstrlen(seq));
        for (;;) {
            const qsizetype i = m_buf.indexOf(seq, de);
            if (i >= 0)
                return i;
            // The sequence may lie across two reads, so its length less one is searched again:
            // with 100 bytes in the buffer and "-->", the search goes on from 98.
            de = qMax(de, m_buf.size() - n + 1);
            if (!mais())
                return -1;
        }
    }
    // The '>' that closes a tag, outside its attributes' quotes.
    qsizetype fimDaMarca(qsizetype i) {
        for (;;) {
            const char* b = m_buf.constData();
            const qsizetype n = m_buf.size();
            while (i < n) {
                const char c = b[i];
                if (c == '>')
                    return i;
                // A '>' inside a quoted value does not close the tag, so the scan jumps to the
                // matching quote.
                if (c == '"' || c == '\'') {
                    qsizetype fecha = i + 1;
                    while (fecha < n && b[fecha] != c)
                        ++fecha;
                    // i still stands on the opening quote here, so the value is scanned again as a
                    // whole once more bytes have come.
                    if (fecha >= n)
                        break; // read on from the opening quote
                    i = fecha + 1;
                    continue;
                }
                ++i;
            }
            if (!mais())
                return -1;
        }
    }

    // Character data as XML means it: line ends as LF, entities and references replaced.
    bool texto(qsizetype de, qsizetype ate, QByteArray& b) {
        // Appends to b without clearing it, since a comment may split one text in two and rich
        // text comes in several runs.
        QByteArrayView bruto(m_buf.constData() + de, ate - de);
        bool simples = true;
        for (char c : bruto)
            simples = simples && c != '&' && c != '\r';
        // With no '&' and no CR the bytes are already what XML means, and they are copied in one
        // piece.
        if (simples) {
            b.append(bruto.data(), bruto.size());
            return true;
        }
        for (qsizetype i = 0; i < bruto.size(); ++i) {
            const char c = bruto.at(i);
            // CR LF becomes one LF, and so does a lone CR. The run ends at a '<', so an LF cannot
            // be hiding just past its end.
            if (c == '\r') {
                b += '\n';
                if (i + 1 < bruto.size() && bruto.at(i + 1) == '\n')
                    ++i;
            } else if (c != '&') {
                b += c;
            } else {
                const qsizetype fim = bruto.indexOf(';', i);
                // An '&' with no ';' in this run, or a name not known below, gives false, and the
                // general parser gets to judge the part.
                if (fim < 0)
                    return false;
                const QByteArrayView nome = bruto.sliced(i + 1, fim - i - 1);
                // Moves to the ';', which the loop's own step then passes.
                i = fim;
                if (nome == "lt")
                    b += '<';
                else if (nome == "gt")
                    b += '>';
                else if (nome == "amp")
                    b += '&';
                else if (nome == "quot")
                    b += '"';
                else if (nome == "apos")
                    b += '\'';
                else if (nome.startsWith("#")) {
                    bool ok = false;
                    // "&#x41;" and "&#65;" both give 'A'.
                    const uint u = nome.startsWith("#x") ? nome.sliced(2).toByteArray().toUInt(&ok, 16)
                                                         : nome.sliced(1).toByteArray().toUInt(&ok, 10);
                    // Zero, values beyond Unicode's last code point and the surrogate halves are
                    // not characters.
                    if (!ok || u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
                        return false;
                    const char32_t cp = char32_t(u);
                    b += QString::fromUcs4(&cp, 1).toUtf8();
                } else {
                    return false;
                }
            }
        }
        return true;
    }

    bool marca(qsizetype de, qsizetype ate) {
        // The view leaves out both angle brackets, so a slash in front means a closing tag and one
        // at the end an empty element.
        QByteArrayView m(m_buf.constData() + de, ate - de);
        const bool fecha = m.startsWith('/');
        const bool vazia = m.endsWith('/');
        if (fecha)
            m = m.sliced(1);
        if (vazia)
            m.chop(1);
        // Finds the name without its namespace prefix: "x:row r=\"3\"" gives "row", and the rest
        // goes on as attributes. Workbooks differ in the prefix they use, so the readers compare
        // local names.
        qsizetype fimNome = 0, prefixo = 0;
        for (; fimNome < m.size(); ++fimNome) {
            const char c = m.data()[fimNome];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                break;
            if (c == ':')
                prefixo = fimNome + 1;
        }
        const QByteArrayView nome(m.data() + prefixo, fimNome - prefixo);
        if (fecha)
            return m_leitor.fecha(nome);
        if (!m_leitor.abre(nome, m.sliced(fimNome)))
            return false;
        // An empty element is reported as opened and closed, so the depth counts of the readers
        // stay even.
        return !vazia || m_leitor.fecha(nome);
    }

    QIODevice* m_d;
    Leitor& m_leitor;
    QByteArray m_buf;
    // Index of the first byte not yet consumed.
    qsizetype m_pos = 0;
    bool m_fim = false, m_erro = false;
};

bool nomeIgual(QByteArrayView nome, char c) {
    return nome.size() == 1 && nome.front() == c;
}

template <std::size_t N> bool nomeIgual(QByteArrayView nome, const char (&s)[N]) {
    // N counts the closing zero of the literal, so "row" compares 3 bytes. The sizes are compared
    // first, which keeps memcmp inside both.
    return nome.size() == qsizetype(N - 1) && std::memcmp(nome.data(), s, N - 1) == 0;
}

class Xlsx {
public:
    // The archive has one current file at a time, so each part is opened, read and closed before
    // the next one is looked for.
    explicit Xlsx(const QString& caminho) : m_zip(caminho) {}

    Planilha ler() {
        Planilha p;
        if (!m_zip.open(QuaZip::mdUnzip)) {
            p.erro = kInvalida;
            return p;
        }
        // The sizes come from the archive's directory, so an oversized workbook is turned away
        // before anything is unpacked.
        qint64 total = 0;
        for (const QuaZipFileInfo64& i : m_zip.getFileInfoList64())
            total += qint64(i.uncompressedSize);
        if (total > kTamanhoMaximo) {
            p.erro = kGrande;
            return p;
        }
        // Part names as the package means them: without a leading slash, with
        // forward slashes, in any case.
        for (const QString& nome : m_zip.getFileNameList()) {
            QString parte = nome;
            parte.replace('\\', '/');
            while (parte.startsWith('/'))
                parte.remove(0, 1);
            // Maps the name in lower case to the one in the archive, which is needed to open it.
            // For names that differ in case alone, the later one wins.
            m_nomes.insert(parte.toLower(), nome);
        }
        QString livro;
        // The type is compared by its ending, because the strict and the transitional form of the
        // format use different namespaces before it. The first match counts.
        for (const Relacao& r : relacoes(QString()))
            if (r.tipo.endsWith(QLatin1String("/officeDocument")) && livro.isEmpty())
                livro = r.alvo;
        // A package without that relationship is tried under the usual name.
        if (livro.isEmpty())
            livro = QStringLiteral("xl/workbook.xml");
        QByteArray workbook;
        if (!parte(livro, workbook) || !ehLivro(workbook)) {
            p.erro = kFormato; // a zip that is no workbook of this kind (.ods, .docx)
            return p;
        }
        // Shared strings and styles have to be loaded before the sheet, since its cells look both
        // up as they arrive.
        QString textos, estilos;
        const QString folha = folhaAtiva(livro, workbook, textos, estilos);
        if (folha.isEmpty()) {
            p.erro = kInvalida;
            return p;
        }
        // Either part may be missing; one that is there must unpack.
        if (m_nomes.contains(textos.toLower()) && !lerTextos(textos)) {
            p.erro = kInvalida;
            return p;
        }
        if (m_nomes.contains(estilos.toLower())) {
            QByteArray xml;
            if (!parte(estilos, xml)) {
                p.erro = kInvalida;
                return p;
            }
            lerEstilos(xml);
        }
        // The sheet, the largest part, is parsed as it is unpacked: by the quick
        // reader, or again by the general parser where the quick one cannot.
        Resultado r = lerFolha(folha, true);
        if (r == Resultado::Outra) {
            // The quick reader may have placed cells before it gave up, so the grid and the stop
            // mark start over before the second pass.
            m_celulas.recomecar();
            m_parou = false;
            r = lerFolha(folha, false);
        }
        if (r != Resultado::Lida) {
            p.erro = kInvalida;
            return p;
        }
        return m_celulas.planilha();
    }

private:
    bool parte(const QString& nome, QByteArray& out) {
        // Looked up in lower case and opened by the exact stored name, hence the case-sensitive
        // search.
        const auto real = m_nomes.constFind(nome.toLower());
        if (nome.isEmpty() || real == m_nomes.constEnd() || !m_zip.setCurrentFile(*real, QuaZip::csSensitive))
            return false;
        QuaZipFile f(&m_zip);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        out = f.readAll();
        const bool ok = f.getZipError() == UNZ_OK;
        f.close();
        // Checked both after reading and after closing, because the checksum is compared on
        // closing. On false, out may hold part of the data.
        return ok && f.getZipError() == UNZ_OK;
    }

    // The relationships of a part ("" for the package's own), targets resolved.
    QList<Relacao> relacoes(const QString& deParte) {
        // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels", and the package
        // itself in "_rels/.rels". A part without such a file gives an empty list.
        const QString base = pasta(deParte);
        const QString nome =
            base + QStringLiteral("_rels/") + deParte.mid(base.size()) + QStringLiteral(".rels");
        QByteArray xml;
        QList<Relacao> r;
        if (!parte(nome, xml))
            return r;
        QXmlStreamReader x(xml);
        while (!x.atEnd() && !x.hasError()) {
            if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("Relationship"))
                continue;
            const auto a = x.attributes();
            // An external target is an address outside the package and names no part.
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            r.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                      resolver(base, a.value(QLatin1String("Target")).toString())});
        }
        return r;
    }

    static bool ehLivro(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        // The first element met is the root and decides alone; nothing after it is read.
        while (!x.atEnd() && !x.hasError())
            if (x.readNext() == QXmlStreamReader::StartElement)
                return x.name() == QLatin1String("workbook");
        return false;
    }

    // The part of the workbook's active sheet, and of its shared strings and styles;
    // notes the date system.
    QString folhaAtiva(const QString& livro, const QByteArray& workbook, QString& textos, QString& estilos) {
        QXmlStreamReader x(workbook);
        int ativa = 0, extensoes = 0;
        bool janela = false;
        // The relationship ids of the sheets in tab order. They are matched by the attribute's
        // local name, so r:id is found under any prefix and sheetId is not taken for it.
        QStringList ids;
        while (!x.atEnd() && !x.hasError()) {
            const auto t = x.readNext();
            // Handled before the test for start elements, which would skip it and leave the rest
            // of the workbook counted as an extension.
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("extLst"))
                --extensoes;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const auto a = x.attributes();
            // Newer versions write a second workbookPr of their own among the
            // extensions; only the workbook's own tells the date system.
            if (x.name() == QLatin1String("extLst"))
                ++extensoes;
            else if (extensoes > 0)
                continue;
            else if (x.name() == QLatin1String("workbookPr") && a.hasAttribute(QLatin1String("date1904")))
                m_1904 =
                    a.value(QLatin1String("date1904")) == QLatin1String("1") ||
                    a.value(QLatin1String("date1904")).compare(QLatin1String("true"), Qt::CaseInsensitive) ==
                        0;
            else if (x.name() == QLatin1String("workbookView") && !janela) {
                // The first view counts. Without an activeTab this gives 0, the first sheet.
                ativa = a.value(QLatin1String("activeTab")).toInt();
                janela = true;
            } else if (x.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute& at : a)
                    if (at.name() == QLatin1String("id"))
                        ids << at.value().toString();
        }
        if (x.hasError() || ids.isEmpty())
            return {};
        // Held within the list: with three sheets, a tab of 7 gives the last and a negative one
        // the first.
        const QString id = ids.value(qBound(0, ativa, int(ids.size()) - 1));
        QString folha;
        const QString base = pasta(livro);
        // The usual names stand in until a relationship gives others. Whether such a part exists
        // is for the caller to look up.
        textos = base + QStringLiteral("sharedStrings.xml");
        estilos = base + QStringLiteral("styles.xml");
        for (const Relacao& r : relacoes(livro)) {
            if (r.id == id && folha.isEmpty())
                folha = r.alvo;
            else if (r.tipo.endsWith(QLatin1String("/sharedStrings")))
                textos = r.alvo;
            else if (r.tipo.endsWith(QLatin1String("/styles")))
                estilos = r.alvo;
        }
        // An empty result means that the sheet's relationship or its part is absent, and the
        // caller refuses the file.
        return m_nomes.contains(folha.toLower()) ? folha : QString();
    }

    // The shared strings, kept once in the sheet's text for every cell that shows them.
    struct LeitorDeTextos {
        explicit LeitorDeTextos(Xlsx& x_) : x(x_) {}
        Xlsx& x;
        QByteArray atual;
        // Set from the opening of a <t> to the next closing tag, and null otherwise, so the white
        // space between elements is not collected.
        QByteArray* alvo = nullptr;
        // Phonetic readings hold a <t> too, and fonetica keeps them out of the text. profundidade
        // counts open elements, so anything but 0 at the end means that the XML was cut short.
        int fonetica = 0, profundidade = 0;
        QByteArray* destino() { return alvo; }
        bool completo() const { return profundidade == 0; }
        bool abre(QByteArrayView nome, QByteArrayView) {
            ++profundidade;
            // Cleared for each <si> and not for each <t>, so the runs "ab" and "cd" of a rich text
            // join into "abcd".
            if (nomeIgual(nome, "si"))
                atual.resize(0);
            else if (nomeIgual(nome, "rPh"))
                ++fonetica;
            else if (nomeIgual(nome, 't') && fonetica == 0)
                alvo = &atual;
            return true;
        }
        bool fecha(QByteArrayView nome) {
            --profundidade;
            alvo = nullptr;
            if (nomeIgual(nome, "si"))
                x.m_textos << (atual.contains("_x")
                                   ? x.m_celulas.guardar(semEscapes(QString::fromUtf8(atual)))
                                   : x.m_celulas.guardarUtf8(atual));
            else if (nomeIgual(nome, "rPh"))
                --fonetica;
            return true;
        }
    };

    bool lerTextos(const QString& nome) {
        if (m_zip.setCurrentFile(m_nomes.value(nome.toLower()), QuaZip::csSensitive)) {
            QuaZipFile dados(&m_zip);
            if (dados.open(QIODevice::ReadOnly)) {
                LeitorDeTextos leitor(*this);
                auto r = XmlRapido<LeitorDeTextos>(&dados, leitor).ler();
                // Taken before closing, and asked again after it, where the checksum counts. Text
                // from a damaged part is not kept.
                const bool zipOk = dados.getZipError() == UNZ_OK;
                dados.close();
                if (r == XmlRapido<LeitorDeTextos>::Lida && zipOk && dados.getZipError() == UNZ_OK)
                    return true;
            }
        }
        // Where the quick reader could not, the general parser says what the part is.
        m_textos.clear();
        QByteArray xml;
        return parte(nome, xml) && lerTextosXml(xml);
    }

    bool lerTextosXml(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        QString atual;
        int fonetica = 0;
        while (!x.atEnd() && !x.hasError()) {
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
                    m_textos << m_celulas.guardar(semEscapes(atual));
                else if (x.name() == QLatin1String("rPh"))
                    --fonetica;
            }
        }
        // XML that ends too early is also an error to this parser, so a part cut short gives
        // false.
        return !x.hasError();
    }

    void lerEstilos(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        QHash<int, QString> codigos;
        // The xf elements of cellStyleXfs look the same but describe named styles. A cell's style
        // number counts those inside cellXfs alone.
        bool emXfs = false;
        while (!x.atEnd() && !x.hasError()) {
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
                    // Codes are looked up as each xf is met, so the numFmt elements have to come
                    // before cellXfs. A built-in format has no entry and gives an empty code,
                    // which leaves formatoDe the id to go by.
                    const QString codigo = codigos.value(id);
                    Estilo e;
                    e.formato = formatoDe(id, codigo);
                    if (e.formato == Formato::Hora)
                        e.codigo = codigoDeHora(id, codigo);
                    m_estilos << e;
                }
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
                emXfs = false;
            }
        }
    }

    // The cells of the sheet, as the quick reader meets them.
    struct LeitorDaFolha {
        explicit LeitorDaFolha(Xlsx& x_) : x(x_) {}
        Xlsx& x;
        // The parts of the current cell. They are emptied and not replaced between cells, so their
        // memory can serve again.
        QByteArray tipo, valor, emLinha;
        QByteArray* alvo = nullptr;
        bool emCelula = false, emTexto = false, parou = false;
        int fonetica = 0;
        // linha starts at -1 so that a first row without a number becomes row 0.
        int linha = -1, coluna = -1, proximaColuna = 0, estilo = 0;

        QByteArray* destino() { return alvo; }
        bool completo() const { return !emCelula; }

        // "B12" -> row 11, column 1, as the general parser reads it.
        bool referencia(QByteArrayView r) {
            qsizetype i = 0;
            int c = 0;
            while (i < r.size() &&
                   ((r.at(i) >= 'A' && r.at(i) <= 'Z') || (r.at(i) >= 'a' && r.at(i) <= 'z'))) {
                // Clearing bit 0x20 turns a lower-case letter into its capital: 'b' 0x62 becomes
                // 'B' 0x42.
                c = c * 26 + ((r.at(i) & ~0x20) - 'A' + 1);
                if (c > 16384)
                    return false;
                ++i;
            }
            bool ok = false;
            const int l = XmlRapido<LeitorDaFolha>::inteiro(r.sliced(i), &ok);
            if (!ok || c == 0 || l <= 0)
                return false;
            linha = l - 1;
            coluna = c - 1;
            return true;
        }

        bool abre(QByteArrayView nome, QByteArrayView atributos) {
            if (nomeIgual(nome, 'c')) {
                if (!tipo.isEmpty())
                    tipo.resize(0);
                estilo = 0;
                // A cell with no reference, or an unreadable one, takes the column after the
                // previous cell: after C comes D.
                bool temRef = false;
                XmlRapido<LeitorDaFolha>::atributos(atributos, [&](QByteArrayView n, QByteArrayView v) {
                    if (nomeIgual(n, 'r'))
                        temRef = referencia(v);
                    else if (nomeIgual(n, 't'))
                        tipo.append(v.data(), v.size());
                    else if (nomeIgual(n, 's'))
                        estilo = XmlRapido<LeitorDaFolha>::inteiro(v);
                });
                if (!temRef)
                    coluna = proximaColuna;
                proximaColuna = coluna + 1;
                if (!valor.isEmpty())
                    valor.resize(0);
                if (!emLinha.isEmpty())
                    emLinha.resize(0);
                emCelula = true;
                return true;
            }
            // Outside a cell just the rows matter. The other elements of a sheet, such as column
            // widths, are passed over here.
            if (!emCelula) {
                if (nomeIgual(nome, "row")) {
                    int r = 0;
                    XmlRapido<LeitorDaFolha>::atributos(atributos, [&](QByteArrayView n, QByteArrayView v) {
                        if (nomeIgual(n, 'r'))
                            r = XmlRapido<LeitorDaFolha>::inteiro(v);
                    });
                    // A row without a number follows the one before it. Columns start again at 0
                    // for its cells.
                    linha = r > 0 ? r - 1 : linha + 1;
                    proximaColuna = 0;
                }
                return true;
            }
            if (nomeIgual(nome, 'v')) {
                if (!valor.isEmpty())
                    valor.resize(0);
                alvo = &valor;
            } else if (nomeIgual(nome, "is")) {
                emTexto = true;
            } else if (nomeIgual(nome, "rPh")) {
                ++fonetica;
            } else if (nomeIgual(nome, 't') && emTexto && fonetica == 0) {
                alvo = &emLinha;
            }
            return true;
        }

        bool fecha(QByteArrayView nome) {
            alvo = nullptr;
            if (nomeIgual(nome, 'c') && emCelula) {
                // The cell is handed over when it closes, as its type, style and value are
                // together then. emCelula goes false first, so what follows is read as lying
                // outside a cell.
                emCelula = emTexto = false;
                fonetica = 0;
                if (!x.celulaRapida(linha, coluna, tipo, estilo, valor, emLinha)) {
                    // Tells a stop asked for by the grid from a sheet read to its end, since the
                    // parser reports Lida for both.
                    parou = true;
                    return false;
                }
            } else if (nomeIgual(nome, "is")) {
                emTexto = false;
            } else if (nomeIgual(nome, "rPh")) {
                --fonetica;
            }
            return true;
        }
    };

    // The same three outcomes as the quick reader's own, which are a separate type for each Leitor
    // it is used with.
    enum class Resultado { Lida, Falhou, Outra };

    Resultado lerFolha(const QString& folha, bool rapida) {
        if (!m_zip.setCurrentFile(m_nomes.value(folha.toLower()), QuaZip::csSensitive))
            return Resultado::Falhou;
        QuaZipFile dados(&m_zip);
        if (!dados.open(QIODevice::ReadOnly))
            return Resultado::Falhou;
        Resultado r = Resultado::Falhou;
        if (rapida) {
            // Works on this object through a reference and places the cells itself; what is left
            // to fetch afterwards is whether it stopped early.
            LeitorDaFolha leitor(*this);
            switch (XmlRapido<LeitorDaFolha>(&dados, leitor).ler()) {
            case XmlRapido<LeitorDaFolha>::Lida:
                r = Resultado::Lida;
                break;
            case XmlRapido<LeitorDaFolha>::Falhou:
                r = Resultado::Falhou;
                break;
            case XmlRapido<LeitorDaFolha>::Outra:
                r = Resultado::Outra;
                break;
            }
            m_parou = leitor.parou;
        } else {
            r = lerFolhaXml(&dados) ? Resultado::Lida : Resultado::Falhou;
        }
        // A failed unpacking ends the sheet's XML short; a damaged one that unpacks
        // to its end fails its check when closed.
        if (r == Resultado::Lida && dados.getZipError() != UNZ_OK)
            r = Resultado::Falhou;
        dados.close();
        // After a stop on purpose the part was not read to its end, so what closing it reports is
        // not held against it.
        if (r == Resultado::Lida && !m_parou && dados.getZipError() != UNZ_OK)
            r = Resultado::Falhou;
        return r;
    }

    // false when the sheet's XML or its unpacking failed; a stop at the grid's limits
    // is no failure.
    bool lerFolhaXml(QIODevice* xml) {
        QXmlStreamReader x(xml);
        // Row and column are followed as in the quick reader, so that cells and rows without a
        // reference land in the same places whichever reader is used.
        int linha = -1, coluna = -1, proximaColuna = 0;
        QString tipo, valor, emLinha;
        bool emCelula = false, emTexto = false;
        int fonetica = 0, estilo = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::Invalid)
                break; // also a stream cut short by a failed unpacking
            if (t == QXmlStreamReader::StartElement) {
                const QStringView n = x.name();
                if (n == QLatin1String("c")) {
                    const auto a = x.attributes();
                    int l = linha;
                    if (!referencia(a.value(QLatin1String("r")), l, coluna))
                        coluna = proximaColuna;
                    proximaColuna = coluna + 1;
                    tipo = a.value(QLatin1String("t")).toString();
                    estilo = a.value(QLatin1String("s")).toInt();
                    valor.clear();
                    // Emptied for each cell: a cell without a value must not show the one before
                    // it.
                    emLinha.clear();
                    emCelula = true;
                } else if (!emCelula) {
                    if (n == QLatin1String("row")) {
                        const int r = x.attributes().value(QLatin1String("r")).toInt();
                        linha = r > 0 ? r - 1 : linha + 1;
                        proximaColuna = 0;
                    }
                } else if (n == QLatin1String("v")) {
                    // Reads through </v> as well, so the next event comes after the value.
                    valor = x.readElementText();
                } else if (n == QLatin1String("is")) {
                    emTexto = true;
                } else if (n == QLatin1String("rPh")) {
                    ++fonetica;
                } else if (n == QLatin1String("t") && emTexto && fonetica == 0) {
                    emLinha += x.readElementText();
                }
            } else if (t == QXmlStreamReader::EndElement) {
                const QStringView n = x.name();
                if (n == QLatin1String("c") && emCelula) {
                    emCelula = emTexto = false;
                    // Set back to 0 with the cell, so a phonetic count left uneven cannot silence
                    // the texts of later cells.
                    fonetica = 0;
                    if (!celula(linha, coluna, tipo, estilo, valor, emLinha)) {
                        m_parou = true;
                        return true;
                    }
                } else if (n == QLatin1String("is")) {
                    emTexto = false;
                } else if (n == QLatin1String("rPh")) {
                    --fonetica;
                }
            }
        }
        return !x.hasError();
    }

    Formato formatoDoEstilo(int estilo) const {
        // A style number outside the list counts as a plain number format.
        return estilo >= 0 && estilo < m_estilos.size() ? m_estilos.at(estilo).formato : Formato::Numero;
    }

    // A cell as the general parser gives it.
    bool celula(int linha, int coluna, QStringView tipo, int estilo, const QString& valor,
                const QString& emLinha) {
        if (tipo == QLatin1String("s")) {
            // The value is the string's position in the shared list. One that is no number or lies
            // outside the list gives an empty entry.
            bool ok = false;
            const int i = valor.toInt(&ok);
            return m_celulas.definirGuardado(linha, coluna, ok ? m_textos.value(i) : Celulas::Guardado());
        }
        return m_celulas.definir(linha, coluna, texto(tipo, estilo, valor, emLinha));
    }

    // A cell as the quick reader gives it, its parts as the XML's bytes: the common
    // cells (a shared string, a number in a number format) go to the grid's text
    // without a string of their own.
    bool celulaRapida(int linha, int coluna, QByteArrayView tipo, int estilo, QByteArrayView valor,
                      QByteArrayView emLinha) {
        if (nomeIgual(tipo, 's')) {
            bool ok = false;
            const int i = XmlRapido<LeitorDaFolha>::inteiro(valor, &ok);
            // When the index cannot be read, the cell falls through to the general way below,
            // which makes the strings this path avoids.
            if (ok)
                return m_celulas.definirGuardado(linha, coluna, m_textos.value(i));
        } else if ((tipo.isEmpty() || nomeIgual(tipo, 'n')) && formatoDoEstilo(estilo) == Formato::Numero) {
            // Tried from the cheapest way to the dearest: whole numbers as they stand, then plain
            // decimals with the point replaced, then a conversion to double.
            if (simples(valor))
                return m_celulas.definirUtf8(linha, coluna, valor, true);
            char16_t numero[64];
            if (const qsizetype n = decimal(valor, numero); n > 0)
                return m_celulas.definir(linha, coluna, QStringView(numero, n));
        }
        return celula(linha, coluna, QString::fromUtf8(tipo), estilo, QString::fromUtf8(valor),
                      QString::fromUtf8(emLinha));
    }

    // A whole number of up to fifteen digits, shown as it is written.
    static bool simples(QByteArrayView v) {
        const qsizetype n = v.size();
        // A double keeps fifteen digits exactly, so up to there the written form is the number's
        // own. "0" passes, while "007" goes the general way.
        if (n == 0 || n > 15 || (v.front() == '0' && n > 1))
            return false;
        for (char c : v)
            if (c < '0' || c > '9')
                return false;
        return true;
    }

    // A number written in plain decimals of at most fifteen significant digits, as the
    // grid shows it (the same digits, the regional decimal point): its length in
    // `out`, 0 when the number takes the general way.
    qsizetype decimal(QByteArrayView v, char16_t (&out)[64]) const {
        const qsizetype n = v.size();
        // A number as long as the buffer or longer takes the general way, so the copy at the end
        // stays within it.
        if (n == 0 || n >= qsizetype(std::size(out)))
            return 0;
        qsizetype i = v.front() == '-' ? 1 : 0;
        const qsizetype inteira = i;
        while (i < n && v.at(i) >= '0' && v.at(i) <= '9')
            ++i;
        const qsizetype digitosInteiros = i - inteira;
        // ".5" and "01.5" are not written as the grid would show them and are left to the
        // conversion.
        if (digitosInteiros == 0 || (digitosInteiros > 1 && v.at(inteira) == '0'))
            return 0;
        // A lone zero before the point is no significant digit: "0.00123" has three, and "10.5"
        // has three as well.
        int significativos = v.at(inteira) == '0' ? 0 : int(digitosInteiros);
        qsizetype ponto = -1;
        if (i < n) {
            // Leaves out exponents such as "1E5", a point with nothing after it, and closing zeros
            // as in "1.50", which would have to be shortened.
            if (v.at(i) != '.' || i + 1 == n || v.back() == '0')
                return 0;
            ponto = i++;
            for (; i < n; ++i) {
                if (v.at(i) < '0' || v.at(i) > '9')
                    return 0;
                // Zeros after the point count once a significant digit has come before them.
                if (significativos > 0 || v.at(i) != '0')
                    ++significativos;
            }
        }
        // More digits than a double holds for certain may need rounding, which copying cannot do.
        if (significativos > 15)
            return 0;
        // Everything but the point is copied as it is: with a comma as the regional mark, "-12.5"
        // becomes "-12,5".
        for (qsizetype k = 0; k < n; ++k)
            out[k] = k == ponto ? m_ponto : char16_t(v.at(k));
        return n;
    }

    QString texto(QStringView tipo, int estilo, const QString& valor, const QString& emLinha) const {
        if (tipo.isEmpty() || tipo == QLatin1String("n")) {
            // A whole number of up to fifteen digits in a number format is shown as
            // it is written.
            const qsizetype n = valor.size();
            // The same rule as in simples(), for cells that come from the general parser.
            if (n > 0 && n <= 15 && m_estilos.value(estilo).formato == Formato::Numero &&
                (valor.at(0) != '0' || n == 1)) {
                bool digitos = true;
                for (QChar ch : valor)
                    digitos = digitos && ch >= '0' && ch <= '9';
                if (digitos)
                    return valor;
            }
        }
        // Comes before the test for an empty value, because such a cell has its text in <is> and
        // no <v>.
        if (tipo == QLatin1String("inlineStr"))
            return semEscapes(emLinha);
        if (valor.isEmpty())
            return {};
        // Numbers, dates and the types below need a value; from here on the type decides how it is
        // read.
        if (tipo == QLatin1String("b"))
            return valor == QLatin1String("1") || valor == QLatin1String("true")
                       ? QStringLiteral("VERDADEIRO")
                       : QStringLiteral("FALSO");
        if (tipo == QLatin1String("str"))
            return semEscapes(valor);
        if (tipo == QLatin1String("e"))
            return valor;
        const Estilo e = m_estilos.value(estilo);
        if (tipo == QLatin1String("d")) {
            // An ISO date and time, written as the cell's format would show its serial.
            QDateTime dt = QDateTime::fromString(valor.left(19), Qt::ISODate);
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(valor.left(10), Qt::ISODate), QTime(0, 0));
            if (!dt.isValid()) {
                const QTime h = QTime::fromString(valor.left(8), Qt::ISODate);
                if (!h.isValid())
                    return valor;
                // A time alone is put on day 0 of the serial count, so its serial is just the
                // fraction of the day.
                dt = QDateTime(QDate(1899, 12, 30), h);
            }
            // Days since 30 December 1899 plus the part of the day gone by: 1 January 2024 at
            // 18:00 gives 45292.75.
            const double serial = double(QDate(1899, 12, 30).daysTo(dt.date())) +
                                  double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
            return e.formato == Formato::Hora ? horaSerial(serial, e.codigo)
                                              : dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        }
        bool ok = false;
        const double d = valor.toDouble(&ok);
        // A value that is no number is shown as it was written, not dropped.
        if (!ok)
            return valor;
        // Dates and times are stored as plain serial numbers, so the style alone tells them from
        // other numbers.
        switch (e.formato) {
        case Formato::Data:
            return dataSerial(d, m_1904);
        case Formato::Hora:
            return horaSerial(d, e.codigo);
        default:
            return numero(d);
        }
    }

    QuaZip m_zip;
    QHash<QString, QString> m_nomes;
    // In the order of the part, since a cell's value is an index into it.
    QList<Celulas::Guardado> m_textos;
    // Indexed by the style number of the cells.
    QList<Estilo> m_estilos;
    // Taken once for each file, because decimal() needs it for cell after cell.
    char16_t m_ponto = tarvio::formatters::MarcaDecimal.unicode();
    bool m_1904 = false;
    // Set when the grid refused further cells. It lets the rest of the sheet go unread without
    // counting as a failure.
    bool m_parou = false;
    Celulas m_celulas;
};

} // namespace

Planilha lerXlsx(const QString& caminho) {
    // Each file gets an object of its own, so strings, styles and the date system do not carry
    // over from one workbook to the next.
    return Xlsx(caminho).ler();
}

} // namespace tarvio::planilha
