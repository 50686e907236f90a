#pragma once

#include "core/Services.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QMdiArea;

namespace tarvio::test {

/// A file dialog that answers the save dialog from a queue and records what it was offered.
class DialogoDeGravar : public tarvio::FileDialogService {
public:
    struct Pedido {
        QString titulo, sugerido, filtro;
    };
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString& titulo, const QString& sugerido, const QString& filtro) override {
        pedidos << Pedido{titulo, sugerido, filtro};
        return respostas.isEmpty() ? QString() : respostas.takeFirst();
    }
    QStringList respostas;
    QList<Pedido> pedidos;
};

/// One cell of a workbook's first sheet as its XML holds it.
struct CelulaXml {
    QString tipo;  // "inlineStr", "s", empty for a number
    QString valor; // <v> or the inline text
    bool negrito = false;
    QString formato;      // the number format code, empty for General
    bool formula = false; // an <f> the sheet computes
};
/// The first sheet of an .xlsx: cells by reference ("B2") and the <col> widths by
/// column number (1 is A).
struct FolhaXml {
    QHash<QString, CelulaXml> celulas;
    QHash<int, double> larguras;
    bool lida = false;
};
FolhaXml lerFolhaXml(const QString& caminho);

} // namespace tarvio::test
