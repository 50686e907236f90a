// Writes a sample quotation of 12 items through the system's own document code, with
// sample rows built in memory and sample pictures drawn into the program folder, so
// that it works on a machine where nothing is installed.
//
// Usage: tarvio-pdf-demo PROGRAM_DIR OUTPUT.pdf
#include "core/ProgramFolder.h"
#include "core/Services.h"
#include "core/db/Recordset.h"
#include "documents/CotacaoPDF.h"
#include "documents/StandardMetrics.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Messages of the writer go to the terminal: the tool has no screen.
class TerminalMessages : public tarvio::MessageService {
public:
    tarvio::MsgAnswer show(const QString& text, tarvio::MsgIcon, tarvio::MsgButtons,
                           const QString& title) override {
        QTextStream(stderr) << title << ": " << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
                            << "\n";
        return tarvio::MsgAnswer::Ok;
    }
};

bool saveJpeg(const QImage& image, const QString& path) {
    if (QFileInfo::exists(path))
        return true; // an installation's own picture is kept
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.convertToFormat(QImage::Format_RGB888).save(path, "JPG", 88);
}

QImage logoDaEmpresa() {
    QImage img(230, 62, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 150, 70));
    p.drawEllipse(QRectF(4, 6, 50, 50));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(25, 16, 8, 30));
    p.drawRect(QRectF(14, 27, 30, 8));
    p.setPen(QColor(0, 110, 50));
    QFont f(QStringLiteral("Sans"), 20, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(62, 4, 168, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VITALAB"));
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(80, 80, 80));
    p.drawText(QRectF(62, 36, 168, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("distribuidora"));
    return img;
}

QImage carimboCnpj() {
    QImage img(180, 78, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 160), 2));
    p.drawRoundedRect(QRectF(3, 3, 174, 72), 6, 6);
    QFont f(QStringLiteral("Sans"), 8, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(6, 6, 168, 20), Qt::AlignCenter, QStringLiteral("12.345.678/0001-90"));
    f.setBold(false);
    f.setPointSize(7);
    p.setFont(f);
    p.drawText(QRectF(6, 26, 168, 46), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("VITALAB DISTRIBUIDORA\nDE EQUIPAMENTOS LTDA\nCampinas - SP"));
    return img;
}

