// Creates a demo installation beside a program folder: the local configuration and
// the main database with a small company's ERP data, already imported once, and the
// pictures and font metrics the quotation document reads.
#include "DemoInstallation.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <exception>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the sample pictures are drawn without a screen
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    tarvio::demo::OpcoesInstalacao opcoes;
    const QStringList args = app.arguments().mid(1);
    for (const QString& a : args) {
        if (a == QLatin1String("--force"))
            opcoes.recriar = true;
        else if (!a.startsWith(QLatin1String("--")) && opcoes.pastaPrograma.isEmpty())
            opcoes.pastaPrograma = a;
        else {
            opcoes.pastaPrograma.clear();
            break;
        }
    }
    if (opcoes.pastaPrograma.isEmpty()) {
        err << "uso: tarvio-demo PASTA_DO_PROGRAMA [--force]\n";
        return 1;
    }
    opcoes.pastaPrograma = QDir(opcoes.pastaPrograma).absolutePath();
    // The installation's own folder: its key file and error log live there.
    tarvio::setProgramFolder(opcoes.pastaPrograma);
    try {
        const tarvio::demo::ResultadoInstalacao r = tarvio::demo::CriarInstalacao(opcoes);
        out << r.resumo() << '\n';
        return 0;
    } catch (const std::exception& e) {
        err << "tarvio-demo: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
}
