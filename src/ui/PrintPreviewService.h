#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace tarvio::ui {

/// Shows a printout in a preview, from which the user prints it. paint draws every
/// page on the printer it is given.
class PrintPreviewService {
public:
    virtual ~PrintPreviewService() = default;
    virtual void preview(const QString& title, QPageLayout::Orientation orientation,
                         const std::function<void(QPrinter*)>& paint) = 0;
};

/// The preview dialog of Qt Print Support, modal.
class QtPrintPreviewService : public PrintPreviewService {
public:
    void preview(const QString& title, QPageLayout::Orientation orientation,
                 const std::function<void(QPrinter*)>& paint) override;
};

/// For tests: records each request and draws it into a PDF file when a folder is
/// given, so the pages can be checked.
class ScriptedPrintPreviewService : public PrintPreviewService {
public:
    struct Request {
        QString title;
        QPageLayout::Orientation orientation;
        QString pdfFile; // empty unless a folder was given
    };
    explicit ScriptedPrintPreviewService(QString pdfFolder = {}) : m_folder(std::move(pdfFolder)) {}
    void preview(const QString& title, QPageLayout::Orientation orientation,
                 const std::function<void(QPrinter*)>& paint) override;
    const QList<Request>& requests() const { return m_requests; }

private:
    QString m_folder;
    QList<Request> m_requests;
};

/// The process's preview service; the default only records (it blocks nothing).
namespace print_preview {
PrintPreviewService& service();
void setService(std::shared_ptr<PrintPreviewService> service);
} // namespace print_preview

} // namespace tarvio::ui