QImage logoDeFornecedor(int i) {
    static const char* nomes[15] = {"Korvex",  "Labtrium", "Medisur", "Aquilab", "Norvia",
                                    "Sintrex", "Biomark",  "Clarys",  "Termos",  "Vidrotec",
                                    "Pipetix", "Ortem",    "Zentra",  "Qualis",  "Halvo"};
    QImage img(90, 56, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor cor = QColor::fromHsv((i * 47) % 360, 170, 190);
    p.setPen(QPen(cor, 2));
    p.setBrush(cor.lighter(170));
    p.drawRoundedRect(QRectF(2, 2, 86, 52), 8, 8);
    p.setPen(cor.darker(160));
    p.setFont(QFont(QStringLiteral("Sans"), 10, QFont::Bold));
    p.drawText(QRectF(2, 2, 86, 52), Qt::AlignCenter, QString::fromLatin1(nomes[(i - 1) % 15]));
    return img;
}

QImage fotoDeProduto(int codigo, const QString& rotulo) {
    QImage img(180, 180, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, 180);
    fundo.setColorAt(0, QColor(245, 248, 252));
    fundo.setColorAt(1, QColor(205, 215, 228));
    p.fillRect(img.rect(), fundo);
    const QColor cor = QColor::fromHsv((codigo * 37) % 360, 120, 200);
    p.setPen(QPen(cor.darker(150), 2));
    p.setBrush(cor);
    p.drawRoundedRect(QRectF(40, 40, 100, 90), 10, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(70, 62, 40, 40));
    p.setBrush(cor.darker(130));
    p.drawRect(QRectF(50, 130, 80, 12));
    p.setPen(QColor(40, 40, 40));
    p.setFont(QFont(QStringLiteral("Sans"), 9, QFont::Bold));
    p.drawText(QRectF(0, 148, 180, 28), Qt::AlignCenter, rotulo);
    return img;
}

tarvio::db::Recordset itensDeExemplo() {
    const QStringList colunas = {QStringLiteral("Referencia"),   QStringLiteral("qtde"),
                                 QStringLiteral("PrazoEntrega"), QStringLiteral("ValorUnitario"),
                                 QStringLiteral("Subtotal"),     QStringLiteral("Apresentacao"),
                                 QStringLiteral("Marca"),        QStringLiteral("TipoDescricao"),
                                 QStringLiteral("Descricao"),    QStringLiteral("CodigoProduto"),
                                 QStringLiteral("PossuiFoto"),   QStringLiteral("DescricaoDetalhada"),
                                 QStringLiteral("Observacao")};
    struct Item {
        const char* referencia;
        int qtde;
        const char* prazo;
        double unitario;
        const char* apresentacao;
        const char* marca;
        const char* tipo;
        const char* descricao;
        int codigo;
        const char* foto;
        const char* detalhes;
        const char* observacao;
    };
    const Item itens[] = {
        {"CEN-1200", 2, "10 dias", 8450.00, "Unidade", "Korvex", "AMBAS",
         "Centrífuga de bancada microprocessada para 12 tubos de 15 mL, rotor angular em alumínio, tampa com "
         "trava de "
         "segurança e display digital de velocidade e tempo.",
         101, "S",
         "Velocidade: 500 a 4.000 rpm em passos de 100 rpm\r\nForça centrífuga máxima: 2.200 x "
         "g\r\nTemporizador: 1 a "
         "99 minutos ou contínuo\r\nAlimentação: 127/220 V, 60 Hz\r\nDimensões: 38 x 45 x 30 cm; peso: 18 kg",
         "Acompanha 12 caçapas e manual em português."},
        {"MPP-1000", 6, "Imediato", 690.50, "Unidade", "Pipetix", "NORMAL",
         "Micropipeta monocanal de volume variável, 100 a 1.000 µL, autoclavável, com ejetor de ponteiras.",
         102, "N", "", ""},
        {"AUT-050", 1, "30 dias", 15900.00, "Unidade", "Medisur", "DETALHADA", "", 103, "S",
         "Autoclave vertical 50 L, aço inox AISI 304, controle digital.", ""},
        {"EST-042", 1, "15 dias", 3280.00, "Unidade", "Labtrium", "NORMAL",
         "Estufa de secagem e esterilização com circulação natural de ar, câmara interna em aço inoxidável, "
         "42 litros "
         "de capacidade, controlador digital microprocessado com indicação de temperatura programada e real, "
         "faixa de "
         "trabalho de 5 °C acima da ambiente até 200 °C, porta com trinco e vedação em silicone, duas "
         "prateleiras "
         "removíveis, sensor tipo PT-100 e proteção contra superaquecimento.",
         104, "N", "", ""},
        {"AGT-700", 3, "5 dias", 1150.00, "Unidade", "Aquilab", "AMBAS",
         "Agitador magnético com aquecimento, placa em alumínio revestido, até 10 L.", 105, "N", "", ""},
        {"BAL-220", 1, "7 dias", 7420.00, "Unidade", "Clarys", "NORMAL",
         "Balança analítica 220 g, resolução 0,1 mg, calibração interna automática.", 106, "S", "", ""},
        {"LUV-100", 40, "Imediato", 38.90, "Caixa c/ 100", "Ortem", "NORMAL", "Luvas", 107, "N", "", ""},
        {"TER-300", 10, "Imediato", 129.00, "Unidade", "Termos", "DETALHADA", "", 108, "N",
         "Termômetro digital tipo espeto, faixa de -50 °C a 300 °C, resolução 0,1 °C.", ""},
        {"BMA-006", 2, "10 dias", 2390.00, "Unidade", "Labtrium", "NORMAL",
         "Banho-maria digital 6 L com tampa e termostato de segurança.", 109, "S", "",
         "Tensão a confirmar no pedido (127 V ou 220 V)."},
        {"SER-010", 500, "Imediato", 0.62, "Pacote c/ 100", "Medisur", "NORMAL",
         "Seringa descartável 10 mL, bico luer slip, sem agulha, estéril.", 110, "N", "", ""},
        {"PON-1000", 20, "Imediato", 74.00, "Pacote c/ 1.000", "Pipetix", "AMBAS",
         "Ponteiras universais 1.000 µL, cor azul, em polipropileno virgem.", 111, "S",
         "Material: polipropileno virgem livre de metais pesados\nCompatíveis com as principais micropipetas "
         "do mercado\n"
         "Livres de DNase, RNase e pirogênios\nGraduação de referência em 500 e 1.000 µL",
         ""},
        {"OXI-200", 4, "5 dias", 289.00, "Unidade", "Zentra", "NORMAL",
         "Oxímetro de pulso portátil com display OLED e alarme sonoro.", 112, "N", "", ""},
    };
    QVector<QVector<QVariant>> linhas;
    for (const Item& i : itens) {
        linhas.append({QString::fromUtf8(i.referencia), i.qtde, QString::fromUtf8(i.prazo), i.unitario,
                       i.unitario * i.qtde, QString::fromUtf8(i.apresentacao), QString::fromUtf8(i.marca),
                       QString::fromUtf8(i.tipo), QString::fromUtf8(i.descricao), i.codigo,
                       QString::fromUtf8(i.foto), QString::fromUtf8(i.detalhes),
                       QString::fromUtf8(i.observacao)});
    }
    return tarvio::db::Recordset(colunas, linhas);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // pictures are drawn without a screen
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        err << "uso: tarvio-pdf-demo PASTA_DO_PROGRAMA SAIDA.pdf\n";
        return 2;
    }
    const QString programa = QDir(args.at(0)).absolutePath();
    const QString saida = QFileInfo(args.at(1)).absoluteFilePath();
    if (!QDir().mkpath(programa)) {
        err << "não foi possível criar a pasta " << programa << "\n";
        return 1;
    }
    tarvio::setProgramFolder(programa);
    tarvio::Services::setMessages(std::make_shared<TerminalMessages>());

    // What an installation would have: font metrics, logo, stamp, supplier logos, photos.
    bool ok = tarvio::documents::StandardMetrics::writeAfmFiles(programa);
    ok = saveJpeg(logoDaEmpresa(), programa + QStringLiteral("/logo.jpg")) && ok;
    ok = saveJpeg(carimboCnpj(), programa + QStringLiteral("/cnpj.jpg")) && ok;
    for (int i = 1; i <= 15; ++i)
        ok = saveJpeg(logoDeFornecedor(i), programa + QStringLiteral("/fornecedores/%1.jpg").arg(i)) && ok;
    tarvio::db::Recordset itens = itensDeExemplo();
    const QString pastaImagens = programa + QStringLiteral("/img");
    for (itens.moveFirst(); !itens.eof(); itens.moveNext()) {
        if (itens.field(QStringLiteral("PossuiFoto")).toString() != QLatin1String("S"))
            continue;
        const int codigo = itens.field(QStringLiteral("CodigoProduto")).toInt();
        ok = saveJpeg(fotoDeProduto(codigo, itens.field(QStringLiteral("Referencia")).toString()),
                      pastaImagens + QStringLiteral("/prod_%1.jpg").arg(codigo, 6, 10, QLatin1Char('0'))) &&
             ok;
    }
    itens.moveFirst();
    if (!ok) {
        err << "não foi possível gravar os arquivos de exemplo em " << programa << "\n";
        return 1;
    }

    QTemporaryDir pastaPDF;
    if (!pastaPDF.isValid()) {
        err << "não foi possível criar uma pasta temporária\n";
        return 1;
    }
    EntradaCotacaoPDF e;
    e.CaminhoPDF = pastaPDF.path();
    e.CaminhoIMG = pastaImagens;
    e.PastaPrograma = programa;
    e.RazaoSocial = QStringLiteral("Vitalab Distribuidora de Equipamentos Ltda");
    e.Endereco = QStringLiteral("Rua das Acácias, 1280");
    e.Bairro = QStringLiteral("Cambuí");
    e.Cidade = QStringLiteral("Campinas");
    e.CEP = QStringLiteral("13083-000");
    e.CNPJ = QStringLiteral("12.345.678/0001-90");
    e.IE = QStringLiteral("244.123.456.118");
    e.Telefone1 = QStringLiteral(" (19) 3251-4400");
    e.Site = QStringLiteral("www.vitalab.com.br");
    e.NomeVendedor = QStringLiteral("Mariana Duarte");
    e.TelefoneVendedor = QStringLiteral("(19) 3251-4412");
    e.EmailVendedor = QStringLiteral("mariana.duarte@vitalab.com.br");
    e.lblNome = QStringLiteral("Hospital Santa Clara de Assis");
    e.lblContato = QStringLiteral("Dr. Ricardo Menezes");
    e.lblSetor = QStringLiteral("Laboratório de Análises Clínicas");
    e.lblTelefone = QStringLiteral("(19) 3344-9000");
    e.lblEmail = QStringLiteral("compras@santaclara.org.br");
    e.txtObservacoes =
        QStringLiteral("Preços válidos para pedido único com todos os itens; entrega em uma só remessa.");
    e.cboFormaPagamento = QStringLiteral(" 28 dias, boleto bancário");
    e.txtValidade = QStringLiteral("15 dias");
    e.txtfrete = QStringLiteral(" CIF - por conta do fornecedor");

    const QString mes = QLocale().monthName(QDate::currentDate().month());
    const QString arquivo =
        CotacaoPDF::GeraPDF(QStringLiteral("45871"), mes, QStringLiteral("SantaClara"), itens, e);
    if (arquivo.isEmpty()) {
        err << "a cotação não foi gravada (veja ErroSistema.txt em " << programa << ")\n";
        return 1;
    }
    QFile::remove(saida);
    QDir().mkpath(QFileInfo(saida).absolutePath());
    if (!QFile::copy(arquivo, saida)) {
        err << "não foi possível gravar " << saida << "\n";
        return 1;
    }
    QTextStream(stdout) << "Cotação gravada em " << saida << "\n";
    return 0;
}
