#pragma once

#include "support/TestSupport.h"

#include <QObject>
#include <QString>
#include <memory>

class QMdiArea;

namespace tarvio::ui {
class Grid;
class PrintPreviewService;
} // namespace tarvio::ui

namespace tarvio::test {

/// The screens' pieces of the guard: every screen closed and deleted, the area
/// forgotten, the recording preview back, the toolbox's session values emptied.
/// Registered once by the screens' test program.
void registrarEstadoDasTelas();

/// A screen's control by its object name, as a user finds it by its caption: the
/// screens keep their controls to themselves. Fails the test when the screen has no
/// control of that name and kind.
template <class T> T* controle(const QObject* tela, const char* nome) {
    T* c = tela ? tela->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

/// Screens open inside this area until the guard runs.
void usarArea(QMdiArea* area);
/// A test double in place of the print preview, until the guard runs.
void instalar(std::shared_ptr<tarvio::ui::PrintPreviewService> servico);
/// No one logged in: the program's session and the toolbox's values emptied.
void encerrarSessao();

/// The clients whose file the current row of `grade` opens: through the entry
/// "Ficha do Cliente" of its context menu, then through F6 on the grid (0 for one
/// that opens none; empty without the entry). Opening is recorded, not done; the
/// program's opener is left unset.
QList<qint32> clientesDaFichaPelaGrade(tarvio::ui::Grid* grade);

} // namespace tarvio::test
