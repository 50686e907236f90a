#pragma once

#include "support/TestSupport.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tarvio::test::pdf {

/// A test with its own program folder holding the build's font metrics.
class PdfTest : public tarvio::test::TempProgramTest {
protected:
    void SetUp() override;
    /// A path for an output file of the test.
    QString outFile(const QString& name = QStringLiteral("doc.pdf")) const;
};

/// The build folder and the repository (the environment's, else the configured ones).
QString binaryDir();
QString sourceDir();
/// The AFM folder the build writes beside the program.
QString buildAfmDir();
/// Copies the build's 14 AFM files into a folder.
void copyBuildAfm(const QString& folder);

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ToolRun run(const QString& program, const QStringList& args);

/// qpdf --check without errors or warnings; the report explains a failure.
::testing::AssertionResult qpdfCheck(const QString& file);
/// What pdftotext reads back (raw order, UTF-8); pages from 1, 0 for all.
QString pdfText(const QString& file, int firstPage = 0, int lastPage = 0);
int pageCount(const QString& file);

/// The file's objects as qpdf reads them ("obj:N 0 R" -> {"value": ...} or {"stream": ...}).
QJsonObject objects(const QString& file);
QJsonObject dict(const QJsonObject& objects, int number);
QByteArray streamData(const QJsonObject& objects, int number);
int refNumber(const QJsonValue& reference);
/// The catalog named by the trailer.
int rootNumber(const QJsonObject& objects);
/// The page objects in page order.
QVector<int> pageObjects(const QJsonObject& objects);
/// The content stream of a page (from 1).
QByteArray pageContent(const QString& file, int page);

/// One text run of a content stream: BT ... Td|Tm /Fn size Tf (text) Tj ET.
struct TextRun {
    double x = 0, y = 0;
    double wordSpacing = 0;
    int font = 0;
    int size = 0;
    QByteArray text;   // unescaped bytes
    QByteArray matrix; // the Tm operands when rotated
};
QVector<TextRun> textRuns(const QByteArray& content);
const TextRun* findRun(const QVector<TextRun>& runs, const QByteArray& text);

/// One picture placement: q w 0 0 h x y cm /ImgJPEGn Do Q.
struct Placement {
    double w = 0, h = 0, x = 0, y = 0;
    QByteArray name;
};
QVector<Placement> placements(const QByteArray& content);

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
/// A picture with some drawing in it, saved as JPEG.
void writeJpeg(const QString& path, int w, int h, QImage::Format format = QImage::Format_RGB32);

/// Windows-1252 bytes of a Latin-1 text, for comparing with content streams.
QByteArray latin1(const QString& s);

} // namespace tarvio::test::pdf
