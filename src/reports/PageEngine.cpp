/*
 * Records drawing calls twice: as items placed in twips on pages, for preview and print, and as
 * blocks of a logical document, for the exports. Calls belong between startDoc and endDoc; pages
 * open on first use, and closing one draws its header, footer and rules and packs it. Overlays may
 * add to finished pages, and reading a page joins its packed items with those additions. Printer
 * settings are checked against the chosen device, and a refused one sets the error and keeps the
 * old value.
 */
#include "reports/PageEngine.h"

#include "common/PaperSizes.h"
#include "common/Printers.h"
#include "reports/Measure.h"
#include "reports/PagePack.h"
#include "reports/TableLayout.h"
#include "reports/TextWrap.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <iterator>

namespace rs {

namespace {

// Gap between the page rules and the text area they frame.
constexpr double RuleGap = 60;

bool fontAvailable(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    if (QFontDatabase::hasFamily(name))
        return true;
    if (QFontInfo(QFont(name)).exactMatch())
        return true;
    // A name the font configuration maps to a real face (Arial -> Liberation Sans) counts as
    // found; one that only gets the general fallback face does not.
    static const QString fallback = QFontInfo(QFont(QStringLiteral("zz-no-such-family-zz"))).family();
    // The fallback family is looked up once, with a name no system should have, and kept for later
    // calls.
    return QFontInfo(QFont(name)).family() != fallback;
}

PageBand splitBand(const QString& text, const FontStyle& font)
{
    // Fields missing from the text come out empty and those after the third are ignored:
    // "Title||Page 2" fills left and right only.
    const QStringList parts = text.split(u'|');
    PageBand band;
    band.left = parts.value(0);
    band.centre = parts.value(1);
    band.right = parts.value(2);
    band.font = font;
    return band;
}

} // namespace

PageEngine::PageEngine(const Printers* printers) : m_printers(printers) {}

PageEngine::~PageEngine() = default;

// ---- Document ------------------------------------------------------------------------------

void PageEngine::startDoc()
{
    killDoc();
    m_error = engine_err::None;
    // A missing device is only reported: the document still opens, and the caller decides whether
    // to go on, as composeDocument does by reading the error.
    if (hasPrinter() && m_printers && !m_printers->devices().contains(m_device))
        m_error = engine_err::NoDevice;
    m_inDoc = true;
    m_flowingLaterHeader.clear();
    // Minus one means that no separate rules were set for later pages; endDoc then keeps those
    // taken from the pages themselves.
    m_flowingLaterRules = -1;
    m_doc.pageWidth = pageWidth();
    m_doc.pageHeight = pageHeight();
    m_doc.title = m_jobName;
    m_x = m_marginLeft;
    m_y = m_marginTop;
}

void PageEngine::endDoc()
{
    if (!m_inDoc)
        return;
    if (m_table)
        endTable();
    // A document nothing was drawn in still gets one page.
    if (m_pages.empty())
        ensurePage();
    // Must run while the document is still open, because closePage packs a page only then.
    closePage(int(m_pages.size()));
    m_inDoc = false;
    // Margins are copied at the end, so changes made while composing are in the exported document.
    m_doc.marginLeft = m_marginLeft;
    m_doc.marginRight = m_marginRight;
    m_doc.marginTop = m_marginTop;
    m_doc.marginBottom = m_marginBottom;
    if (m_previewPage > pageCount())
        m_previewPage = 1;
    // The listener hears of the end before the later header and rules are read and before the
    // export, so what it still sets here is taken along.
    if (m_events)
        m_events->documentCompleted();
    m_doc.flowingLaterHeader = splitBand(m_flowingLaterHeader, m_bandFont);
    if (m_flowingLaterRules >= 0)
        m_doc.laterRules = m_flowingLaterRules;
    if (!m_exportFile.isEmpty())
        writeExport();
}

void PageEngine::killDoc()
{
    m_inDoc = false;
    m_pageOpen = false;
    m_overlayPage = 0;
    // Pages, packed pages and fonts go together, since the placed texts refer to fonts by index.
    // Device, paper, margins and the error stay.
    m_pages.clear();
    m_packed.clear();
    m_unpacked.clear();
    m_fonts.clear();
    m_doc = ReportDocument();
    m_layout.reset();
    m_table.reset();
    m_previewPage = 1;
    m_exportError.clear();
}

// ---- Printer -------------------------------------------------------------------------------

QStringList PageEngine::devices() const { return m_printers ? m_printers->devices() : QStringList(); }

void PageEngine::setDevice(const QString& name)
{
    m_error = engine_err::None;
    if (name.isEmpty()) {
        // An empty name asks for the default printer, or the display when there is none.
        const QString def = m_printers ? m_printers->defaultDevice() : QString();
        m_device = def.isEmpty() ? displayDevice() : def;
        return;
    }
    if (name == displayDevice() || devices().contains(name)) {
        m_device = name;
        // The paper chosen for the former device may be unknown to this one; code 1 then takes its
        // place.
        if (hasPrinter() && !paperSizeSupported(m_paperSize))
            m_paperSize = 1;
        return;
    }
    // An unknown name leaves the former device in use.
    m_error = engine_err::NoDevice;
}

QString PageEngine::driver() const
{
    return hasPrinter() && m_printers ? m_printers->describe(m_device).driver : QString();
}

QString PageEngine::port() const
{
    return hasPrinter() && m_printers ? m_printers->describe(m_device).port : QString();
}

void PageEngine::setOrientation(int o)
{
    m_error = engine_err::None;
    m_orientation = o == 0 ? 0 : 1;
}

bool PageEngine::paperSizeSupported(int code) const
{
    if (!isValidPaperCode(code))
        return false;
    // Without a printer to ask, each valid paper code will do.
    if (!hasPrinter() || !m_printers)
        return true;
    return m_printers->supportsPaperSize(m_device, code);
}

void PageEngine::setPaperSize(int code)
{
    if (!paperSizeSupported(code)) {
        m_error = engine_err::NotSupported;
        return;
    }
    m_error = engine_err::None;
    m_paperSize = code;
}

void PageEngine::setCustomPaper(double width, double height)
{
    m_customWidth = width;
    m_customHeight = height;
}

static DeviceCapabilities capabilitiesOf(const PageOutput* output, const PageEngine& e)
{
    // The display can do none of the three. A printer without an output attached gets the default
    // capabilities.
    if (!e.hasPrinter())
        return DeviceCapabilities{false, false, false};
    return output ? output->capabilities(e.device()) : DeviceCapabilities{};
}

void PageEngine::setCopies(int n)
{
    // A single copy is accepted on every device; only more than one needs the capability.
    if (n < 1 || (n > 1 && !capabilitiesOf(m_output, *this).copies)) {
        m_error = engine_err::NotSupported;
        return;
    }
    m_error = engine_err::None;
    m_copies = n;
}

void PageEngine::setCollate(int c)
{
    if (c != 0 && !capabilitiesOf(m_output, *this).collate) {
        m_error = engine_err::NotSupported;
        return;
    }
    m_error = engine_err::None;
    m_collate = c ? 1 : 0;
}

void PageEngine::setDuplex(int d)
{
    // Mode 1 needs no capability, mode 2 needs duplex, and other values are refused.
    if (d != 1 && (d != 2 || !capabilitiesOf(m_output, *this).duplex)) {
        m_error = engine_err::NotSupported;
        return;
    }
    m_error = engine_err::None;
    m_duplex = d;
}

QSizeF PageEngine::sheetSize() const
{
    if (const auto size = paperSizeForCode(m_paperSize)) {
        // The sheet as defined (inches or millimetres), not rounded to points.
        const QSizeF d = size->definitionSize();
        // A4, defined as 210 mm wide, gives 210 * 1440 / 25.4 = 11905.5 twips; going through whole
        // points would give 11900.
        const double f = size->definitionUnits() == QPageSize::Millimeter ? TwipsPerInch / 25.4 : TwipsPerInch;
        if (size->definitionUnits() == QPageSize::Millimeter || size->definitionUnits() == QPageSize::Inch)
            return QSizeF(d.width() * f, d.height() * f);
        // Sizes defined in other units are converted by way of inches.
        const QSizeF s = size->size(QPageSize::Inch);
        return QSizeF(s.width() * TwipsPerInch, s.height() * TwipsPerInch);
    }
    // A code without a known size uses the custom measures, taken as twips.
    return QSizeF(m_customWidth, m_customHeight);
}

double PageEngine::pageWidth() const
{
    const QSizeF s = sheetSize();
    // The sheet is held upright; any orientation but 0 swaps its sides.
    return m_orientation == 0 ? s.width() : s.height();
}

double PageEngine::pageHeight() const
{
    const QSizeF s = sheetSize();
    return m_orientation == 0 ? s.height() : s.width();
}

bool PageEngine::printerDialog() { return m_dialogs && m_dialogs->printerSetup(*this); }

bool PageEngine::pageSetupDialog() { return m_dialogs && m_dialogs->pageSetup(*this); }

// ---- Layout --------------------------------------------------------------------------------

static bool assignMeasure(double& field, const QString& m)
{
    const auto v = parseMeasure(m);
    // Text that is no measure leaves the field as it was.
    if (!v)
        return false;
    field = *v;
    return true;
}

bool PageEngine::setMarginLeft(const QString& m) { return assignMeasure(m_marginLeft, m); }
bool PageEngine::setMarginRight(const QString& m) { return assignMeasure(m_marginRight, m); }
bool PageEngine::setMarginTop(const QString& m) { return assignMeasure(m_marginTop, m); }
bool PageEngine::setMarginBottom(const QString& m) { return assignMeasure(m_marginBottom, m); }
bool PageEngine::setPenWidth(const QString& m) { return assignMeasure(m_penWidth, m); }

void PageEngine::setFontName(const QString& name)
{
    if (!fontAvailable(name)) {
        m_error = engine_err::NotSupported;
        return;
    }
    m_error = engine_err::None;
    m_font.name = name;
}

Page& PageEngine::target()
{
    ensurePage();
    // Overlay numbers count from 1. Without an overlay, drawing goes to the newest page.
    if (m_overlayPage > 0 && m_overlayPage <= int(m_pages.size()))
        return m_pages[size_t(m_overlayPage - 1)];
    return m_pages.back();
}

void PageEngine::ensurePage()
{
    // Pages open only when something needs one, so settings made before the first output still
    // apply to it. An overlay never opens a page.
    if (!m_pageOpen && m_overlayPage == 0)
        newPage();
}

void PageEngine::newPage()
{
    if (m_pageOpen) {
        const int ending = int(m_pages.size());
        // The listener is called before the page is closed, so it can still set the header and
        // footer that closePage draws.
        if (m_events)
            m_events->pageEnded(ending);
        closePage(ending);
    }
    m_pages.emplace_back();
    // Set before the listener is called: its own drawing must land on this page and not open
    // another.
    m_pageOpen = true;
    m_x = m_marginLeft;
    m_y = m_marginTop;
    m_yTouched = false;
    if (m_events)
        m_events->pageStarted(int(m_pages.size()));
    // A handler that moved the top margin without placing y starts the page at the new margin.
    if (!m_yTouched)
        m_y = m_marginTop;
    // Set again because printing in the handler moves x, and the left margin may have changed.
    m_x = m_marginLeft;
}

namespace {

// A finished page keeps no spare room, only a little for the stamps laid over it later.
template <typename T> void compact(std::vector<T>& items, size_t spare)
{
    if (items.capacity() <= items.size() + spare)
        return;
    // Moving into a new vector frees the surplus yet keeps the few spare places, which shrinking
    // in place would not.
    std::vector<T> exact;
    exact.reserve(items.size() + spare);
    std::move(items.begin(), items.end(), std::back_inserter(exact));
    items.swap(exact);
}

} // namespace

void PageEngine::closePage(int number)
{
    if (number < 1 || number > int(m_pages.size()))
        return;
    Page& page = m_pages[size_t(number - 1)];
    // The bands must be drawn before packing, which takes the items out of the page.
    drawBands(page, m_header, m_footer, m_pageRules);
    if (m_inDoc) {
        // Finished for good but for the stamps, which are kept beside the packed items.
        if (m_packed.size() < size_t(number))
            m_packed.resize(size_t(number));
        m_packed[size_t(number - 1)] = packPage(page);
        // The emptied page keeps its slot and collects what overlays add later.
        page = Page();
    } else {
        compact(page.texts, 4);
        compact(page.lines, 2);
        compact(page.fills, 0);
    }
    // The first page also supplies the bands for later ones, in case there is no second. Page 2
    // replaces them, and further pages change nothing here.
    if (number == 1) {
        m_doc.firstHeader = splitBand(m_header, m_bandFont);
        m_doc.firstFooter = splitBand(m_footer, m_bandFont);
        m_doc.firstRules = m_pageRules;
        m_doc.laterHeader = m_doc.firstHeader;
        m_doc.laterFooter = m_doc.firstFooter;
        m_doc.laterRules = m_pageRules;
    } else if (number == 2) {
        m_doc.laterHeader = splitBand(m_header, m_bandFont);
        m_doc.laterFooter = splitBand(m_footer, m_bandFont);
        m_doc.laterRules = m_pageRules;
    }
}

void PageEngine::drawBands(Page& page, const QString& header, const QString& footer, int rules)
{
    const double left = m_marginLeft;
    const double right = pageWidth() - m_marginRight;
    const quint16 fi = m_fonts.indexOf(m_bandFont);
    const QFontMetricsF& fm = m_fonts.metrics(fi);
    // With a top margin of 1440 the rule lies at 1380, and the header's descent ends another 60
    // above it, at 1320. The bottom mirrors this.
    const double topRule = m_marginTop - RuleGap;
    const double bottomRule = pageHeight() - m_marginBottom + RuleGap;
    // Rules 1 draws the bottom line, 2 the top and 3 both.
    if (rules == 2 || rules == 3)
        page.lines.push_back(PageLine{float(left), float(topRule), float(right), float(topRule), 10});
    if (rules == 1 || rules == 3)
        page.lines.push_back(PageLine{float(left), float(bottomRule), float(right), float(bottomRule), 10});
    auto place = [&](const QString& text, double baseline) {
        const QStringList parts = text.split(u'|');
        for (int i = 0; i < 3 && i < parts.size(); ++i) {
            const QString& part = parts[i];
            if (part.isEmpty())
                continue;
            const double w = fm.horizontalAdvance(part);
            // The centre part is centred between the margins: from 720 to 11520, a text 1000 wide
            // starts at 5620.
            const double x = i == 0 ? left : i == 1 ? (left + right - w) / 2 : right - w;
            page.texts.push_back(PageText{float(x), float(baseline), fi, part});
        }
    };
    if (!header.isEmpty())
        place(header, topRule - RuleGap - fm.descent());
    if (!footer.isEmpty())
        place(footer, bottomRule + RuleGap + fm.ascent());
}

bool PageEngine::canDraw() const { return m_inDoc || m_overlayPage > 0; }

void PageEngine::drawLine(double x1, double y1, double x2, double y2)
{
    if (!canDraw())
        return;
    Page& page = target();
    // The placed line is at least one twip wide, while the logical document keeps the width as
    // set. Overlay lines stay out of that document.
    page.lines.push_back(PageLine{float(x1), float(y1), float(x2), float(y2), float(qMax(1.0, m_penWidth))});
    if (m_overlayPage == 0)
        m_doc.blocks.push_back(DocRule{x1, y1, x2, y2, m_penWidth});
}

void PageEngine::printText(const QString& text)
{
    if (!canDraw())
        return;
    const bool overlay = m_overlayPage > 0;
    // Comes before font and position are read, because opening a page resets x and y and lets the
    // listener change settings.
    Page& page = target();
    const quint16 fi = currentFontIndex();
    const QFontMetricsF& fm = m_fonts.metrics(fi);
    const double w = fm.horizontalAdvance(text);
    const double left = m_marginLeft;
    const double right = pageWidth() - m_marginRight;
    double x = m_x;
    if (m_textAlign == 1)
        x = (left + right - w) / 2;
    else if (m_textAlign == 2)
        x = right - w;
    // The position is the top of the line, but placed texts are kept by baseline, hence the
    // ascent.
    if (!text.isEmpty())
        page.texts.push_back(PageText{float(x), float(m_y + fm.ascent()), fi, text});
    // Only these alignments move x, so the next text carries on along the same line; y stays, and
    // nothing wraps.
    if (m_textAlign == 0 || m_textAlign == 4)
        m_x = x + w;
    if (!overlay && !text.trimmed().isEmpty())
        m_doc.blocks.push_back(DocText{text, m_textAlign, m_font});
}

void PageEngine::paragraph(const QString& text)
{
    if (!canDraw())
        return;
    ensurePage();
    const quint16 fi = currentFontIndex();
    // The reference survives page breaks that add fonts, since the table holds each entry by its
    // own pointer.
    const QFontMetricsF& fm = m_fonts.metrics(fi);
    const double left = m_marginLeft;
    const double right = pageWidth() - m_marginRight;
    const QStringList lines = wrapText(text, m_fonts, fi, right - left);
    const double lh = fm.lineSpacing();
    for (const QString& line : lines) {
        // A line at the top margin is placed even if it is too tall, as a new page would only
        // leave a blank one behind. Overlays never break.
        if (m_overlayPage == 0 && m_y + lh > contentBottom() && m_y > m_marginTop)
            newPage();
        const double w = m_textAlign == 1 || m_textAlign == 2 ? m_fonts.width(fi, line) : 0;
        double x = left;
        if (m_textAlign == 1)
            x = (left + right - w) / 2;
        else if (m_textAlign == 2)
            x = right - w;
        // The page is fetched anew for each line because the break above may have changed it.
        if (!line.isEmpty())
            target().texts.push_back(PageText{float(x), float(m_y + fm.ascent()), fi, line});
        m_y += lh;
    }
    m_x = left;
    // The text is recorded unwrapped, so the exports can break it to their own width.
    if (m_overlayPage == 0)
        m_doc.blocks.push_back(DocParagraph{text, m_textAlign, m_font});
}

// ---- Pages ---------------------------------------------------------------------------------

int PageEngine::currentPage() const
{
    if (m_overlayPage > 0)
        return m_overlayPage;
    return int(m_pages.size());
}

void PageEngine::setPreviewPage(int page)
{
    if (page >= 1 && page <= pageCount())
        m_previewPage = page;
}

void PageEngine::startOverlay(int page)
{
    if (page >= 1 && page <= pageCount())
        m_overlayPage = page;
}

void PageEngine::endOverlay()
{
    // An unpacked copy taken before the overlay lacks what was just laid over the page.
    std::erase_if(m_unpacked, [this](const auto& entry) { return entry.first == m_overlayPage; });
    m_overlayPage = 0;
}

const Page& PageEngine::page(int number) const
{
    const size_t index = size_t(number - 1);
    // A number out of range throws here, 0 included, as it wraps to a huge index.
    const Page& kept = m_pages.at(index);
    // The open page, not yet packed, is returned directly.
    if (index >= m_packed.size() || m_packed[index].isEmpty())
        return kept;
    for (const auto& [n, unpacked] : m_unpacked)
        if (n == number)
            return *unpacked;
    auto page = std::make_unique<Page>();
    unpackPage(m_packed[index], *page);
    // Overlay items follow the packed ones of their kind, so they are drawn over them.
    page->fills.insert(page->fills.end(), kept.fills.begin(), kept.fills.end());
    page->lines.insert(page->lines.end(), kept.lines.begin(), kept.lines.end());
    page->texts.insert(page->texts.end(), kept.texts.begin(), kept.texts.end());
    constexpr size_t kUnpackedPages = 4;
    // The oldest copy goes first: with pages 1 to 4 held, asking for page 5 drops page 1. A
    // returned reference lasts only until its copy is dropped.
    if (m_unpacked.size() >= kUnpackedPages)
        m_unpacked.erase(m_unpacked.begin());
    m_unpacked.emplace_back(number, std::move(page));
    return *m_unpacked.back().second;
}

// ---- Preview and output --------------------------------------------------------------------

void PageEngine::setZoomMode(int mode)
{
    if (mode >= 0 && mode <= 5)
        m_zoomMode = mode;
}

void PageEngine::setZoomPercent(double p)
{
    if (p > 0)
        m_zoomPercent = p;
}

void PageEngine::userChangedZoom(int mode, double percent)
{
    setZoomMode(mode);
    setZoomPercent(percent);
    // Only this path tells the listener; the plain setters stay silent, so a listener may call
    // them without being called back.
    if (m_events)
        m_events->zoomChanged();
}

bool PageEngine::printDoc() { return printPages(1, pageCount()); }

bool PageEngine::printPages(int from, int to)
{
    // A queue that went away since it was chosen is unavailable, not a job sent nowhere.
    if (!hasPrinter() || (m_printers && !m_printers->devices().contains(m_device))) {
        m_error = engine_err::NoDevice;
        return false;
    }
    // The range is cut to the pages there are: 0 to 99 of a five-page document prints 1 to 5.
    from = qMax(1, from);
    to = qMin(pageCount(), to);
    // An empty range or a missing output fails without touching the error.
    if (from > to || !m_output)
        return false;
    m_error = engine_err::None;
    const bool ok = m_output->print(*this, from, to);
    if (!ok)
        m_error = engine_err::StartFailed;
    return ok;
}

} // namespace rs
