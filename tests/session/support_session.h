#pragma once

#include "support/TestSupport.h"

#include <QString>
#include <QStringList>

class frmPrincipal;

namespace tarvio::test {

/// A test over a copy of the demo installation: configuration beside the program,
/// the main database in ../mdb, both connections open as start-up leaves them.
class DemoSessionTest : public TempProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Logs in through the login screen as a user would; the main window, if one opened.
    frmPrincipal* entrar(const QString& login, const QString& senha);
    /// Cad_Login.Codigo of a login (0 when absent).
    int codigoDoLogin(const QString& login);
    /// A new live login with the given stored password, level name and seller;
    /// returns its code.
    int criarLogin(const QString& login, const QString& senhaGravada, const QString& nivel,
                   const QVariant& vendedor);
    /// Grants menu items to a login (by Cad_Permissoes.NomeMenu).
    void conceder(int codigoUsuario, const QStringList& nomesMenu);
};

/// What a user sees in the main window: "Menu/Item" for every visible item of a
/// visible top-level menu but "Janela", and "Menu" for the top-level menu itself;
/// captions without the access-key marker.
QStringList itensVistos(frmPrincipal* w);
/// Captions of the visible toolbar buttons, in the order they stand on the bar.
QStringList botoesVistos(frmPrincipal* w);

/// Closes every top-level window left open, without questions.
void fecharJanelas();

} // namespace tarvio::test

#include <ostream>

// Failures show text, not the bytes of QChar.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
