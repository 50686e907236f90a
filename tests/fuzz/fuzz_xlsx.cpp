// The .xlsx reader through the public entry. An input that starts as a zip is the file
// itself; any other is the XML of the parts, separated by NUL bytes (sheet, shared
// strings, styles, workbook), put in a valid package, so that the changes reach the
// parsers instead of failing the zip's checks.
#include "Arquivo.h"
#include "core/LeitorPlanilha.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

const char* const kLivro =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr/>"
    "<sheets><sheet name=\"F\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char* const kRelacoes =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

void parte(QuaZip& zip, const char* nome, const QByteArray& texto) {
    QuaZipFile f(&zip);
    // Stored, not compressed: the input's bytes as they are.
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(nome)), nullptr, 0, 0))
        std::abort();
    f.write(texto);
    f.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    QByteArray b = tarvio::fuzz::bytes(dados, tamanho);
    if (b.startsWith("PK")) {
        b.replace(0, qMin<qsizetype>(4, b.size()), QByteArray("PK\x03\x04", 4));
        tarvio::planilha::LerPlanilha(tarvio::fuzz::gravar(b, "livro.xlsx"));
        return 0;
    }
    const QList<QByteArray> partes = b.split('\0');
    const QString caminho = tarvio::fuzz::pasta().filePath(QStringLiteral("partes.xlsx"));
    {
        QuaZip zip(caminho);
        if (!zip.open(QuaZip::mdCreate))
            std::abort();
        parte(zip, "xl/workbook.xml", partes.size() > 3 ? partes.at(3) : QByteArray(kLivro));
        parte(zip, "xl/_rels/workbook.xml.rels", kRelacoes);
        parte(zip, "xl/worksheets/sheet1.xml", partes.value(0));
        if (partes.size() > 1)
            parte(zip, "xl/sharedStrings.xml", partes.at(1));
        if (partes.size() > 2)
            parte(zip, "xl/styles.xml", partes.at(2));
        zip.close();
    }
    tarvio::planilha::LerPlanilha(caminho);
    return 0;
}
