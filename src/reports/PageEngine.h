#pragma once

#include "reports/FontStyle.h"
#include "reports/PageItems.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTable.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace rs {

class Printers;
class PageEngine;
class TableLayout;

// What the engine tells the program while and after it lays out pages.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    virtual void pageStarted(int /*page*/) {}
    virtual void pageEnded(int /*page*/) {}
    virtual void documentCompleted() {}
    virtual void zoomChanged() {}
};

// Options a device may lack; asked when copies, collate or duplex are set.
struct DeviceCapabilities {
    bool copies = true;
    bool collate = true;
    bool duplex = true;
};

// Where printing goes: the real printer in the program, a recorder in tests.
class PageOutput {
public:
    virtual ~PageOutput() = default;
    virtual DeviceCapabilities capabilities(const QString& device) const = 0;
    // Prints pages from..to (1-based, inclusive) of the engine's document on its device.
    virtual bool print(const PageEngine& engine, int from, int to) = 0;
};

// The printer setup and page setup dialogs; true when the user confirmed.
class PageSetupDialogs {
public:
    virtual ~PageSetupDialogs() = default;
    virtual bool printerSetup(PageEngine& engine) = 0;
    virtual bool pageSetup(PageEngine& engine) = 0;
};

namespace engine_err {
inline constexpr int None = 0;
inline constexpr int NoDevice = 3; // printer unavailable
inline constexpr int DeviceGone = 4;
inline constexpr int StartFailed = 6;
inline constexpr int NotSupported = 7; // the printer lacks the setting; it reads back unchanged
} // namespace engine_err

inline constexpr int ExportRtf = 5;
inline constexpr int ExportHtml = 1;

// Lays reports out on pages in twips, keeps them as display lists for the preview, the printer
// and PDF, and a logical document for RTF and HTML.
//
// A report window wires it once: PageEngine(printers), setOutput(PrinterOutput),
// setSetupDialogs(QtPageSetupDialogs), a PreviewWidget over it; then for every composition a
// ReportComposer listens to the page events between startDoc() and endDoc()
// (ReportComposer::composeDocument does both). Pages appear lazily: the first drawing opens
// page 1 and raises its page-start event.
class PageEngine {
public:
    explicit PageEngine(const Printers* printers = nullptr);
    ~PageEngine();
    PageEngine(const PageEngine&) = delete;
    PageEngine& operator=(const PageEngine&) = delete;

    void setListener(PageEvents* events) { m_events = events; }
    PageEvents* listener() const { return m_events; }
    void setOutput(PageOutput* output) { m_output = output; }
    void setSetupDialogs(PageSetupDialogs* dialogs) { m_dialogs = dialogs; }

    // Document
    void startDoc();
    void endDoc();
    void killDoc();
    bool inDoc() const { return m_inDoc; }
    void setJobName(const QString& name) { m_jobName = name; }
    QString jobName() const { return m_jobName; }
    // The open document's title (PDF metadata, RTF and HTML titles); the job name until set.
    void setDocumentTitle(const QString& title) { m_doc.title = title; }
    QString documentTitle() const { return m_doc.title; }

    // Printer
    QStringList devices() const;
    int deviceCount() const { return int(devices().size()); }
    QString device() const { return m_device; }
    // "" selects the system default, "Display" no printer; an unknown name leaves the device
    // unchanged and sets error 3.
    void setDevice(const QString& name);
    QString driver() const;
    QString port() const;
    int orientation() const { return m_orientation; }
    void setOrientation(int o);
    int paperSize() const { return m_paperSize; }
    void setPaperSize(int code);
    bool paperSizeSupported(int code) const;
    int copies() const { return m_copies; }
    void setCopies(int n);
    int collate() const { return m_collate; }
    void setCollate(int c);
    int duplex() const { return m_duplex; }
    void setDuplex(int d);
    double pageWidth() const; // twips, whole sheet, in the current orientation
    double pageHeight() const;
    // Sheet size for code 256 (custom).
    void setCustomPaper(double width, double height);
    int error() const { return m_error; }
    bool hasPrinter() const { return !m_device.isEmpty() && m_device != displayDevice(); }
    static QString displayDevice() { return QStringLiteral("Display"); }

