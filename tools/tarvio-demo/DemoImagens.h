#pragma once

#include "ErpDemo.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace tarvio::demo {

/// The pictures and font metrics a quotation document reads, drawn for the demo so
/// that an installation without its own still gets a complete document. Drawing text
/// needs a QGuiApplication.

/// Whether the demo gives the product a photo (and the sample quotation says so).
bool ProdutoComFoto(int codigoProduto);
/// The photo's file in the image folder, as the quotation document looks it up.
QString NomeFotoProduto(int codigoProduto);

QImage LogoDaEmpresa(const DemoEmpresa& empresa);
QImage CarimboCnpj(const DemoEmpresa& empresa);
/// Supplier logos 1 to 15.
QImage LogoDeFornecedor(int numero);
QImage FotoDeProduto(int codigoProduto, const QString& rotulo);

/// Writes into the program folder what is absent of logo.jpg, cnpj.jpg,
/// fornecedores/1..15.jpg and the 14 AFM files, and into the image folder a photo of
/// each product that has one; an installation's own files are kept. Returns the
/// files written. Throws std::exception with a message.
QStringList GravarArquivosDoDocumento(const QString& pastaPrograma, const QString& pastaImagens,
                                      const DemoErp& erp);

} // namespace tarvio::demo
