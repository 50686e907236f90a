// How long exporting a large list takes: 100 000 rows of 9 shown columns (and the
// hidden code column) from a real grid to .xlsx and to CSV, as the grid's context
// menu writes them.
#include "PrepararTelas.h"

#include "ui/Grid.h"
#include "ui/GridExport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Set by main before the benchmarks run. The folder itself belongs to the QTemporaryDir in main.
QString gPasta;

// The cells of a loaded list, made as the grid loader shows them.
class Linhas : public tarvio::ui::GridCells {
public:
    // Works out each text from the row number on request and stores nothing. Row 0 gives i = 1:
    // "1", "CLIENTE 1 LTDA", 02/01/2016 and "00001".
    QString text(int row, int col) const override {
        const int i = row + 1;
        switch (col) {
        case 0:
            return QString::number(i);
        case 1:
            return QStringLiteral("CLIENTE %1 LTDA").arg(i);
        case 2:
            // Separators follow the default QLocale here, while column 8 puts in the decimal comma
            // itself.
            return QLocale().toString(i * 12.34, 'f', 2);
        case 3:
            return QString::number(i % 17);
        case 4:
            // The dates repeat every 900 rows, from 01/01/2016 to 18/06/2018.
            return QDate(2016, 1, 1).addDays(i % 900).toString(QStringLiteral("dd/MM/yyyy"));
        case 5:
            return QStringLiteral("%1").arg(i % 1000, 5, 10, QLatin1Char('0'));
        case 6:
            return QStringLiteral("12.345.678/0001-%1").arg(i % 100, 2, 10, QLatin1Char('0'));
        case 7:
            // The semicolon and the quotation marks are there to give the CSV writer text that
            // needs quoting.
            return QStringLiteral("OBS %1; SEM \"ASPAS\"").arg(i % 31);
        case 8:
            return QString::number(i % 3 == 0 ? 1.5 : 0.25, 'f', 2)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        default:
            return i % 2 ? QStringLiteral("S") : QStringLiteral("N");
        }
    }
};

// Keeps one grid between calls and rebuilds it only when the row count changes. Callers get a
// reference that a later call with another size makes invalid.
tarvio::ui::Grid& grade(int linhas) {
    static std::unique_ptr<tarvio::ui::Grid> g;
    static int carregadas = -1;
    if (carregadas != linhas) {
        g = std::make_unique<tarvio::ui::Grid>();
        // The guard covers the sizing, the headers and the block, and ends with this if, before
        // the grid is returned.
        tarvio::ui::GridUpdateGuard update(g.get());
        g->setCols(10);
        g->setRows(linhas + 1);
        // Width 0 hides the code column; the other nine are shown.
        const int larguras[] = {0, 3000, 1200, 800, 1200, 900, 2100, 2000, 900, 600};
        for (int c = 0; c < 10; ++c) {
            g->setColWidth(c, larguras[c]);
            g->setTextMatrix(0, c, QStringLiteral("Coluna %1").arg(c));
        }
        // The block starts at row 1 because row 0 holds the headers.
        g->gridModel()->setBlock(1, 0, linhas, 10, std::make_shared<Linhas>(), Qt::white, Qt::white,
                                 Qt::black);
        carregadas = linhas;
    }
    return *g;
}

// Times both steps of an export, copying the grid into a table and writing the file. The grid is
// made before the loop and stays out of the time.
void exportar(benchmark::State& state, tarvio::ui::ExportFormat formato) {
    const int linhas = int(state.range(0));
    tarvio::ui::Grid& g = grade(linhas);
    const bool xlsx = formato == tarvio::ui::ExportFormat::Xlsx;
    const QString arquivo =
        QDir(gPasta).filePath(xlsx ? QStringLiteral("lista.xlsx") : QStringLiteral("lista.csv"));
    for (auto _ : state) {
        const tarvio::ui::ExportTable tabela = tarvio::ui::exportTableOf(g);
        const QString erro =
            xlsx ? tarvio::ui::writeXlsx(tabela, arquivo) : tarvio::ui::writeCsv(tabela, arquivo);
        // A writer reports failure through a text that is not empty. The loop must be left after
        // SkipWithError, as the library does not leave it by itself.
        if (!erro.isEmpty()) {
            state.SkipWithError(erro.toStdString().c_str());
            break;
        }
    }
    state.counters["MB"] = double(QFileInfo(arquivo).size()) / (1024.0 * 1024.0);
}

void BM_ExportarXlsx(benchmark::State& state) {
    exportar(state, tarvio::ui::ExportFormat::Xlsx);
}
void BM_ExportarCsv(benchmark::State& state) {
    exportar(state, tarvio::ui::ExportFormat::Csv);
}

BENCHMARK(BM_ExportarXlsx)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportarCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    tarvio::bench::prepararTelas();
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // tmp outlives the run, so the files still exist when exportar reads their size.
    gPasta = tmp.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