    // Dialogs
    bool printerDialog();
    bool pageSetupDialog();

    // Layout
    double marginLeft() const { return m_marginLeft; }
    double marginRight() const { return m_marginRight; }
    double marginTop() const { return m_marginTop; }
    double marginBottom() const { return m_marginBottom; }
    void setMarginLeft(double twips) { m_marginLeft = twips; }
    void setMarginRight(double twips) { m_marginRight = twips; }
    void setMarginTop(double twips) { m_marginTop = twips; }
    void setMarginBottom(double twips) { m_marginBottom = twips; }
    // Measures as texts ("1in", ".5in", "3pt"); false for a text that is not a measure.
    bool setMarginLeft(const QString& m);
    bool setMarginRight(const QString& m);
    bool setMarginTop(const QString& m);
    bool setMarginBottom(const QString& m);
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y)
    {
        m_y = y;
        m_yTouched = true;
    }
    int textAlign() const { return m_textAlign; }
    void setTextAlign(int a) { m_textAlign = a; }
    QString fontName() const { return m_font.name; }
    // A font the system cannot supply leaves the name unchanged and sets error 7.
    void setFontName(const QString& name);
    double fontSize() const { return m_font.size; }
    void setFontSize(double pt)
    {
        if (pt > 0)
            m_font.size = pt;
    }
    bool fontBold() const { return m_font.bold; }
    void setFontBold(bool b) { m_font.bold = b; }
    bool fontItalic() const { return m_font.italic; }
    void setFontItalic(bool i) { m_font.italic = i; }
    FontStyle font() const { return m_font; }
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double twips) { m_penWidth = twips; }
    bool setPenWidth(const QString& m);
    void drawLine(double x1, double y1, double x2, double y2);
    // Text at the current position; the current x moves past it (left alignment).
    void printText(const QString& text);
    // A paragraph between the margins; the current y moves below it.
    void paragraph(const QString& text);

    // Header and footer: "left|centre|right".
    void setHeader(const QString& text) { m_header = text; }
    QString header() const { return m_header; }
    void setFooter(const QString& text) { m_footer = text; }
    QString footer() const { return m_footer; }
    void setHeaderFont(const FontStyle& f) { m_bandFont = f; }
    FontStyle headerFont() const { return m_bandFont; }
    int pageRules() const { return m_pageRules; }
    void setPageRules(int rules) { m_pageRules = rules; }
    // For flowing outputs (RTF): the header and page rules of pages after the first, which a
    // short report never showed; "{PAGE}" and "{PAGES}" in the text become page fields.
    void setFlowingLaterHeader(const QString& text, int rules)
    {
        m_flowingLaterHeader = text;
        m_flowingLaterRules = rules;
    }

    // Tables
    QChar columnSeparator() const { return m_colSep; }
    QChar rowSeparator() const { return m_rowSep; }
    void setSeparators(QChar col, QChar row)
    {
        m_colSep = col;
        m_rowSep = row;
    }
    int tableBorder() const { return m_tableBorder; }
    void setTableBorder(int b) { m_tableBorder = b; }
    void startTable();
    // False for a malformed format string (nothing is added).
    bool addTable(const QString& format, const QString& heading, const QString& body,
                  const QColor& headingShade = QColor(), const QColor& bodyShade = QColor());
    void endTable();
    bool inTable() const { return bool(m_table); }
    // Composing a long table row by row: appendTableRow adds a body row after addTable (returns
    // its row number), layTableRows flows onto pages the rows before settledRows, whose cells and
    // attributes no later setting changes, so pages are ready while the table is still growing.
    int appendTableRow(const QStringList& cells);
    // Columns of the table being composed (0 before addTable).
    int tableColumns() const { return m_table ? m_table->columnCount() : 0; }
    void layTableRows(int settledRows);
    // Lets the rows of the table being composed give their texts up once laid out; see
    // ReportTable::reread. Settings of a row that gave its cells up are ignored.
    void setTableRowReader(std::function<QStringList(int row)> reader);
    void setTableCell(TableCellAttr attr, int row, int col, const QVariant& value);
    QVariant tableCell(TableCellAttr attr, int row, int col) const;

    // Pages
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const;
    int previewPage() const { return m_previewPage; }
    void setPreviewPage(int page);
    void startOverlay(int page);
    void endOverlay();
    // A finished page is kept packed and unpacked here when drawn; the reference holds until a
    // few other pages were asked for.
    const Page& page(int number) const;
    const FontTable& fonts() const { return m_fonts; }
    const ReportDocument& document() const { return m_doc; }

    // Preview
    int zoomMode() const { return m_zoomMode; }
    void setZoomMode(int mode);
    double zoomPercent() const { return m_zoomPercent; }
    void setZoomPercent(double p);
    // The preview reports a zoom the user chose.
    void userChangedZoom(int mode, double percent);
    QString previewCaption() const { return m_caption; }
    void setPreviewCaption(const QString& c) { m_caption = c; }

    // Output
    bool printDoc();
    bool printPages(int from, int to);
    QString exportFile() const { return m_exportFile; }
    void setExportFile(const QString& path) { m_exportFile = path; }
    int exportFormat() const { return m_exportFormat; }
    void setExportFormat(int f) { m_exportFormat = f; }
    // Writes the composed pages as a PDF; false when the file cannot be written (error tells why),
    // and then nothing is left at path.
    bool writePdf(const QString& path, QString* error = nullptr) const;
    // Error text of the last export that failed, empty otherwise.
    QString exportError() const { return m_exportError; }

