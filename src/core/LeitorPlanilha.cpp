#include "core/LeitorPlanilha.h"

#include "core/Formatters.h"
#include "core/LeitorXls.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cmath>

namespace tarvio::planilha {

namespace {

const QString kInvalida = QStringLiteral("Planilha inválida ou protegida por senha!");
const QString kGrande = QStringLiteral("Planilha grande demais para importação!");
const QString kFormato =
    QStringLiteral("Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv");
// The cells' text, in characters: as much as the unpacked-size limit in bytes.
constexpr qint64 kTextoMaximo = kTamanhoMaximo / 2;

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

// The .xls reader's cells as the grid's text, in the formats of the .xlsx cells.
class CelulasXls final : public xls::Receptor {
public:
    void formatos(const QList<xls::Formato>& porEstilo, bool base1904) override {
        m_1904 = base1904;
        m_estiloData.reserve(porEstilo.size());
        // Each format once: many cell formats may share one long code.
        QHash<int, bool> porId;
        for (const xls::Formato& f : porEstilo) {
            auto it = porId.constFind(f.id);
            if (it == porId.constEnd())
                it = porId.insert(f.id, formatoDeData(f.id, f.codigo));
            m_estiloData << it.value();
        }
    }

    bool celula(int linha, int coluna, const xls::Valor& v) override {
        if (linha >= kMaxLinhas || coluna >= kMaxColunas)
            return true;
        QString t;
        switch (v.tipo) {
        case xls::Valor::Texto:
        case xls::Valor::Erro:
            t = v.texto;
            break;
        case xls::Valor::Logico:
            t = v.numero != 0 ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
            break;
        case xls::Valor::Numero:
            // Excel holds no infinities or NaN; a date outside its calendar is no date.
            if (!std::isfinite(v.numero))
                t = QStringLiteral("#NUM!");
            else if (m_estiloData.value(v.estilo) && v.numero >= 0 && v.numero < kFimDoCalendario)
                t = dataSerial(v.numero, m_1904);
            else
                t = numero(v.numero);
            break;
        }
        m_texto += t.size();
        if (m_texto > kTextoMaximo) {
            excedida = true;
            return false;
        }
        celulas.definir(linha, coluna, t);
        return true;
    }

    Celulas celulas;
    bool excedida = false; // more text than the grid may hold

private:
    static constexpr double kFimDoCalendario = 2958466; // 1 January 10000
    QList<bool> m_estiloData;
    bool m_1904 = false;
    qint64 m_texto = 0;
};

Planilha lerXls(const QString& caminho) {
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
    const uchar* dados = f.size() > 0 ? f.map(0, f.size()) : nullptr;
    if (!dados) {
        p.erro = kInvalida;
        return p;
    }
    CelulasXls celulas;
    switch (xls::Ler(QByteArrayView(dados, f.size()), celulas)) {
    case xls::Resultado::Lida:
        if (celulas.excedida)
            p.erro = kGrande;
        else
            p.linhas = celulas.celulas.recortar();
        break;
    case xls::Resultado::Invalida:
        p.erro = kInvalida;
        break;
    case xls::Resultado::NaoSuportada:
        p.erro = kFormato;
        break;
    }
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
    const QByteArray inicio = f.read(512);
    f.close();
    if (inicio.startsWith("PK\x03\x04"))
        return Xlsx(caminho).ler();
    if (inicio.startsWith("\xD0\xCF\x11\xE0"))
        return lerXls(caminho); // also what an encrypted .xlsx is
    if (xls::FormatoRecusado(inicio)) {
        Planilha p;
        p.erro = kFormato;
        return p;
    }
    return lerCsv(caminho);
}

} // namespace tarvio::planilha
