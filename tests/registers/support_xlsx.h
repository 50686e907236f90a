#pragma once

#include <QByteArray>
#include <QString>

namespace tarvio::test {

// Writes a workbook of one sheet named "F": its rows' XML (the <row> elements) and, when
// given, the <si> entries of its shared strings.
void gravarXlsx(const QString& caminho, const QByteArray& linhas, const QByteArray& textos = {});

} // namespace tarvio::test