private:
    friend class TableLayout;
    QSizeF sheetSize() const;
    // Drawing needs an open document or a reopened page.
    bool canDraw() const;
    void ensurePage();
    void newPage();
    void closePage(int number);
    Page& target();
    quint16 currentFontIndex() { return m_fonts.indexOf(m_font); }
    double contentBottom() const { return pageHeight() - m_marginBottom; }
    void drawBands(Page& page, const QString& header, const QString& footer, int rules);
    void writeExport();

    const Printers* m_printers = nullptr;
    PageEvents* m_events = nullptr;
    PageOutput* m_output = nullptr;
    PageSetupDialogs* m_dialogs = nullptr;

    QString m_jobName = QStringLiteral("Reelshelf Report");
    QString m_device = displayDevice();
    int m_orientation = 0;
    int m_paperSize = 1;
    double m_customWidth = 12240, m_customHeight = 15840;
    int m_copies = 1;
    int m_collate = 0;
    int m_duplex = 1;
    int m_error = 0;

    double m_marginLeft = 1440, m_marginRight = 1440, m_marginTop = 1440, m_marginBottom = 1440;
    double m_x = 0, m_y = 0;
    bool m_yTouched = false;
    int m_textAlign = 0;
    FontStyle m_font;
    double m_penWidth = 1;
    QString m_header, m_footer, m_flowingLaterHeader;
    FontStyle m_bandFont{QStringLiteral("Arial"), 8, true, false};
    int m_pageRules = 0;
    QChar m_colSep = u'|';
    QChar m_rowSep = QChar(0xA8);
    int m_tableBorder = 0;
    std::shared_ptr<ReportTable> m_table;
    std::unique_ptr<TableLayout> m_layout; // the table being laid out row by row
    int m_released = 1;                    // body rows below this one may have given their cells up

    bool m_inDoc = false;
    bool m_pageOpen = false;
    int m_overlayPage = 0;
    std::vector<Page> m_pages;        // a packed page keeps here only what was laid over it later
    std::vector<QByteArray> m_packed; // by page; empty: the page is in m_pages
    mutable std::vector<std::pair<int, std::unique_ptr<Page>>> m_unpacked; // the last pages drawn
    FontTable m_fonts;
    ReportDocument m_doc;
    int m_previewPage = 1;
    int m_zoomMode = 3;
    double m_zoomPercent = 100;
    QString m_caption;
    QString m_exportFile;
    int m_exportFormat = ExportRtf;
    QString m_exportError;
    int m_flowingLaterRules = -1;
};

} // namespace rs
