/*
 * Builds a minimal workbook as a zip of parts: the workbook part lists one sheet by the id rId1,
 * the relationships part resolves that id to worksheets/sheet1.xml, and the sheet part wraps the
 * caller's rows. Shared strings get a part and the id rId2 only when some are given. The caller's
 * fragments go in unescaped, so they must already be XML.
 */
#include "registers/support_xlsx.h"

#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace tarvio::test {

void gravarXlsx(const QString& caminho, const QByteArray& linhas, const QByteArray& textos) {
    QuaZip zip(caminho);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    // The zip takes one entry at a time, so a part is closed before the next opens. A failed
    // assertion here leaves the lambda, not gravarXlsx.
    const auto parte = [&](const char* nome, const QByteArray& texto) {
        QuaZipFile f(&zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(nome))));
        f.write(texto);
        f.close();
    };
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    parte("xl/workbook.xml", "<workbook " + ns +
                                 " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                 "relationships\"><sheets><sheet name=\"F\" sheetId=\"1\" r:id=\"rId1\"/>"
                                 "</sheets></workbook>");
    QByteArray relacoes =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!textos.isEmpty())
        relacoes += "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parte("xl/_rels/workbook.xml.rels", relacoes + "</Relationships>");
    if (!textos.isEmpty())
        parte("xl/sharedStrings.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + ">" + textos + "</sst>");
    parte("xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns +
                                          "><sheetData>" + linhas + "</sheetData></worksheet>");
    zip.close();
}

} // namespace tarvio::test
