#pragma once

#include "core/FichaCliente.h"
#include "ui/Screen.h"

#include <QHash>

class QLineEdit;
class QTabWidget;

namespace tarvio::ui {
class Grid;
}

/// "Ficha do Cliente": the whole story of one client, read-only. One screen for
/// every client: opening it for another reloads it.
class frmFichaCliente : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmFichaCliente(QWidget* parent = nullptr);

    /// Opens the file of a client for the logged-in user, or says why not (and then
    /// opens nothing). False when refused.
    static bool Abrir(qint32 llngCodigoCliente);

    /// The client shown; 0 before any.
    qint32 cliente() const { return m_cliente; }
    tarvio::ui::Grid* grade(tarvio::ficha::Aba aba) const { return m_grades.value(int(aba)); }

private:
    void Mostrar(const tarvio::ficha::Cabecalho& c);
    void CarregarItens(int linha);
    void CarregarPassos(int linha);

    qint32 m_cliente = 0;
    QTabWidget* tabFicha = nullptr;
    QHash<int, tarvio::ui::Grid*> m_grades;
    tarvio::ui::Grid* GradeItensNota = nullptr;
    tarvio::ui::Grid* GradePassosChamado = nullptr;
    QHash<QString, QLineEdit*> m_caixas;
};
