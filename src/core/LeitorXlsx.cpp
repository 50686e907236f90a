// The .xlsx reader: the package's parts found through its relationships, the active
// sheet parsed as it is unpacked.
#include "core/LeitorPlanilhaInterno.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <functional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace tarvio::planilha {

using namespace interno;

namespace {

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

// The folder of a part ("xl/" of "xl/workbook.xml").
QString pasta(const QString& parte) {
    const qsizetype barra = parte.lastIndexOf('/');
    return barra < 0 ? QString() : parte.left(barra + 1);
}

// A relationship's target as a part name, from the folder of the part that names it.
QString resolver(const QString& base, QString alvo) {
    alvo = QUrl::fromPercentEncoding(alvo.toUtf8()).replace('\\', '/');
    const QString caminho = alvo.startsWith('/') ? alvo.mid(1) : base + alvo;
    QStringList partes;
    for (const QString& p : caminho.split('/', Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            partes.isEmpty() ? void() : partes.removeLast();
        else if (p != QLatin1String("."))
            partes << p;
    }
    return partes.join('/');
}

struct Relacao {
    QString id, tipo, alvo;
};

struct Estilo {
    Formato formato = Formato::Numero;
    QString codigo; // a time format's code
};

// The sheet's XML read byte by byte as it is unpacked, in pieces: what the sheet's
// cells use of XML (elements, attributes, the predefined entities and character
// references, comments, processing instructions). Anything else (CDATA, a document
// type, another encoding than UTF-8) is left to the general parser. It reads ten times
// faster than the general parser, the sheet being most of a workbook.
class FolhaRapida {
public:
    enum Resultado { Lida, Falhou, Outra };
    using Celula = std::function<bool(int linha, int coluna, QStringView tipo, int estilo,
                                      const QString& valor, const QString& emLinha)>;

    FolhaRapida(QIODevice* d, Celula celula) : m_d(d), m_celula(std::move(celula)) {}

    Resultado ler() {
        if (!garantir(4))
            return m_erro ? Falhou : Lida;
        if (m_buf.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        else if (m_buf.startsWith("\xFF\xFE") || m_buf.startsWith("\xFE\xFF") || m_buf.at(0) == '\0' ||
                 m_buf.at(1) == '\0')
            return Outra;
        for (;;) {
            if (m_pos > kPedaco) {
                m_buf.remove(0, m_pos);
                m_pos = 0;
            }
            const qsizetype lt = achar('<', m_pos);
            if (lt < 0)
                return m_erro || m_emCelula ? Falhou : Lida;
            if (m_destino && !texto(m_pos, lt, *m_destino))
                return Outra;
            garantir(lt + 4 - m_pos);
            const qsizetype resto = m_buf.size() - lt;
            const char* p = m_buf.constData() + lt;
            if (resto >= 2 && p[1] == '?') {
                const qsizetype fim = acharSequencia("?>", lt + 2);
                if (fim < 0)
                    return Falhou;
                const QByteArray pi = m_buf.mid(lt, fim - lt).toLower();
                if (pi.startsWith("<?xml") && pi.contains("encoding") && !pi.contains("utf-8"))
                    return Outra;
                m_pos = fim + 2;
                continue;
            }
            if (resto >= 2 && p[1] == '!') {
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
            const Resultado r = marca(lt + 1, fim);
            m_pos = fim + 1;
            if (r != Lida || m_parou)
                return r;
        }
    }

    bool parou() const { return m_parou; }

private:
    static constexpr qsizetype kPedaco = 1 << 20;

    // More of the unpacked XML at the end of the buffer; false at its end or on a
    // failed unpacking.
    bool mais() {
        if (m_fim)
            return false;
        const qsizetype antes = m_buf.size();
        m_buf.resize(antes + kPedaco);
        const qint64 n = m_d->read(m_buf.data() + antes, kPedaco);
        m_buf.resize(antes + qMax<qint64>(n, 0));
        if (n <= 0) {
            m_erro = n < 0;
            m_fim = true;
            return false;
        }
        return true;
    }
    bool garantir(qsizetype bytes) {
        while (m_buf.size() - m_pos < bytes)
            if (!mais())
                return false;
        return true;
    }
    qsizetype achar(char c, qsizetype de) {
        for (;;) {
            const qsizetype i = m_buf.indexOf(c, de);
            if (i >= 0)
                return i;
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
            de = qMax(de, m_buf.size() - n + 1);
            if (!mais())
                return -1;
        }
    }
    // The '>' that closes a tag, outside its attributes' quotes.
    qsizetype fimDaMarca(qsizetype i) {
        char aspa = 0;
        for (;; ++i) {
            if (i >= m_buf.size() && !mais())
                return -1;
            const char c = m_buf.at(i);
            if (aspa) {
                if (c == aspa)
                    aspa = 0;
            } else if (c == '"' || c == '\'') {
                aspa = c;
            } else if (c == '>') {
                return i;
            }
        }
    }

    // Character data as XML means it: line ends as LF, entities and references replaced.
    bool texto(qsizetype de, qsizetype ate, QString& out) {
        QByteArrayView bruto(m_buf.constData() + de, ate - de);
        if (bruto.indexOf('&') < 0 && bruto.indexOf('\r') < 0) {
            out += QString::fromUtf8(bruto);
            return true;
        }
        QByteArray b;
        b.reserve(bruto.size());
        for (qsizetype i = 0; i < bruto.size(); ++i) {
            const char c = bruto.at(i);
            if (c == '\r') {
                b += '\n';
                if (i + 1 < bruto.size() && bruto.at(i + 1) == '\n')
                    ++i;
            } else if (c != '&') {
                b += c;
            } else {
                const qsizetype fim = bruto.indexOf(';', i);
                if (fim < 0)
                    return false;
                const QByteArrayView nome = bruto.sliced(i + 1, fim - i - 1);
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
                    const uint u = nome.startsWith("#x") ? nome.sliced(2).toByteArray().toUInt(&ok, 16)
                                                         : nome.sliced(1).toByteArray().toUInt(&ok, 10);
                    if (!ok || u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
                        return false;
                    const char32_t cp = char32_t(u);
                    b += QString::fromUcs4(&cp, 1).toUtf8();
                } else {
                    return false;
                }
            }
        }
        out += QString::fromUtf8(b);
        return true;
    }

    // The attributes of a tag, by name.
    static void atributos(QByteArrayView marca,
                          const std::function<void(QByteArrayView, QByteArrayView)>& f) {
        qsizetype i = 0;
        const auto espaco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (i < marca.size() && !espaco(marca.at(i)))
            ++i;
        while (i < marca.size()) {
            while (i < marca.size() && espaco(marca.at(i)))
                ++i;
            const qsizetype nome = i;
            while (i < marca.size() && marca.at(i) != '=' && !espaco(marca.at(i)))
                ++i;
            const QByteArrayView n = marca.sliced(nome, i - nome);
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

    Resultado marca(qsizetype de, qsizetype ate) {
        QByteArrayView m(m_buf.constData() + de, ate - de);
        const bool fecha = m.startsWith('/');
        const bool vazia = m.endsWith('/');
        if (fecha)
            m = m.sliced(1);
        if (vazia)
            m.chop(1);
        qsizetype fimNome = 0;
        while (fimNome < m.size() && m.at(fimNome) != ' ' && m.at(fimNome) != '\t' && m.at(fimNome) != '\n' &&
               m.at(fimNome) != '\r')
            ++fimNome;
        QByteArrayView nome = m.first(fimNome);
        if (const qsizetype dois = nome.lastIndexOf(':'); dois >= 0)
            nome = nome.sliced(dois + 1);
        if (fecha) {
            m_destino = nullptr;
            if (nome == "c" && m_emCelula)
                return fimDaCelula();
            if (nome == "is")
                m_emTexto = false;
            else if (nome == "rPh")
                --m_fonetica;
            return Lida;
        }
        if (nome == "c") {
            m_tipo = QStringView();
            m_estilo = 0;
            bool temRef = false;
            atributos(m, [&](QByteArrayView n, QByteArrayView v) {
                if (n == "r") {
                    temRef = referencia(v);
                } else if (n == "t") {
                    m_tipoTexto = QString::fromUtf8(v);
                    m_tipo = m_tipoTexto;
                } else if (n == "s") {
                    m_estilo = inteiro(v);
                }
            });
            if (!temRef)
                m_coluna = m_proximaColuna;
            m_proximaColuna = m_coluna + 1;
            m_valor.clear();
            m_emLinha.clear();
            m_emCelula = true;
            return vazia ? fimDaCelula() : Lida;
        }
        if (!m_emCelula) {
            if (nome == "row") {
                int r = 0;
                atributos(m, [&](QByteArrayView n, QByteArrayView v) {
                    if (n == "r")
                        r = inteiro(v);
                });
                m_linha = r > 0 ? r - 1 : m_linha + 1;
                m_proximaColuna = 0;
            }
            return Lida;
        }
        if (nome == "v") {
            m_valor.clear();
            m_destino = vazia ? nullptr : &m_valor;
        } else if (nome == "is") {
            m_emTexto = !vazia;
        } else if (nome == "rPh") {
            if (!vazia)
                ++m_fonetica;
        } else if (nome == "t" && m_emTexto && m_fonetica == 0) {
            m_destino = vazia ? nullptr : &m_emLinha;
        }
        return Lida;
    }

    // "B12" -> row 11, column 1, as the general parser reads it.
    bool referencia(QByteArrayView r) {
        qsizetype i = 0;
        int c = 0;
        while (i < r.size() && ((r.at(i) >= 'A' && r.at(i) <= 'Z') || (r.at(i) >= 'a' && r.at(i) <= 'z'))) {
            c = c * 26 + ((r.at(i) & ~0x20) - 'A' + 1);
            if (c > 16384)
                return false;
            ++i;
        }
        bool ok = false;
        const int l = inteiro(r.sliced(i), &ok);
        if (!ok || c == 0 || l <= 0)
            return false;
        m_linha = l - 1;
        m_coluna = c - 1;
        return true;
    }

    Resultado fimDaCelula() {
        m_emCelula = m_emTexto = false;
        m_fonetica = 0;
        m_destino = nullptr;
        if (!m_celula(m_linha, m_coluna, m_tipo, m_estilo, m_valor, m_emLinha))
            m_parou = true;
        return Lida;
    }

    QIODevice* m_d;
    Celula m_celula;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_fim = false, m_erro = false, m_parou = false;
    bool m_emCelula = false, m_emTexto = false;
    int m_fonetica = 0;
    int m_linha = -1, m_coluna = -1, m_proximaColuna = 0, m_estilo = 0;
    QString m_tipoTexto, m_valor, m_emLinha;
    QStringView m_tipo;
    QString* m_destino = nullptr;
};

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
        // Part names as the package means them: without a leading slash, with
        // forward slashes, in any case.
        for (const QString& nome : m_zip.getFileNameList()) {
            QString parte = nome;
            parte.replace('\\', '/');
            while (parte.startsWith('/'))
                parte.remove(0, 1);
            m_nomes.insert(parte.toLower(), nome);
        }
        QString livro;
        for (const Relacao& r : relacoes(QString()))
            if (r.tipo.endsWith(QLatin1String("/officeDocument")) && livro.isEmpty())
                livro = r.alvo;
        if (livro.isEmpty())
            livro = QStringLiteral("xl/workbook.xml");
        QByteArray workbook;
        if (!parte(livro, workbook) || !ehLivro(workbook)) {
            p.erro = kFormato; // a zip that is no workbook of this kind (.ods, .docx)
            return p;
        }
        QString textos, estilos;
        const QString folha = folhaAtiva(livro, workbook, textos, estilos);
        if (folha.isEmpty()) {
            p.erro = kInvalida;
            return p;
        }
        {
            // Either part may be missing; one that is there must unpack.
            QByteArray xml;
            const bool temTextos = m_nomes.contains(textos.toLower());
            if (temTextos && (!parte(textos, xml) || !lerTextos(xml))) {
                p.erro = kInvalida;
                return p;
            }
            xml.clear();
            if (m_nomes.contains(estilos.toLower())) {
                if (!parte(estilos, xml)) {
                    p.erro = kInvalida;
                    return p;
                }
                lerEstilos(xml);
            }
        }
        // The sheet, the largest part, is parsed as it is unpacked: by the quick
        // reader, or again by the general parser where the quick one cannot.
        FolhaRapida::Resultado r = lerFolha(folha, true);
        if (r == FolhaRapida::Outra) {
            m_celulas = Celulas();
            m_parou = false;
            r = lerFolha(folha, false);
        }
        if (r != FolhaRapida::Lida) {
            p.erro = kInvalida;
            return p;
        }
        return m_celulas.planilha();
    }

private:
    bool parte(const QString& nome, QByteArray& out) {
        const auto real = m_nomes.constFind(nome.toLower());
        if (nome.isEmpty() || real == m_nomes.constEnd() || !m_zip.setCurrentFile(*real, QuaZip::csSensitive))
            return false;
        QuaZipFile f(&m_zip);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        out = f.readAll();
        const bool ok = f.getZipError() == UNZ_OK;
        f.close();
        return ok && f.getZipError() == UNZ_OK;
    }

    // The relationships of a part ("" for the package's own), targets resolved.
    QList<Relacao> relacoes(const QString& deParte) {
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
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            r.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                      resolver(base, a.value(QLatin1String("Target")).toString())});
        }
        return r;
    }

    static bool ehLivro(const QByteArray& xml) {
        QXmlStreamReader x(xml);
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
        QStringList ids;
        while (!x.atEnd() && !x.hasError()) {
            const auto t = x.readNext();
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
                ativa = a.value(QLatin1String("activeTab")).toInt();
                janela = true;
            } else if (x.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute& at : a)
                    if (at.name() == QLatin1String("id"))
                        ids << at.value().toString();
        }
        if (x.hasError() || ids.isEmpty())
            return {};
        const QString id = ids.value(qBound(0, ativa, int(ids.size()) - 1));
        QString folha;
        const QString base = pasta(livro);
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
        return m_nomes.contains(folha.toLower()) ? folha : QString();
    }

