#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

/// Writes one PDF 1.3 document directly: text in the 14 standard Type 1 fonts measured
/// from AFM files, cells, lines, shapes, JPEG pictures, links, bookmarks, document
/// information and viewer options. Objects go to the file as the document is built;
/// the cross-reference table and the trailer at the end.
///
/// Positions are user units from the top-left corner of the page. Wrong values given
/// to setters are reported in a message box and replaced by the stated default.
class clsPDF {
public:
    clsPDF();
    ~clsPDF();
    clsPDF(const clsPDF&) = delete;
    clsPDF& operator=(const clsPDF&) = delete;

    /// Back to the initial state; reads the font list from PDFPathConfiguration.
    void PDFInit();

    // Fonts and their metrics.
    void PDFPathConfiguration(const QString& sPathConfig);
    QString PDFGetPathConfiguration() const { return m_pathConfig; }
    void PDFLoadAfm(const QString& sPathAFM);
    /// The font list: the AFM folder's file names without extension, in listing order.
    QStringList PDFGetFontList() const { return m_fonts; }

    // Units and pages.
    void PDFSetUnit(int unit);
    QString PDFGetUnit() const;
    /// 0 A4, 1 A3, 2 A5, 3 Letter, 4 Legal, or a list of two numbers (width, height in points).
    void PDFFormatPage(const QVariant& value);
    /// 1 portrait, 0 landscape.
    void PDFOrientation(int value);
    void PDFPageWidth(double in_PageWidth);
    void PDFPageHeight(double in_PageHeight);
    double PDFGetPageWidth() const;
    double PDFGetPageHeight() const;

    // Margins (whole user units) and the cell margin (whole points).
    void PDFSetLeftMargin(double in_left);
    void PDFSetTopMargin(double in_top);
    void PDFSetRightMargin(double in_right);
    void PDFSetBottomMargin(double in_bottom);
    void PDFSetCellMargin(double in_cell);
    /// A right or bottom margin of -1 takes the left or top one.
    void PDFSetMargins(double in_left, double in_top, double in_right = -1, double in_bottom = -1);
    int PDFGetLeftMargin() const { return m_left; }
    int PDFGetTopMargin() const { return m_top; }
    int PDFGetRightMargin() const { return m_right; }
    int PDFGetBottomMargin() const { return m_bottom; }
    int PDFGetCellMargin() const { return m_cellMargin; }
    int PDFGetX() const;
    int PDFGetY() const;

    // Lines, colours, fonts, cell options.
    void PDFSetLineWidth(double pLineWidth);
    /// 0 solid, 1 dashed, 2 dash-dot, 3 dash-dot-dot.
    void PDFSetLineStyle(int pLineStyle);
    /// 0 outline, 1 filled, 2 filled and outlined.
    void PDFSetDrawMode(int pDrawMode);
    /// A colour: a list of three numbers 0-255 (red, green, blue), a number
    /// blue * 65536 + green * 256 + red, or a text "#RRGGBB".
    void PDFSetTextColor(const QVariant& gColor);
    void PDFSetLineColor(const QVariant& gColor);
    void PDFSetDrawColor(const QVariant& gColor);
    /// Font 0 Arial (Helvetica), 1 Courier, 2 Times, 3 Symbol, 4 ZapfDingbats; the style's
    /// decimal digits switch on italic (1), bold (2) and underline (3).
    void PDFSetFont(int font, int in_FontSize, int style = 0);
    /// Width in points of a text in a font (empty: the current one) at a size in points
    /// (0: the current one), from the font's AFM file, read at every call.
    double PDFGetStringWidth(const QString& text, const QString& fontName = {}, int in_FSize = 0);
    /// The base font name in use ("Helvetica-Bold").
    QString PDFGetFontName() const { return m_fontName; }
    int PDFGetFontSize() const { return m_fontSize; }
    double PDFTextHeight() const;
    /// 0 centre, 1 left, 2 right, 3 full justification.
    void PDFSetAlignement(int gAlignement);
    QString PDFGetAlignement() const;
    /// 0 none, 1 all sides, 2 top, 3 bottom, 4 left, 5 right; other numbers combine the
    /// sides whose digits they hold.
    void PDFSetBorder(int gBorder);
    void PDFSetFill(bool bFill);
    /// Degrees counter-clockwise, for the next PDFTextOut only.
    void PDFSetRotation(double pAngle);

