// The .xlsx reader: the package's parts found through its relationships, the active
// sheet parsed as it is unpacked.
#include "core/LeitorPlanilhaInterno.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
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
            QByteArray xml;
            if (parte(textos, xml) && !lerTextos(xml)) {
                p.erro = kInvalida;
                return p;
            }
            xml.clear();
            if (parte(estilos, xml))
                lerEstilos(xml);
        }
        // The sheet, the largest part, is parsed as it is unpacked.
        if (!m_zip.setCurrentFile(m_nomes.value(folha.toLower()), QuaZip::csSensitive)) {
            p.erro = kInvalida;
            return p;
        }
        QuaZipFile dados(&m_zip);
        if (!dados.open(QIODevice::ReadOnly)) {
            p.erro = kInvalida;
            return p;
        }
        // A failed unpacking ends the sheet's XML short; a damaged one that unpacks
        // to its end fails its check when closed.
        const bool lida = lerFolha(&dados) && dados.getZipError() == UNZ_OK;
        dados.close();
        if (!lida || (!m_parou && dados.getZipError() != UNZ_OK)) {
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

    // false when the sheet's XML or its unpacking failed; a stop at the grid's limits
    // is no failure.
    bool lerFolha(QIODevice* xml) {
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

    QString texto(const QString& tipo, int estilo, const QString& valor, const QString& emLinha) const {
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
