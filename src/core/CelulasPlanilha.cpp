#include "core/Formatters.h"
#include "core/LeitorPlanilhaInterno.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace tarvio::planilha::interno {

const QString kInvalida = QStringLiteral("Planilha inválida ou protegida por senha!");
const QString kGrande = QStringLiteral("Planilha grande demais para importação!");
const QString kFormato =
    QStringLiteral("Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv");

bool abrirArquivo(QFile& f, Planilha& p) {
    if (!f.open(QIODevice::ReadOnly)) {
        p.erro = kInvalida;
        return false;
    }
    if (f.size() > kTamanhoMaximo) {
        p.erro = kGrande;
        return false;
    }
    return true;
}

bool Celulas::definir(int linha, int coluna, QString texto) {
    if (m_excedida)
        return false;
    if (linha < 0 || coluna < 0 || coluna >= kMaxColunas)
        return true;
    if (linha < m_atual) {
        m_emOrdem = false;
    } else if (linha > m_atual) {
        for (int l = m_atual; l < linha && m_emOrdem && !m_basta; ++l)
            fechar(l);
        m_atual = linha;
    }
    if (m_emOrdem && m_basta)
        return false;
    if (linha >= kMaxLinhas)
        return !m_emOrdem;
    texto = std::move(texto).trimmed();
    if (texto.isEmpty())
        return true;
    // Past the titles of row 1 a cell is never shown (a sheet whose rows come out of
    // order, which the formats do not allow, keeps the titles its first rows had).
    if (linha > 0 && m_colunas >= 0 && coluna >= m_colunas)
        return true;
    m_texto += texto.size();
    if (m_texto > kTextoMaximo) {
        m_excedida = true;
        m_linhas = {};
        return false;
    }
    // A text built piece by piece keeps no room to grow (one shared with others, a
    // shared string, is left shared).
    if (texto.isDetached() && texto.capacity() > texto.size() + 8)
        texto.squeeze();
    if (m_linhas.size() <= linha)
        m_linhas.resize(linha + 1);
    QStringList& l = m_linhas[linha];
    if (l.size() <= coluna)
        l.resize(coluna + 1);
    l[coluna] = std::move(texto);
    return true;
}

// Row `linha` is complete (the cells come in order): what it tells of the grid.
void Celulas::fechar(int linha) {
    if (linha == 0) {
        const QStringList titulos = m_linhas.value(0);
        m_colunas = 0;
        while (m_colunas < titulos.size() && !titulos.at(m_colunas).isEmpty())
            ++m_colunas;
    }
    const bool temA = linha < m_linhas.size() && !m_linhas.at(linha).value(0).isEmpty();
    if (!temA && ++m_vaziasA == 3)
        m_basta = true;
}

Planilha Celulas::planilha() {
    Planilha p;
    if (m_excedida) {
        p.erro = kGrande;
        return p;
    }
    const QStringList titulos = m_linhas.value(0);
    int colunas = 0;
    while (colunas < titulos.size() && !titulos.at(colunas).isEmpty())
        ++colunas;
    int ultima = -1, vazias = 0;
    for (int l = 0; l < kMaxLinhas && l < m_linhas.size(); ++l) {
        if (!m_linhas.at(l).value(0).isEmpty())
            ultima = l;
        else if (++vazias == 3)
            break;
    }
    m_linhas.resize(ultima + 1);
    for (QStringList& linha : m_linhas)
        linha.resize(colunas);
    p.linhas = std::move(m_linhas);
    m_linhas = {};
    return p;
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
    bool decorrido = false;
    QString texto;
};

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
            if (ch == '\\' && i + 1 < n)
                texto(QString(codigo.at(i + 1)));
            i += 2;
        } else if (ch == '[') {
            const qsizetype fim = codigo.indexOf(']', i + 1);
            const QString dentro = codigo.mid(i + 1, (fim < 0 ? n : fim) - i - 1).toLower();
            i = fim < 0 ? n : fim + 1;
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
            r.append({Peca::Fracao, int(qMin<qsizetype>(j - i - 1, 3)), false, {}});
            i = j;
        } else {
            texto(QString(ch));
            ++i;
        }
    }
    return r;
}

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
    if (!(serial >= 0 && serial < ultimo + 1))
        return numero(serial);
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
            desde = i + 7;
            i = texto.indexOf(QLatin1String("_x"), desde);
        } else {
            i = texto.indexOf(QLatin1String("_x"), i + 1);
        }
    }
    r += QStringView(texto).mid(desde);
    return r;
}

} // namespace tarvio::planilha::interno