    bool lerTextos(const QByteArray& xml) {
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
                    m_textos << semEscapes(atual);
                else if (x.name() == QLatin1String("rPh"))
                    --fonetica;
            }
        }
        return !x.hasError();
    }

    void lerEstilos(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        QHash<int, QString> codigos;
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

    FolhaRapida::Resultado lerFolha(const QString& folha, bool rapida) {
        if (!m_zip.setCurrentFile(m_nomes.value(folha.toLower()), QuaZip::csSensitive))
            return FolhaRapida::Falhou;
        QuaZipFile dados(&m_zip);
        if (!dados.open(QIODevice::ReadOnly))
            return FolhaRapida::Falhou;
        FolhaRapida::Resultado r = FolhaRapida::Falhou;
        if (rapida) {
            FolhaRapida f(&dados, [this](int linha, int coluna, QStringView tipo, int estilo,
                                         const QString& valor, const QString& emLinha) {
                return m_celulas.definir(linha, coluna, texto(tipo, estilo, valor, emLinha));
            });
            r = f.ler();
            m_parou = f.parou();
        } else {
            r = lerFolhaXml(&dados) ? FolhaRapida::Lida : FolhaRapida::Falhou;
        }
        // A failed unpacking ends the sheet's XML short; a damaged one that unpacks
        // to its end fails its check when closed.
        if (r == FolhaRapida::Lida && dados.getZipError() != UNZ_OK)
            r = FolhaRapida::Falhou;
        dados.close();
        if (r == FolhaRapida::Lida && !m_parou && dados.getZipError() != UNZ_OK)
            r = FolhaRapida::Falhou;
        return r;
    }

    // false when the sheet's XML or its unpacking failed; a stop at the grid's limits
    // is no failure.
    bool lerFolhaXml(QIODevice* xml) {
        QXmlStreamReader x(xml);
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
                    emLinha.clear();
                    emCelula = true;
                } else if (!emCelula) {
                    if (n == QLatin1String("row")) {
                        const int r = x.attributes().value(QLatin1String("r")).toInt();
                        linha = r > 0 ? r - 1 : linha + 1;
                        proximaColuna = 0;
                    }
                } else if (n == QLatin1String("v")) {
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
                    fonetica = 0;
                    if (!m_celulas.definir(linha, coluna, texto(tipo, estilo, valor, emLinha))) {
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

    QString texto(QStringView tipo, int estilo, const QString& valor, const QString& emLinha) const {
        if (tipo.isEmpty() || tipo == QLatin1String("n")) {
            // A whole number of up to fifteen digits in a number format is shown as
            // it is written.
            const qsizetype n = valor.size();
            if (n > 0 && n <= 15 && m_estilos.value(estilo).formato == Formato::Numero &&
                (valor.at(0) != '0' || n == 1)) {
                bool digitos = true;
                for (QChar ch : valor)
                    digitos = digitos && ch >= '0' && ch <= '9';
                if (digitos)
                    return valor;
            }
        }
        if (tipo == QLatin1String("inlineStr"))
            return semEscapes(emLinha);
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int i = valor.toInt(&ok);
            return ok ? m_textos.value(i) : QString();
        }
        if (valor.isEmpty())
            return {};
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
                dt = QDateTime(QDate(1899, 12, 30), h);
            }
            const double serial = double(QDate(1899, 12, 30).daysTo(dt.date())) +
                                  double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
            return e.formato == Formato::Hora ? horaSerial(serial, e.codigo)
                                              : dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        }
        bool ok = false;
        const double d = valor.toDouble(&ok);
        if (!ok)
            return valor;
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
    QStringList m_textos;
    QList<Estilo> m_estilos;
    bool m_1904 = false;
    bool m_parou = false;
    Celulas m_celulas;
};

} // namespace

Planilha lerXlsx(const QString& caminho) {
    return Xlsx(caminho).ler();
}

} // namespace tarvio::planilha
