/*
 * Checks that the column widths a user drags and the size of a screen's window come back when the
 * screen is opened again, for that user and that screen only, while widths set by the screen's own
 * code are not kept. The tests drag header edges with synthetic mouse events, close the screen and
 * open it anew; closing destroys it, so what returns has to come from the stored settings. The
 * user is logged in before a screen opens, because the stored key starts with the user.
 */
#include "TestSupport.h"
#include "WidgetSupport.h"

#include "ui/Grid.h"
#include "ui/GridSettings.h"
#include "ui/Grids.h"
#include "ui/Screen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>

using tarvio::ui::Grid;
using tarvio::ui::ScreenRegistry;

namespace {

/// A list that lays its widths when built and again at every load, as the lists do.
class frmLarguras : public tarvio::ui::Screen {
    Q_OBJECT
public:
    frmLarguras() {
        setObjectName(QStringLiteral("frmLarguras"));
        setWindowTitle(QStringLiteral("Larguras"));
        auto* layout = new QVBoxLayout(body());
        Grade = tarvio::ui::newGrid(QStringLiteral("Grade"), body());
        Outra = new Grid(body()); // no name: known by its place
        layout->addWidget(Grade);
        layout->addWidget(Outra);
        Carregar();
        Outra->setCols(2);
        Outra->setRows(1);
        // 1500 is 100 pixels, at 15 units a pixel; the restart test drags this to 60.
        Outra->setColWidth(1, 1500);
    }
    // Lays the widths anew at each call: 3000, 1500 and 1200 become 200, 100 and 80 pixels, and 0
    // hides column 0. The title is a parameter because a kept width belongs to the column's title
    // as well as its place.
    void Carregar(const QString& tituloDaColuna1 = QStringLiteral("Nome")) {
        tarvio::ui::GridUpdateGuard update(Grade);
        Grade->setCols(4);
        Grade->setRows(3);
        Grade->setColWidth(0, 0);
        Grade->setColWidth(1, 3000);
        Grade->setColWidth(2, 1500);
        Grade->setColWidth(3, 1200);
        Grade->setTextMatrix(0, 1, tituloDaColuna1);
        Grade->setTextMatrix(0, 2, QStringLiteral("Valor"));
        Grade->setTextMatrix(0, 3, QStringLiteral("Data"));
    }
    Grid* Grade;
    Grid* Outra;
};

/// Another screen with a grid of the same name.
class frmOutraTela : public frmLarguras {
    Q_OBJECT
public:
    // Runs after the base constructor has named the screen and loaded its grids, so the widths
    // must be kept under this later name.
    frmOutraTela() { setObjectName(QStringLiteral("frmOutraTela")); }
};

// What a user's mouse does on the header: the handle at the right edge of the
// column pressed, dragged by dx and let go.
void arrastar(Grid* grid, int col, int dx) {
    QHeaderView* h = grid->horizontalHeader();
    QWidget* vp = h->viewport();
    // One pixel inside the right edge, where the header takes a press as a resize. For column 1,
    // 200 wide and preceded only by the hidden column, x is 199.
    const QPoint de(h->sectionViewportPosition(col) + h->sectionSize(col) - 1, h->height() / 2);
    const QPoint ate = de + QPoint(dx, 0);
    QMouseEvent press(QEvent::MouseButtonPress, de, vp->mapToGlobal(de), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    // Multiplying before dividing makes the last step land on dx: 30 gives 7, 15, 22 and 30, while
    // 30 / 4 taken first would stop at 28.
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = de + QPoint(dx * step / 4, 0);
        // A move has no button of its own, so the held one goes in the next argument; without it
        // the header would not take the move as part of a drag.
        QMouseEvent move(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, ate, vp->mapToGlobal(ate), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(vp, &release);
}

class GridSettingsTest : public tarvio::test::TempProgramTest {
protected:
    void SetUp() override {
        TempProgramTest::SetUp();
        area.resize(1200, 700);
        area.show();
        tarvio::test::usarArea(&area);
        // Later tests look for this id in the stored key and switch to user 8 to see that nothing
        // is shared.
        tarvio::test::entrarComo(QStringLiteral("7"), QStringLiteral("Vendedor"));
    }
    template <class T> T* abrir() {
        T* tela = ScreenRegistry::open<T>();
        QApplication::processEvents();
        return tela;
    }
    // The end of a session: the screen closed and gone, nothing of it in memory.
    void fechar(tarvio::ui::Screen* tela) {
        // The deferred deletion is delivered at once, so the screen is gone when this returns and
        // the caller's pointer must not be used again.
        tela->closeScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString arquivo() const {
        return tarvio::test::pastaDeConfiguracao() + QStringLiteral("/Tarvio/Tarvio.conf");
    }
    QAction* restaurar(Grid* grid) const {
        for (QAction* a : grid->contextActions())
            if (a->objectName() == QLatin1String("acaoRestaurarLarguras"))
                return a;
        return nullptr;
    }

    QMdiArea area;
};

// Guards the other tests: settings outside rootDir() would mean writing into the configuration of
// whoever runs them.
TEST_F(GridSettingsTest, TheConfigurationFolderOfTheTestsIsATemporaryOne) {
    EXPECT_TRUE(tarvio::test::pastaDeConfiguracao().startsWith(rootDir())) << arquivo().toStdString();
    EXPECT_TRUE(tarvio::ui::userSettings()->fileName().startsWith(rootDir()));
}

TEST_F(GridSettingsTest, ADraggedWidthSurvivesARestartAndWinsOverTheScreensOwn) {
    auto* tela = abrir<frmLarguras>();
    ASSERT_EQ(tela->Grade->columnWidth(1), 200);
    arrastar(tela->Grade, 1, 60);
    ASSERT_EQ(tela->Grade->columnWidth(1), 260);
    // This grid has no object name, so its width must be found again by its place in the screen.
    arrastar(tela->Outra, 1, -40);
    ASSERT_EQ(tela->Outra->columnWidth(1), 60);
    fechar(tela);
    ASSERT_TRUE(QFile::exists(arquivo()));

    tela = abrir<frmLarguras>();
    EXPECT_EQ(tela->Grade->columnWidth(1), 260);
    EXPECT_EQ(tela->Grade->columnWidth(2), 100); // the screen's
    EXPECT_TRUE(tela->Grade->isColumnHidden(0));
    EXPECT_EQ(tela->Outra->columnWidth(1), 60);
    // The screen lays its widths again at every load: the user's still stands.
    tela->Carregar();
    EXPECT_EQ(tela->Grade->columnWidth(1), 260);
    // 4500 would be 300 pixels, but a width set by code gives way to the user's 260.
    tela->Grade->setColWidth(1, 4500);
    EXPECT_EQ(tela->Grade->columnWidth(1), 260);
    // A load that puts another column in that place gets the screen's width.
    tela->Carregar(QStringLiteral("Cidade"));
    EXPECT_EQ(tela->Grade->columnWidth(1), 200);
    // The width kept for Nome was only set aside while Cidade held the place, so it applies again.
    tela->Carregar();
    EXPECT_EQ(tela->Grade->columnWidth(1), 260);
}

TEST_F(GridSettingsTest, WidthsAreKeptPerUserAndPerScreen) {
    auto* tela = abrir<frmLarguras>();
    arrastar(tela->Grade, 2, 30);
    ASSERT_EQ(tela->Grade->columnWidth(2), 130);
    fechar(tela);

    // Same user and same grid name on another screen, then the same screen for another user: both
    // must show the screen's 100. Going back to user 7 at the end shows that neither opening
    // overwrote the 130.
    auto* outra = abrir<frmOutraTela>();
    EXPECT_EQ(outra->Grade->columnWidth(2), 100);
    fechar(outra);

    tarvio::test::entrarComo(QStringLiteral("8"), QStringLiteral("Vendedor"));
    tela = abrir<frmLarguras>();
    EXPECT_EQ(tela->Grade->columnWidth(2), 100);
    fechar(tela);

    tarvio::test::entrarComo(QStringLiteral("7"), QStringLiteral("Vendedor"));
    tela = abrir<frmLarguras>();
    EXPECT_EQ(tela->Grade->columnWidth(2), 130);
}

TEST_F(GridSettingsTest, WidthsTheScreenSetsAreNeverKeptAsTheUsers) {
    auto* tela = abrir<frmLarguras>();
    tela->Grade->setColWidth(1, 4500);
    tela->Carregar();
    // Resizes the header from code, without a mouse, so it must not count as the user's choice.
    tela->Grade->horizontalHeader()->resizeSection(2, 77);
    // A click on a title that resizes nothing keeps nothing either.
    QHeaderView* h = tela->Grade->horizontalHeader();
    // Ten pixels into an 80-pixel column, away from the handles at its edges.
    const QPoint meio(h->sectionViewportPosition(3) + 10, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, meio);
    fechar(tela);
    EXPECT_TRUE(tarvio::ui::loadColumnWidths(QStringLiteral("usuario_7/frmLarguras/Grade")).isEmpty());

    tela = abrir<frmLarguras>();
    EXPECT_EQ(tela->Grade->columnWidth(1), 200);
    EXPECT_EQ(tela->Grade->columnWidth(2), 100);
}

TEST_F(GridSettingsTest, RestoringTheWidthsBringsBackTheScreensAndForgetsTheUsers) {
    auto* tela = abrir<frmLarguras>();
    arrastar(tela->Grade, 1, 60);
    arrastar(tela->Grade, 3, 20);
    ASSERT_NE(restaurar(tela->Grade), nullptr);
    restaurar(tela->Grade)->trigger();
    EXPECT_EQ(tela->Grade->columnWidth(1), 200);
    EXPECT_EQ(tela->Grade->columnWidth(3), 80);
    // The load checks that the dragged widths are forgotten in the open grid; the reopening below
    // checks the stored ones.
    tela->Carregar();
    EXPECT_EQ(tela->Grade->columnWidth(1), 200);
    fechar(tela);

    tela = abrir<frmLarguras>();
    EXPECT_EQ(tela->Grade->columnWidth(1), 200);
    EXPECT_EQ(tela->Grade->columnWidth(3), 80);
}

TEST_F(GridSettingsTest, ARestoredScreenOpensAtTheSizeItWasLeftAt) {
    auto* tela = abrir<frmLarguras>();
    // The screen is the inner widget of its MDI window, so its parent is the window whose size is
    // kept.
    auto* sub = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Measured and not written as a number, since it depends on the platform's style and fonts.
    // Screens open maximised, so the window is first brought to its normal state.
    const QSize inicial = [&] {
        sub->showNormal();
        QApplication::processEvents();
        return sub->size();
    }();
    // Differs from the initial size in both directions, so neither can pass by being the default.
    const QSize escolhido(inicial.width() + 37, inicial.height() + 23);
    sub->resize(escolhido);
    QApplication::processEvents();
    fechar(tela);

    tela = abrir<frmLarguras>();
    // Fetched again, as the earlier window went with the closed screen.
    sub = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    EXPECT_TRUE(sub->isMaximized()); // screens still open maximised
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), escolhido);

    // Closed maximised, it keeps what it had.
    sub->showMaximized();
    QApplication::processEvents();
    fechar(tela);
    tela = abrir<frmLarguras>();
    sub = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    sub->showNormal();
    QApplication::processEvents();
    // Still the normal size: closing while maximised must not store the size that filled the area.
    EXPECT_EQ(sub->size(), escolhido);
    fechar(tela);

    // Another user gets the size the screen's content asks for.
    tarvio::test::entrarComo(QStringLiteral("8"), QStringLiteral("Vendedor"));
    tela = abrir<frmLarguras>();
    sub = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    sub->showNormal();
    QApplication::processEvents();
    // inicial was measured before user 7 had resized anything, so it is the size of a screen with
    // nothing stored.
    EXPECT_EQ(sub->size(), inicial);
}

} // namespace

#include "test_grid_settings.moc"
