#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A small writer of .xls files for the reader's tests: the records of the workbook
// stream and the compound file that holds it, each piece as the file format lays it out,
// so that a test can build a workbook Excel would write and then damage it on purpose.
namespace tarvio::test::xls {

QByteArray u16(int v);
QByteArray u32(quint32 v);
QByteArray f64(double v);
QByteArray registro(quint16 tipo, const QByteArray& dados);

/// An Excel 97 string: its count (1 or 2 bytes), a flag byte, then one byte a character
/// when every character fits in one, else two.
QByteArray texto(const QString& s, int bytesDoTamanho = 2);
/// An Excel 5 string: count (1 or 2 bytes) and the bytes as given.
QByteArray texto5(const QByteArray& bytes, int bytesDoTamanho = 2);

QByteArray bof(quint16 tipo, quint16 versao = 0x0600);
QByteArray eof();
/// A cell format record on that number format.
QByteArray estilo(int formato, quint16 versao = 0x0600);
QByteArray formato(int id, const QString& codigo);
/// The shared strings, in CONTINUE records past the size of one.
QByteArray textos(const QList<QString>& s);

QByteArray numero(int linha, int coluna, double v, int xf = 0);
QByteArray rk(int linha, int coluna, quint32 valor, int xf = 0);
QByteArray rotuloSst(int linha, int coluna, quint32 indice, int xf = 0);
QByteArray rotulo(int linha, int coluna, const QString& s, int xf = 0);
QByteArray logico(int linha, int coluna, bool v, int xf = 0);
QByteArray erro(int linha, int coluna, quint8 codigo, int xf = 0);
/// A formula cell with its result as the file keeps it (8 bytes).
QByteArray formula(int linha, int coluna, const QByteArray& resultado, int xf = 0);
QByteArray resultadoNumero(double v);
/// 0 text (a STRING record follows), 1 boolean, 2 error, 3 empty text.
QByteArray resultadoEspecial(quint8 tipo, quint8 valor = 0);
QByteArray textoDaFormula(const QString& s);

struct Folha {
    QByteArray registros; // between the sheet's BOF and EOF
    quint8 tipo = 0;      // 0 a worksheet, 2 a chart
};
/// The workbook stream: the globals (BOF, the records given, a window on the active tab,
/// the sheet list, EOF), then each sheet.
QByteArray livro(const QByteArray& globais, const QList<Folha>& folhas, int ativa = 0,
                 quint16 versao = 0x0600);

struct Fluxo {
    QString nome;
    QByteArray dados;
};
/// A compound file with those streams under the root, in sectors of 512 bytes (version
/// 3) or, with deslocamento 12, of 4096 (version 4); streams under 4096 bytes go in the
/// mini-stream. setores: each large stream's chain.
struct Composto {
    QByteArray bytes;
    QHash<QString, QList<quint32>> setores;
};
Composto composto(const QList<Fluxo>& fluxos, int deslocamento = 9);
/// Points the allocation table's entry of sector `de` at sector `para` (512-byte sectors).
void ligarSetor(QByteArray& arquivo, quint32 de, quint32 para);

void gravar(const QString& caminho, const QByteArray& bytes);

} // namespace tarvio::test::xls
