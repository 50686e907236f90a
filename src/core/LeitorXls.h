#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace tarvio::planilha::xls {

/// What a cell holds, as Excel keeps it: formula cells give their last result.
struct Valor {
    enum Tipo { Numero, Texto, Logico, Erro };
    Tipo tipo = Numero;
    double numero = 0; // Numero; Logico: 1 true, 0 false
    QString texto;     // Texto; Erro: the error's text ("#DIV/0!")
    int estilo = 0;    // the cell's format record
};

/// The number format of a cell format record: its id, and its code when the workbook
/// writes one.
struct Formato {
    int id = 0;
    QString codigo;
};

/// Takes the cells of the sheet read.
class Receptor {
public:
    virtual ~Receptor() = default;
    /// Before the first cell: the number format of each cell format, and whether
    /// dates count from 1904.
    virtual void formatos(const QList<Formato>& porEstilo, bool base1904) = 0;
    /// False: nothing more is wanted, and the reading stops there.
    virtual bool celula(int linha, int coluna, const Valor& valor) = 0;
};

enum class Resultado { Lida, Invalida, NaoSuportada };

/// Reads the sheet an .xls opens on (its window's active tab; the first worksheet
/// when that is no worksheet) from the file's bytes: Excel 97-2003 workbooks, and
/// Excel 5/95 ones in their code page. Older formats and other documents in the
/// same container are NaoSuportada; an encrypted or damaged file is Invalida.
Resultado Ler(QByteArrayView arquivo, Receptor& receptor);

/// Whether the first bytes of a file show a workbook this system does not read
/// although it may be named .xls: an Excel 2.x-4.0 file, or an Excel XML or web page.
bool FormatoRecusado(QByteArrayView inicio);

} // namespace tarvio::planilha::xls
