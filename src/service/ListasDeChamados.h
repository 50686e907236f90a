#pragma once

#include "core/Chamados.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace tarvio::ui {
class ChoiceList;
class FormBuilder;
class Grid;
} // namespace tarvio::ui

/// What the ticket screens share: the list of tickets through their latest step, a
/// ticket's history, the status and responsible lists and the client's boxes.
namespace tarvio::sac {

/// Which tickets the list holds.
enum class Situacoes { Abertos, Todos };

/// The tickets (hidden column 0: the ticket's code) with their latest step's
/// responsible, opened first on top; a user who does not see every ticket gets those
/// whose latest step names them. filtro narrows the list further. With false only
/// the titles are laid out.
void CarregarChamados(tarvio::ui::Grid* grade, bool lblnCarregarDados, Situacoes situacoes,
                      const tarvio::chamados::Filtro& filtro = {});

/// The columns of the steps' list, as its titles give them; 0 is the step's code.
enum class Historico { Codigo, Data, Hora, Responsavel, Status, Descricao };

/// The steps of a ticket by their date read as day/month/year, then time, then code.
void CarregarHistorico(tarvio::ui::Grid* grade, qint32 chamado, bool maisNovoPrimeiro);

/// The status register and the logins, each after "SELECIONE".
void CarregarListas(QWidget* tela, tarvio::ui::ChoiceList* cboStatus, tarvio::ui::ChoiceList* cboResponsavel);
/// The logged-in user chosen as the responsible.
void SelecionarUsuario(QWidget* tela, tarvio::ui::ChoiceList* cboResponsavel);

/// "(" DDD ") " phone, as the screens show a client's phone.
QString Telefone(const QString& ddd, const QString& telefone);

/// The boxes of the client a ticket is about, shown only.
struct CaixasCliente {
    QLineEdit *txtCodigo = nullptr, *txtNome = nullptr, *txtTelefone = nullptr, *txtEmail = nullptr;
    void limpar() const;
};
/// Adds them on two rows of the form, from a new row on.
CaixasCliente caixasCliente(tarvio::ui::FormBuilder& f);

} // namespace tarvio::sac
