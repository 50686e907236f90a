#include "ui/MessageBoxService.h"
#include "ui/PrintPreviewService.h"

#include "ui/DesktopViewerService.h"
#include "ui/FileDialogService.h"
#include "ui/QtExitService.h"

#include "core/db/Connection.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace tarvio::ui {

namespace {

QMessageBox::Icon icone(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The system separates lines with a bare CR, which a label does not break on.
QString linhas(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

int larguraParaOTitulo(const QString& title, const QFont& font) {
    // The window manager's title bar also holds the box's icon and close button, and
    // its face is often bold and larger than the box's own.
    QFont negrito(font);
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.15);
    return QFontMetrics(negrito).horizontalAdvance(title) + 120;
}

void reservarTitulo(QMessageBox& box) {
    // A short text makes a box narrower than its title, which the window manager then
    // cuts in the middle; a spacer across the box's grid keeps the width.
    auto* grade = qobject_cast<QGridLayout*>(box.layout());
    if (!grade)
        return;
    grade->addItem(new QSpacerItem(larguraParaOTitulo(box.windowTitle(), box.font()), 0, QSizePolicy::Minimum,
                                   QSizePolicy::Minimum),
                   grade->rowCount(), 0, 1, grade->columnCount());
}

MsgAnswer MessageBoxService::show(const QString& text, MsgIcon icon, MsgButtons buttons,
                                  const QString& title) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No screen to show it on (a tool without widgets): say it and take the safe answer.
        std::fprintf(stderr, "%s\n", qUtf8Printable(linhas(text)));
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    QMessageBox box(icone(icon), title.isEmpty() ? services::defaultTitle() : title, linhas(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    reservarTitulo(box);
    if (buttons == MsgButtons::YesNo) {
        QPushButton* sim = box.addButton(QMessageBox::Yes);
        sim->setText(QStringLiteral("Sim"));
        QPushButton* nao = box.addButton(QMessageBox::No);
        nao->setText(QStringLiteral("Não"));
        box.setDefaultButton(sim);
        box.setEscapeButton(nao);
        box.exec();
        return box.clickedButton() == sim ? MsgAnswer::Yes : MsgAnswer::No;
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return MsgAnswer::Ok;
}

void installDesktopServices() {
    services::setMessages(std::make_shared<MessageBoxService>());
    services::setFileDialog(std::make_shared<FileDialogService>());
    services::setViewer(std::make_shared<DesktopViewerService>());
    services::setExit(std::make_shared<QtExitService>());
    print_preview::setService(std::make_shared<QtPrintPreviewService>());
    // A statement waiting for a database held by another program shows the wait cursor.
    db::setWaitHooks([] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                     [] { QApplication::restoreOverrideCursor(); });
}

} // namespace tarvio::ui