    // Document information and viewer options.
    void PDFTitle(const QString& v) { m_title = v; }
    void PDFAuthor(const QString& v) { m_author = v; }
    void PDFCreator(const QString& v) { m_creator = v; }
    void PDFKeywords(const QString& v) { m_keywords = v; }
    void PDFSubject(const QString& v) { m_subject = v; }
    void PDFProducer(const QString& v) { m_producer = v; }
    /// 0 full page, 1 full width, 2 real size, other numbers a zoom percentage.
    void PDFSetZoomMode(int pZoomMode) { m_zoom = pZoomMode; }
    int PDFGetZoomMode() const { return m_zoom; }
    /// 0 single page, 1 one column, 2 two columns, 3 the viewer's default.
    void PDFSetLayoutMode(int pLayoutMode);
    int PDFGetLayoutMode() const { return m_layout; }
    void PDFUseThumbs(bool boThumbs) { m_thumbs = boThumbs; }
    void PDFUseOutlines(bool boOutlines) { m_outlines = boOutlines; }
    /// Decimal digits: 1 hide toolbar, 2 hide menu bar, 3 hide window controls,
    /// 4 fit window, 5 centre window, 6 show the document title.
    void PDFSetViewerPreferences(int pViewerPref) { m_viewerPrefs = pViewerPref; }
    void PDFWatermark(const QString& sWatermark);

    // The output file and what happens to it.
    void PDFFileName(const QString& name);
    QString PDFGetFileName() const { return m_fileName; }
    /// True once PDFEndDoc has written and closed the whole file; false while a document
    /// is open and when the file could not be created or written (a folder the user may
    /// not write in, a full disk): the file there, if any, is not this document.
    bool PDFFileWritten() const { return m_written; }
    void PDFView(bool boView) { m_view = boView; }
    /// The configured viewer (CaminhoAcrobat): a program, or a folder to look for one in;
    /// empty for the desktop's default PDF viewer.
    void PDFSetViewerPath(const QString& sCaminhoAcrobat) { m_viewerPath = sCaminhoAcrobat; }
    int PDFPageNumber() const { return m_page; }
    int PDFNbPage() const { return m_nbPages; }

    // The document's course.
    void PDFBeginDoc();
    void PDFNewPage();
    void PDFEndPage();
    void PDFEndDoc();

    // Text.
    void PDFTextOut(const QString& text, double x = 0, double y = 0);
    void PDFCell(const QString& text, double x, double y, double w, double h, const QVariant& URLLink = {});
    void PDFLink(double x, double y, const QString& text, const QVariant& target = {});

    // Drawing.
    void PDFDrawLine(double x1, double y1, double x2, double y2);
    void PDFDrawLineHor(double x, double y, double w);
    void PDFDrawLineVer(double x, double y, double h);
    void PDFDrawRectangle(double x, double y, double w, double h, const QVariant& URLLink = {});
    void PDFDrawEllipse(double x, double y, double rx, double ry, const QVariant& URLLink = {});
    /// x1, y1, x2, y2, ...
    void PDFDrawPolygon(const QVector<double>& pParam);

    // Pictures (JPEG only).
    bool PDFImage(const QString& pFileName, double x, double y, double w = 0, double h = 0,
                  const QVariant& URLLink = {});
    int PDFImageWidth(const QString& pFileName);
    int PDFImageHeight(const QString& pFileName);

    /// A bookmark on the current page; y -1 is the current position.
    void PDFSetBookmark(const QString& title, int iLevel = 0, double y = -1);

