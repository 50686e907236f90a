#pragma once

#include "core/db/Recordset.h"

#include <QDate>
#include <QString>

/// What a quotation document needs besides its item rows: the folders, the firm's
/// record, the salesperson and what the calling screen shows. The caller fills it from
/// the process state (DoProcesso gives the part Module1 holds) and from its screen.
struct EntradaCotacaoPDF {
    // Folders of the local configuration, the program's folder (logo.jpg, cnpj.jpg,
    // fornecedores/, font metrics; the program folder when empty) and the viewer setting.
    QString CaminhoPDF;
    QString CaminhoIMG;
    QString PastaPrograma;
    QString CaminhoAcrobat;

    // The firm's own record (Cad_DadosEmpresa).
    QString RazaoSocial, Endereco, Bairro, Cidade, CEP, CNPJ, IE, Telefone1, Site;
    /// The city that opens the date line; the firm's Cidade when empty.
    QString CidadeData;

    // The salesperson (NomeVendedor, TelefoneVendedor, EmailVendedor of clsFuncoes).
    QString NomeVendedor, TelefoneVendedor, EmailVendedor;

    // The calling screen: the requester's labels and the quotation's terms.
    QString lblNome, lblContato, lblSetor, lblTelefone, lblEmail;
    QString txtObservacoes, cboFormaPagamento, txtValidade, txtfrete;

    /// The date of the date line; today when null.
    QDate Hoje;
    /// False: the document is written and not opened (it is about to be sent).
    bool Visualizar = true;

    /// The folders, the viewer and the firm's record as the process state holds them.
    static EntradaCotacaoPDF DoProcesso();
};

/// The price quotation document: A4 landscape, drawn through clsPDF.
class CotacaoPDF {
public:
    /// Writes the quotation of the item rows from the set's current row on, opens it for
    /// viewing and returns the file's path (empty when no file could be written).
    /// Failures never reach the caller: a failed step is skipped and the last error is
    /// written to the error log ("ErroGeraPDF", "clsFuncoes").
    static QString GeraPDF(const QString& pstrNumeroCotacao, const QString& pstrMes,
                           const QString& pstrNomeFantasia, tarvio::db::Recordset& itens,
                           const EntradaCotacaoPDF& entrada);

    /// The output file: the PDF folder, the trade name, "_", the number and ".pdf".
    /// Characters that would change the folder are replaced in the name's parts.
    static QString NomeArquivo(const QString& caminhoPDF, const QString& pstrNomeFantasia,
                               const QString& pstrNumeroCotacao);
};
