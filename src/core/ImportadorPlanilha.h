#pragma once

#include "core/LeitorPlanilha.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvio::planilha {

/// A table a workbook may replace: its option, the insert's column list and the
/// types of those columns ("I" whole number, "F" number, "D" date, "T<n>" text of at
/// most n characters; a "!" after the type: required).
struct Alvo {
    const char* opcao;
    const char* legenda;
    const char* tabela;
    const char* colunas;
    const char* tipos;
    const char* mensagem;
};

/// In the order the save looks for the chosen option.
const QList<Alvo>& Alvos();

struct ResultadoImportacao {
    bool gravado = false; // false: the table is as it was
    int gravadas = 0;
    int rejeitadas = 0;
    /// The first rows refused, one line each: sheet row, column and reason.
    QStringList recusas;
    QString mensagem;
};

/// Refused rows the closing message shows; the rest are in the error log.
inline constexpr int kRecusasNaMensagem = 10;

/// Replaces the table with the rows of the sheet (row 0, the titles, is not stored):
/// the emptying and every insert in one transaction, each cell converted to its
/// column's type; a row with a cell that does not fit is rejected and counted. When no
/// row would be stored, or anything else fails, nothing changes.
ResultadoImportacao Importar(const Alvo& alvo, const Folha& linhas);
ResultadoImportacao Importar(const Alvo& alvo, const QList<QStringList>& linhas);

} // namespace tarvio::planilha