    /// The text as the standard fonts' bytes (Windows-1252): characters the fonts cannot
    /// show become their unaccented letter or "?".
    static QByteArray ToWinAnsi(const QString& text);
    /// A PDF literal string's body: "\", "(" and ")" escaped once.
    static QByteArray EscapeText(const QByteArray& bytes);

private:
    struct PageFormat {
        double width = 595.28;
        double height = 841.89;
        QChar orientation = QLatin1Char('p');
    };
    struct Picture {
        int width = 0;
        int height = 0;
        QString colorSpace;
        int bitsPerComponent = 8;
        QString resolutionUnit;
        QByteArray data;
        bool adobeInverted = false;
    };
    struct Link {
        double x1, y1, x2, y2; // points, from the bottom-left corner
        QByteArray target;
    };
    struct Bookmark {
        QString title;
        int level;
        double y; // points from the bottom of its page
        int page;
    };

    void message(const QString& subject, const QString& text) const;
    PageFormat& format();
    const PageFormat& format() const;
    const PageFormat& pageFormat() const; // the format of the page being drawn
    double pageHeight() const { return pageFormat().height; }

    QString num(double v, int decimals = 2) const;
    QByteArray colourOp(const QVariant& gColor, const char* op, bool* ok, int rgb[3]) const;
    int fontNumber(const QString& name);
    QVector<int> widthTable(const QString& fontName);
    double widthOf(const QByteArray& bytes, const QVector<int>& table, int size) const;
    void out(const QByteArray& line);
    void textAt(const QByteArray& bytes, double xPts, double yPts, double wordSpacing, int blanks);
    void cellLine(const QByteArray& bytes, double x, double y, double w, double h, const QString& border,
                  const QVector<int>& table);
    bool linkTarget(const QVariant& link, const QString& subject, const QString& complaint,
                    const QString& remedy, QByteArray* target) const;
    void addLink(double x1, double y1, double x2, double y2, const QByteArray& target);
    QByteArray figureOp(bool closePath) const;
    void drawWatermark();
    bool readJpeg(const QString& fileName, Picture& picture, bool report) const;

    int newObject();
    void endObject();
    void writeRaw(const QByteArray& bytes);
    void closePageStream();
    void writeInfo();
    QByteArray textString(const QString& text) const;
    void openViewer();

    // Settings.
    double m_k = 72.0 / 2.54;
    QVector<PageFormat> m_formats;
    int m_formatIndex = 0;
    qint16 m_left = 1, m_top = 1, m_right = 1, m_bottom = 1, m_cellMargin = 3;
    double m_lineWidth = 0.567;
    double m_x = 1, m_y = 1;
    QByteArray m_textColor, m_lineColor, m_drawColor;
    QByteArray m_lineStyle;
    QString m_fontName;
    int m_fontSize = 10;
    bool m_italic = false, m_bold = false, m_underline = false;
    QString m_align = QStringLiteral("L");
    QString m_border = QStringLiteral("0");
    int m_drawMode = 0;
    bool m_fill = false;
    double m_angle = 0;
    QString m_title, m_author, m_creator, m_keywords, m_subject, m_producer;
    int m_zoom = 0, m_layout = 0, m_viewerPrefs = 0;
    bool m_thumbs = false, m_outlines = false;
    QString m_watermark;
    bool m_watermarkOn = false;
    bool m_view = false;
    QString m_viewerPath;
    QString m_pathConfig;
    QStringList m_fonts;
    bool m_builtinMetricsAnnounced = false;

    // The document being written.
    QString m_fileName;
    QFile m_file;
    QVector<qint64> m_offsets; // by object number; 0 unused
    QByteArray m_content;
    int m_page = 0;
    int m_nbPages = 0;
    bool m_docOpen = false;
    bool m_writeFailed = false; // a write of the open file fell short
    bool m_written = false;
    bool m_pageEnded = false;
    bool m_watermarked = false;
    QVector<int> m_contentObjects; // per page
    QVector<Picture> m_pictures;
    QVector<QVector<Link>> m_links; // per page
    QVector<Bookmark> m_bookmarks;
};
