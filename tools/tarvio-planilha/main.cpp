// Prints a workbook's sheet exactly as the importer reads it into its grid: one line
// per grid row, the cells separated by tabs, with backslash, tab, newline and carriage
// return written as \\, \t, \n and \r. A file the importer refuses prints its message
// on standard error and exits 1.
#include "core/LeitorPlanilha.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <cstdio>

namespace {

QByteArray escapado(QStringView celula) {
    QByteArray r = celula.toUtf8();
    if (r.contains('\\') || r.contains('\t') || r.contains('\n') || r.contains('\r'))
        r.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); // as the grid shows numbers
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        std::fputs("uso: tarvio-planilha ARQUIVO\n", stderr);
        return 2;
    }
    const tarvio::planilha::Planilha p = tarvio::planilha::LerPlanilha(args.first());
    if (!p.erro.isEmpty()) {
        std::fprintf(stderr, "%s\n", p.erro.toUtf8().constData());
        return 1;
    }
    QByteArray saida;
    for (int l = 0; l < p.linhas.size(); ++l) {
        for (int c = 0; c < p.linhas.colunas(); ++c) {
            if (c > 0)
                saida += '\t';
            saida += escapado(p.linhas.celula(l, c));
        }
        saida += '\n';
        if (saida.size() > (1 << 20)) {
            std::fwrite(saida.constData(), 1, size_t(saida.size()), stdout);
            saida.clear();
        }
    }
    std::fwrite(saida.constData(), 1, size_t(saida.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
