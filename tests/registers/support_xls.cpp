/*
 * Builds Excel binary workbooks in memory, byte by byte, for tests that need exact control over
 * their content. The small functions each return one finished record, which callers join with plus
 * into the globals and the sheets. livro() turns those into a workbook stream, and composto()
 * wraps streams into a compound file with its sector tables. ligarSetor() can then redirect a link
 * in such a file, and gravar() puts the bytes on disk. There is no shared state: everything passes
 * through arguments and return values.
 */
#include "support_xls.h"

#include <QFile>

#include <bit>

namespace tarvio::test::xls {

// Low byte first, whatever the machine: 0x0809 becomes 09 08. Bits above the lowest 16 are
// dropped.
QByteArray u16(int v) {
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}

QByteArray u32(quint32 v) {
    return u16(int(v & 0xFFFF)) + u16(int(v >> 16));
}

QByteArray f64(double v) {
    const auto bits = std::bit_cast<quint64>(v);
    return u32(quint32(bits)) + u32(quint32(bits >> 32));
}

// Type, data length, then the data. The length has 16 bits and nothing is split here, so long data
// has to be divided by the caller, as textos() does.
QByteArray registro(quint16 tipo, const QByteArray& dados) {
    return u16(tipo) + u16(int(dados.size())) + dados;
}

// Length in characters, a flag byte, then the characters. One character above 0xFF makes the whole
// string two bytes per character. With a two-byte length "AB" gives 02 00 00 41 42.
QByteArray texto(const QString& s, int bytesDoTamanho) {
    bool largo = false;
    for (QChar c : s)
        largo = largo || c.unicode() > 0xFF;
    QByteArray b = bytesDoTamanho == 1 ? QByteArray(1, char(s.size())) : u16(int(s.size()));
    b += char(largo ? 1 : 0);
    for (QChar c : s)
        b += largo ? u16(c.unicode()) : QByteArray(1, char(c.unicode()));
    return b;
}

// The older form of a string: no flag byte, and the bytes come already encoded by the caller.
QByteArray texto5(const QByteArray& bytes, int bytesDoTamanho) {
    return (bytesDoTamanho == 1 ? QByteArray(1, char(bytes.size())) : u16(int(bytes.size()))) + bytes;
}

// Version 0x0600 has 16 bytes of data, any other only the first 8.
QByteArray bof(quint16 tipo, quint16 versao) {
    QByteArray d = u16(versao) + u16(tipo) + u16(0x0DBB) + u16(0x07CC);
    if (versao == 0x0600)
        d += u32(0) + u32(0x06);
    return registro(0x0809, d);
}

QByteArray eof() {
    return registro(0x000A, {});
}

// Only the number format is filled in; the rest is zeros up to 20 bytes for version 0x0600 and 16
// for the others.
QByteArray estilo(int formato, quint16 versao) {
    return registro(0x00E0, u16(0) + u16(formato) + QByteArray(versao == 0x0600 ? 16 : 12, '\0'));
}

QByteArray formato(int id, const QString& codigo) {
    return registro(0x041E, u16(id) + texto(codigo));
}

QByteArray textos(const QList<QString>& s) {
    // Records hold 8224 bytes at most: the rest goes on in CONTINUE records, and
    // characters carried on start there with their flag byte again.
    QList<QByteArray> registros{u32(quint32(s.size())) + u32(quint32(s.size()))};
    constexpr qsizetype kMaximo = 8224;
    for (const QString& t : s) {
        // The length and flag of a string must stay together, so a record with fewer than 3 bytes
        // free is closed. The new one gets no extra flag byte, because the string's own header
        // opens it.
        if (registros.last().size() + 3 > kMaximo)
            registros << QByteArray();
        const QByteArray inteiro = texto(t);
        const bool largo = inteiro[2] != 0;
        registros.last() += inteiro.left(3);
        for (qsizetype i = 3; i < inteiro.size();) {
            qsizetype cabe = kMaximo - registros.last().size();
            // A two-byte character must not be cut in half: with 5 bytes free only 4 are used.
            if (largo)
                cabe &= ~qsizetype(1);
            // The record is full: a new one starts with the flag byte and the loop tries again
            // from the same i. A single narrow string of 8224 characters puts 8213 after the 11
            // bytes of counts and header, and the last 11 in the next record.
            if (cabe <= 0) {
                registros << QByteArray(1, char(largo ? 1 : 0));
                continue;
            }
            const qsizetype k = qMin(cabe, inteiro.size() - i);
            registros.last() += inteiro.mid(i, k);
            i += k;
        }
    }
    QByteArray b = registro(0x00FC, registros.first());
    for (qsizetype i = 1; i < registros.size(); ++i)
        b += registro(0x003C, registros[i]);
    return b;
}

static QByteArray celula(int linha, int coluna, int xf) {
    return u16(linha) + u16(coluna) + u16(xf);
}

QByteArray numero(int linha, int coluna, double v, int xf) {
    return registro(0x0203, celula(linha, coluna, xf) + f64(v));
}

QByteArray rk(int linha, int coluna, quint32 valor, int xf) {
    return registro(0x027E, celula(linha, coluna, xf) + u32(valor));
}

// The text itself is not here: indice is its position, from 0, in the list given to textos().
QByteArray rotuloSst(int linha, int coluna, quint32 indice, int xf) {
    return registro(0x00FD, celula(linha, coluna, xf) + u32(indice));
}

QByteArray rotulo(int linha, int coluna, const QString& s, int xf) {
    return registro(0x0204, celula(linha, coluna, xf) + texto(s));
}

QByteArray logico(int linha, int coluna, bool v, int xf) {
    return registro(0x0205, celula(linha, coluna, xf) + char(v ? 1 : 0) + char(0));
}

// Shares its record type with logico(); the last byte tells them apart, 1 for an error and 0 for a
// boolean.
QByteArray erro(int linha, int coluna, quint8 codigo, int xf) {
    return registro(0x0205, celula(linha, coluna, xf) + char(codigo) + char(1));
}

// resultado must be exactly 8 bytes, as resultadoNumero() and resultadoEspecial() return, or the
// fields after it shift. The 3 is the size of the expression: one byte of token and two of value.
QByteArray formula(int linha, int coluna, const QByteArray& resultado, int xf) {
    // Options, a cache id, then the expression: the integer 1.
    return registro(0x0006,
                    celula(linha, coluna, xf) + resultado + u16(0) + u32(0) + u16(3) + char(0x1E) + u16(1));
}

QByteArray resultadoNumero(double v) {
    return f64(v);
}

// The two 0xFF bytes at the end mark the result as something other than a number; they sit where a
// double has its sign and exponent.
QByteArray resultadoEspecial(quint8 tipo, quint8 valor) {
    QByteArray b(8, '\0');
    b[0] = char(tipo);
    b[2] = char(valor);
    b[6] = char(0xFF);
    b[7] = char(0xFF);
    return b;
}

QByteArray textoDaFormula(const QString& s) {
    return registro(0x0207, texto(s));
}

// The sheet list comes before the sheets but must hold the position of each one. Its size does not
// depend on the positions, so it is built once without them just to be measured, and again when
// they are known.
QByteArray livro(const QByteArray& globais, const QList<Folha>& folhas, int ativa, quint16 versao) {
    const QByteArray janela = registro(0x003D, u16(0) + u16(0) + u16(0x4000) + u16(0x2000) + u16(0x38) +
                                                   u16(ativa) + u16(0) + u16(1) + u16(600));
    const auto lista = [&](const QList<quint32>& posicoes) {
        QByteArray b;
        // value() gives 0 for a missing position, which is what lets the measuring call pass an
        // empty list.
        for (qsizetype i = 0; i < folhas.size(); ++i) {
            const QByteArray nome = "F" + QByteArray::number(i + 1);
            QByteArray d = u32(posicoes.value(i)) + char(0) + char(folhas[i].tipo) + char(nome.size());
            if (versao == 0x0600)
                d += char(0);
            b += registro(0x0085, d + nome);
        }
        return b;
    };
    const QByteArray inicio = bof(0x0005, versao) + globais + janela;
    qint64 pos = inicio.size() + lista({}).size() + eof().size();
    QList<quint32> posicoes;
    QByteArray corpo;
    for (const Folha& f : folhas) {
        posicoes << quint32(pos + corpo.size());
        corpo += bof(f.tipo == 2 ? 0x0020 : 0x0010, versao) + f.registros + eof();
    }
    return inicio + lista(posicoes) + eof() + corpo;
}

namespace {

constexpr quint32 kFim = 0xFFFFFFFEu;
constexpr quint32 kLivre = 0xFFFFFFFFu;

// One directory entry of 128 bytes. The name is cut at 31 characters and its length is in bytes
// with the terminator: "Root Entry" gives (10 + 1) * 2 = 22. The left link is left free, so
// siblings hang from one another by the right link alone.
QByteArray entrada(const QString& nome, quint8 tipo, quint32 direita, quint32 filho, quint32 inicio,
                   quint32 tamanho) {
    QByteArray e(128, '\0');
    for (qsizetype i = 0; i < nome.size() && i < 31; ++i) {
        e[2 * i] = char(nome[i].unicode() & 0xFF);
        e[2 * i + 1] = char(nome[i].unicode() >> 8);
    }
    e.replace(0x40, 2, u16(int(qMin<qsizetype>(nome.size(), 31) + 1) * 2));
    e[0x42] = char(tipo);
    e[0x43] = 1; // black
    e.replace(0x44, 4, u32(kLivre));
    e.replace(0x48, 4, u32(direita));
    e.replace(0x4C, 4, u32(filho));
    e.replace(0x74, 4, u32(inicio));
    e.replace(0x78, 4, u32(tamanho));
    return e;
}

// Fills with zeros up to the next multiple: 100 bytes become 128 for 64. An exact multiple, and so
// also an empty array, stays as it is.
QByteArray preencher(QByteArray b, qsizetype multiplo) {
    if (b.size() % multiplo)
        b.append(QByteArray(multiplo - b.size() % multiplo, '\0'));
    return b;
}

} // namespace

// Sectors are numbered in one order and written in the same one: allocation table, its extra
// position sectors, directory, mini table, mini-stream, large streams. Changing the order in one
// place and not in the other makes every start sector point at the wrong data.
Composto composto(const QList<Fluxo>& fluxos, int deslocamento) {
    const qsizetype setor = qsizetype(1) << deslocamento, porSetor = setor / 4;
    // The mini-stream: each small stream in 64-byte pieces, chained in the mini table.
    QByteArray mini;
    QList<quint32> miniFat;
    QList<quint32> inicioMini;
    for (const Fluxo& f : fluxos) {
        // Large and empty streams still add an entry, so that inicioMini keeps the same indexes as
        // fluxos.
        if (f.dados.size() >= 4096 || f.dados.isEmpty()) {
            inicioMini << kFim;
            continue;
        }
        const quint32 primeiro = quint32(miniFat.size());
        const qsizetype pecas = (f.dados.size() + 63) / 64;
        // Each piece points at the next and the last one ends the chain: 130 bytes at the start of
        // the table take 3 pieces, with the entries 1, 2 and kFim.
        for (qsizetype i = 0; i < pecas; ++i)
            miniFat << (i + 1 < pecas ? primeiro + quint32(i) + 1 : kFim);
        inicioMini << primeiro;
        mini += preencher(f.dados, 64);
    }
    QByteArray tabelaMini;
    for (quint32 v : miniFat)
        tabelaMini += u32(v);
    // Rounded up, with one entry more for the root: 512-byte sectors hold 4 entries, so 3 streams
    // need one sector and 4 need two.
    const qsizetype setoresDir = (fluxos.size() + 1 + setor / 128 - 1) / (setor / 128);
    const qsizetype setoresTabelaMini = (tabelaMini.size() + setor - 1) / setor;
    const qsizetype setoresMini = (mini.size() + setor - 1) / setor;
    qsizetype setoresGrandes = 0;
    for (const Fluxo& f : fluxos)
        if (f.dados.size() >= 4096)
            setoresGrandes += (f.dados.size() + setor - 1) / setor;
    const qsizetype dados = setoresDir + setoresTabelaMini + setoresMini + setoresGrandes;
    qsizetype nFat = 1, nDifat = 0;
    // The table also has to cover its own sectors, so its size is found by trying. With 128
    // entries per sector, 127 data sectors fit one table sector (1 + 127), while 128 need a
    // second.
    for (;; ++nFat) {
        // The header holds 109 table positions. Each extra sector holds one less than its entries,
        // as the last links to the next extra sector.
        nDifat = nFat > 109 ? (nFat - 109 + porSetor - 2) / (porSetor - 1) : 0;
        if (nFat * porSetor >= nFat + nDifat + dados)
            break;
    }
    QList<quint32> fat(nFat * porSetor, kLivre);
    quint32 proximo = 0;
    QList<quint32> setoresFat, setoresDifat;
    for (qsizetype i = 0; i < nFat; ++i) {
        setoresFat << proximo;
        fat[proximo++] = 0xFFFFFFFDu;
    }
    for (qsizetype i = 0; i < nDifat; ++i) {
        setoresDifat << proximo;
        fat[proximo++] = 0xFFFFFFFCu;
    }
    // Takes the next consecutive sectors, links them and moves proximo on. With no sectors it
    // returns the end mark and uses up nothing.
    const auto cadeia = [&](qsizetype setores) {
        if (setores == 0)
            return kFim;
        const quint32 primeiro = proximo;
        for (qsizetype i = 0; i < setores; ++i, ++proximo)
            fat[proximo] = i + 1 < setores ? proximo + 1 : kFim;
        return primeiro;
    };
    const quint32 inicioDir = cadeia(setoresDir);
    const quint32 inicioTabelaMini = cadeia(setoresTabelaMini);
    const quint32 inicioDoMini = cadeia(setoresMini);
    Composto c;
    QList<quint32> inicioGrande;
    for (const Fluxo& f : fluxos) {
        if (f.dados.size() < 4096) {
            inicioGrande << kFim;
            continue;
        }
        const qsizetype setores = (f.dados.size() + setor - 1) / setor;
        inicioGrande << cadeia(setores);
        // Keeps the sector numbers of each large stream by name, which gives callers the values
        // ligarSetor() needs. Small streams get no entry.
        for (qsizetype i = 0; i < setores; ++i)
            c.setores[f.nome] << inicioGrande.last() + quint32(i);
    }

    // The start and size of the root entry are those of the mini-stream, where the small streams
    // are. Its child is entry 1, the first stream.
    QByteArray diretorio = entrada(QStringLiteral("Root Entry"), 5, kLivre, fluxos.isEmpty() ? kLivre : 1,
                                   inicioDoMini, quint32(mini.size()));
    for (qsizetype i = 0; i < fluxos.size(); ++i) {
        const Fluxo& f = fluxos[i];
        const bool pequeno = f.dados.size() < 4096;
        // The root is entry 0, so stream i is entry i + 1 and its right sibling i + 2.
        diretorio += entrada(f.nome, 2, i + 1 < fluxos.size() ? quint32(i + 2) : kLivre, kLivre,
                             pequeno ? inicioMini[i] : inicioGrande[i], quint32(f.dados.size()));
    }
    // Fills the last directory sector with empty entries; the three adjacent links are set to free
    // in one go, since zero would point at the root.
    for (qsizetype i = fluxos.size() + 1; i < setoresDir * (setor / 128); ++i) {
        QByteArray vazia(128, '\0');
        vazia.replace(0x44, 12, u32(kLivre) + u32(kLivre) + u32(kLivre));
        diretorio += vazia;
    }

    // The header takes a whole sector, so with 4096-byte sectors everything after its first 512
    // bytes stays zero.
    QByteArray cabecalho(setor, '\0');
    cabecalho.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    cabecalho.replace(0x18, 2, u16(0x3E));
    cabecalho.replace(0x1A, 2, u16(deslocamento == 12 ? 4 : 3));
    cabecalho.replace(0x1C, 2, u16(0xFFFE));
    cabecalho.replace(0x1E, 2, u16(deslocamento));
    if (deslocamento == 12)
        cabecalho.replace(0x28, 4, u32(quint32(setoresDir)));
    cabecalho.replace(0x20, 2, u16(6));
    cabecalho.replace(0x2C, 4, u32(quint32(nFat)));
    cabecalho.replace(0x30, 4, u32(inicioDir));
    // This limit must agree with the 4096 used above to split small streams from large ones.
    cabecalho.replace(0x38, 4, u32(4096));
    cabecalho.replace(0x3C, 4, u32(inicioTabelaMini));
    cabecalho.replace(0x40, 4, u32(quint32(setoresTabelaMini)));
    cabecalho.replace(0x44, 4, u32(nDifat ? setoresDifat.first() : kFim));
    cabecalho.replace(0x48, 4, u32(quint32(nDifat)));
    for (int i = 0; i < 109; ++i)
        cabecalho.replace(0x4C + 4 * i, 4, u32(i < nFat ? setoresFat[i] : kLivre));

    QByteArray b = cabecalho;
    for (quint32 v : fat)
        b += u32(v);
    for (qsizetype d = 0; d < nDifat; ++d) {
        QByteArray s;
        for (qsizetype i = 0; i + 1 < porSetor; ++i) {
            // Positions go on from where the header stopped, at 109; slots left over in the last
            // sector are marked free.
            const qsizetype k = 109 + d * (porSetor - 1) + i;
            s += u32(k < nFat ? setoresFat[k] : kLivre);
        }
        s += u32(d + 1 < nDifat ? setoresDifat[d + 1] : kFim);
        b += s;
    }
    b += diretorio;
    b += preencher(tabelaMini, setor);
    b += preencher(mini, setor);
    for (const Fluxo& f : fluxos)
        if (f.dados.size() >= 4096)
            b += preencher(f.dados, setor);
    c.bytes = b;
    return c;
}

// Changes one link of the allocation table in place, leaving the size as it was. The fixed 512 is
// the header size of a file with 512-byte sectors, the kind this offset fits.
void ligarSetor(QByteArray& arquivo, quint32 de, quint32 para) {
    // The table's sectors come first, right after the header.
    arquivo.replace(512 + 4 * qsizetype(de), 4, u32(para));
}

// Opening for writing only empties an existing file first, so no tail of a longer one is left
// behind.
void gravar(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace tarvio::test::xls
