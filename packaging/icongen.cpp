// Renders the program's icon into the PNG sizes of a desktop's icon theme:
//   tarvio-icongen ICON.svg OUTPUT_DIR SIZE...   writes OUTPUT_DIR/SIZExSIZE/tarvio.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // run by the build, without a screen
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        err << "uso: tarvio-icongen ICONE.svg PASTA TAMANHO...\n";
        return 1;
    }
    for (const QString& texto : args.mid(2)) {
        bool ok = false;
        const int lado = texto.toInt(&ok);
        if (!ok || lado <= 0) {
            err << "tamanho inválido: " << texto << '\n';
            return 1;
        }
        // Drawn at each size from the vector picture, never scaled from a bitmap.
        QImageReader leitor(args.at(0));
        leitor.setScaledSize(QSize(lado, lado));
        QImage imagem = leitor.read();
        if (imagem.isNull()) {
            err << args.at(0) << ": " << leitor.errorString() << '\n';
            return 1;
        }
        const QString pasta = QDir(args.at(1)).filePath(QStringLiteral("%1x%1").arg(lado));
        if (!QDir().mkpath(pasta) ||
            !imagem.convertToFormat(QImage::Format_ARGB32).save(pasta + QStringLiteral("/tarvio.png"))) {
            err << "não foi possível gravar em " << pasta << '\n';
            return 1;
        }
    }
    return 0;
}
