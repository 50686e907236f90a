/*
 * Runs a fixed series of import routines behind a progress bar, started by showing the window. The
 * first show clears the fields, places the widgets and starts a one-second timer, whose tick runs
 * all the steps in turn on the window's own thread. Each step ends with a message giving its
 * duration, and the window then closes.
 */
#include "core/widgets/frmConExterno.h"

#include "core/Module1.h"
#include "core/Services.h"
#include "core/widgets/clsFuncoes.h"

#include <QLabel>
#include <QProgressBar>
#include <QTime>
#include <QTimer>

namespace {

constexpr int kTwipsPorPixel = 15;

// From 23:59:50 to 00:00:10 the difference is -86380000 ms; adding a day gives 20000, shown as
// 00:00:20. Whole days are lost.
QString duracao(const QTime& inicio, const QTime& fim) {
    int ms = inicio.msecsTo(fim);
    if (ms < 0)
        ms += 24 * 60 * 60 * 1000; // across midnight
    return QTime(0, 0).addMSecs(ms).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

frmConExterno::frmConExterno(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmConExterno"));
    setWindowTitle(QStringLiteral("Importar Dados Externos"));
    setAttribute(Qt::WA_DeleteOnClose);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(120);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmConExterno::Timer1_Timer);
}

void frmConExterno::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events recur, for instance after hiding and showing again, and must not clear the
    // fields or restart the timer.
    if (m_carregado)
        return;
    m_carregado = true;
    Funcoes().LimpaCampos(this);
    Posicionar();
    Timer1->start();
}

void frmConExterno::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Posicionar();
}

void frmConExterno::Posicionar() {
    // Integer division gives 333 pixels, so a window 800 wide gets a bar of 467; below 433 the
    // minimum of 100 applies.
    const int largura = qMax(100, width() - 5000 / kTwipsPorPixel);
    const int altura = qMax(ProgressBar1->sizeHint().height(), 24);
    ProgressBar1->setGeometry((width() - largura) / 2, height() / 2 - altura, largura, altura);
    const int alturaRotulo = lblTotal->sizeHint().height();
    lblTotal->setGeometry(ProgressBar1->x(), ProgressBar1->y() + altura + alturaRotulo, largura, alturaRotulo);
}

void frmConExterno::Timer1_Timer() {
    // Runs once: the user confirms each duration message while the sequence waits.
    Timer1->stop();
    if (m_executado)
        return;
    m_executado = true;

    // The two values differ only in the second step, where the label reads 10% while the bar
    // stands at 20.
    struct Etapa {
        int antes;    // bar value the label shows
        int barra;    // bar value during the step
        void (*rotina)();
    };
    static const Etapa etapas[] = {
        {0, 0, &Module1::ImportarClientes},         {10, 20, &Module1::ImportarOrcamentos},
        {30, 30, &Module1::ImportarOrcamentoItens}, {40, 40, &Module1::ImportarPedidos},
        {50, 50, &Module1::ImportarPedidoItens},    {60, 60, &Module1::ImportarProdutos},
        {70, 70, &Module1::ImportarTransportadoras}, {80, 80, &Module1::ImportarVendedores},
        {90, 90, &Module1::ImportarNotaItens},      {100, 100, &Module1::ImportarNotas},
    };
    for (const Etapa& e : etapas) {
        ProgressBar1->setValue(e.antes);
        lblTotal->setText(QString::number(e.antes) + '%');
        ProgressBar1->setValue(e.barra);
        const QTime inicio = QTime::currentTime();
        e.rotina();
        // Taken before the message opens, so the time the user needs to confirm it isn't counted.
        const QTime fim = QTime::currentTime();
        tarvio::Services::message(QStringLiteral("Tempo ") + duracao(inicio, fim));
    }
    tarvio::Services::message(QStringLiteral("Dados Importados!"), tarvio::MsgIcon::Information);
    // Must stay last, since WA_DeleteOnClose has the window deleted once the close is accepted.
    close();
}
