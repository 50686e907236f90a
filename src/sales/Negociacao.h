#pragma once

#include "core/clsDados.h"

#include <QString>
#include <array>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

/// What the supervisor's answer and the salesperson's callback show alike: the
/// client and quotation boxes, and the answer given to the client.
namespace tarvio::negociacao {

/// The client and quotation boxes above the items.
struct Cabecalho {
    QGroupBox* quadro = nullptr;
    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtTelefone = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtSituacao = nullptr;
    QLineEdit* txtLimite = nullptr;
    QLineEdit* txtCodigoOrcamento = nullptr;
    QLineEdit* txtDataOrcamento = nullptr;
    QLineEdit* txtValorTotal = nullptr;

    void criar(QWidget* parent);
    /// Fills the quotation boxes from the quotation's row.
    void mostrarOrcamento(const tarvio::Registros& orcamento);
    /// Reads the client and fills its boxes; lstrNome is the select expression of
    /// the name (aliased Cliente_Nome). False when the client was not found.
    bool carregarCliente(const QString& lstrNome, const QString& lstrCodigoCliente);
};

/// The five answers of "Retorno ao Cliente:", in the order of their flag columns.
struct Resposta {
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 5> opcoes{};

    void criar(QWidget* parent);
    /// The chosen answer (0..4), or -1.
    int escolhida() const;
    /// Selects the first answer whose flag is 1 in the quotation's row; none when no
    /// flag is set.
    void restaurar(const tarvio::Registros& orcamento);
    /// "AceiteProp=1, AceiteParcial=0, ...": 1 for the chosen answer only.
    QString atribuicoes() const;
};

/// A field of the current row, as text.
QString campo(const tarvio::Registros& linha, const char* nome);

/// The follow-up row of a quotation (never an agenda note's row of the same code).
QString condicaoAgenda(qint32 llngCodigo);

} // namespace tarvio::negociacao
