/*
 * Runs the print preview window: picks a printer, puts the preferences into the page engine,
 * composes the report and keeps labels, boxes and buttons in step with the result. Load must come
 * first after construction; it goes through selectPrinter, SetDefaults and composeNow, while
 * RecomposeRept later discards the document and composes it again with the settings then in force.
 * The engine and m_settings are shared with the composer, which reports back through the progress
 * and window interfaces this class implements. m_loading decides where that progress goes, and
 * m_inRecompose stops recompositions from nesting.
 */
#include "reports/ui/PrntPrevu.h"

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/HelpTopics.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Twips.h"
#include "common/ui/HelpViewer.h"
#include "reports/ReportMessages.h"
#include "reports/ui/PreviewWidget.h"
#include "reports/ui/PrinterOutput.h"
#include "settings/UserStore.h"
#include "settings/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QWhatsThis>

namespace rs {

namespace {

// The font chooser used when the context supplies none.
class QtFontChooser final : public FontChooser {
public:
    std::optional<QFont> choose(const QFont& initial, QWidget* parent) override
    {
        // getFont hands back the initial font on cancel, so the flag is what tells a cancelled
        // dialog from one confirmed without a change.
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("Font"));
        return ok ? std::optional<QFont>(f) : std::nullopt;
    }
};

} // namespace

// The composer keeps working on this window's engine and settings, so both are declared before it
// and are constructed first. Output, setup dialogs and font chooser given in the context are
// borrowed; for each one left null the window creates its own, and m_ctx points at that, so later
// code need not ask which it has.
PrntPrevu::PrntPrevu(PreviewContext ctx, const ReportRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint), m_ctx(std::move(ctx)),
      m_engine(m_ctx.services.printers),
      m_composer(m_engine, m_settings, *m_ctx.services.prompt, *m_ctx.services.clock, *this, *this)
{
    // The name must be set before giveHelpKey runs at the end of the constructor, which looks up
    // the help topic by it.
    setObjectName(QStringLiteral("PrntPrevu"));
    m_settings.request = request;
    if (m_settings.request.sortLabel.isEmpty())
        m_settings.request.sortLabel = sortLabelForKind(request.kind);
    m_settings.dataFilePath = m_ctx.dataFile;
    if (m_ctx.prefs) {
        m_settings.printUserName = m_ctx.prefs->printUserName;
        m_settings.userName = m_ctx.prefs->userName;
    }
    if (!m_ctx.output) {
        m_ownOutput = std::make_unique<PrinterOutput>();
        m_ctx.output = m_ownOutput.get();
    }
    if (!m_ctx.setupDialogs) {
        m_ownDialogs = std::make_unique<QtPageSetupDialogs>(*m_ctx.services.dialogs, this);
        m_ctx.setupDialogs = m_ownDialogs.get();
    }
    if (!m_ctx.fontChooser) {
        m_ownFonts = std::make_unique<QtFontChooser>();
        m_ctx.fontChooser = m_ownFonts.get();
    }
    m_engine.setOutput(m_ctx.output);
    m_engine.setSetupDialogs(m_ctx.setupDialogs);
    m_engine.setListener(this);
    // The controls exist only after buildWindow, so connecting them has to wait until here.
    buildWindow();
    connectControls();
    giveHelpKey(*this);
}

// The engine is a member and outlives this body, so the listener is cleared before the window it
// points to is torn down.
PrntPrevu::~PrntPrevu() { m_engine.setListener(nullptr); }

// ---- Load -------------------------------------------------------------------------------------

void PrntPrevu::placeWindow()
{
    // While this is set, resizeEvent returns early, so putting the window in place is not mistaken
    // for the user resizing it.
    m_sizing = true;
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Stands in when the window has no screen: 24480 by 15840 twips, which at 1440 to the inch is
    // 17 by 11 inches.
    QSize screenTwips(12240 * 2, 15840);
    if (const QScreen* s = screen())
        screenTwips = QSize(pixelsToTwips(s->size().width(), dpiX), pixelsToTwips(s->size().height(), dpiY));
    const PreviewPlacement place = m_ctx.rememberPlacement && m_ctx.store
                                       ? RestorePreviewPlacement(*m_ctx.store, screenTwips)
                                       : DefaultPreviewPlacement();
    setGeometry(twipsToPixels(place.rect.left(), dpiX), twipsToPixels(place.rect.top(), dpiY),
                twipsToPixels(place.rect.width(), dpiX), twipsToPixels(place.rect.height(), dpiY));
    // The normal geometry is set before maximizing, so the window has a size to go back to when it
    // is restored.
    if (place.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_sizing = false;
}

// Tries the preferred printer first, but only if the engine lists it. If there is no preference,
// or the engine did not take it, an empty name is set, and the display device follows if the
// engine's device is still empty. m_printerName ends as the device name, or "(none)" without a
// printer.
void PrntPrevu::selectPrinter(bool fromDefaults)
{
    QString wanted = m_ctx.prefs ? defaultPrinterDevice(m_ctx.prefs->printer) : QString();
    // Load selects twice, the second time through SetDefaults. If the first attempt ended without
    // a printer, the preferred one is not tried again.
    if (fromDefaults && m_printerName == QLatin1String("(none)"))
        wanted.clear();
    if (!wanted.isEmpty() && m_engine.device() != wanted && m_engine.devices().contains(wanted))
        m_engine.setDevice(wanted);
    if (wanted.isEmpty() || m_engine.device() != wanted) {
        m_engine.setDevice(QString());
        if (m_engine.device().isEmpty())
            m_engine.setDevice(PageEngine::displayDevice());
    }
    m_printerName = m_engine.hasPrinter() ? m_engine.device() : QStringLiteral("(none)");
}

bool PrntPrevu::Load()
{
    // From here to the end of composing, progress goes to the please-wait box and resizing does
    // not save the placement.
    m_loading = true;
    placeWindow();
    m_preview->hide();
    selectPrinter(false);
    if (m_ctx.holdIt) {
        m_ctx.holdIt->setMeter(0, QStringLiteral("0%"));
        m_ctx.holdIt->setMessage(crlf + crlf + reportKindInfo(m_settings.request.reportKind()).waitText);
    }
    m_txtCopies->setText(QStringLiteral("1"));
    m_vsbCopies->setValue(1);
    m_chkColl->setChecked(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Composing reads the font, margin, paper and style set here, so the defaults must be in place
    // before composeNow.
    SetDefaults();
    m_engine.setSeparators(u'|', QChar(0xA8));
    m_engine.setJobName(QStringLiteral("Reelshelf Report"));
    const bool ok = composeNow();
    QApplication::restoreOverrideCursor();
    m_loading = false;
    m_status->hide();
    // The please-wait box goes away before an error message can come up.
    if (m_ctx.closeHoldIt)
        m_ctx.closeHoldIt();
    if (!ok) {
        // A failed load can leave the engine without an error, as when reading the records threw;
        // NoDevice then serves as the code for the message.
        showPrinterError(m_engine.error() == engine_err::None ? engine_err::NoDevice : m_engine.error());
        hide();
        return false;
    }
    m_preview->show();
    m_preview->refresh();
    m_preview->setFocus();
    return true;
}

// Succeeds if the composer says so or if there is at least one page to show. With no pages, it
// still succeeds as long as the engine has no error, so an empty report is not treated as a
// printer failure. The count goes up before the attempt and so includes failed ones.
bool PrntPrevu::composeNow()
{
    ++m_compositions;
    try {
        if (m_composer.composeDocument(m_ctx.input) || m_engine.pageCount() > 0)
            return true;
    } catch (...) {
        m_ctx.services.prompt->message(
            reportmsg::exportFailed(QString(), QStringLiteral("The records could not be read.")));
        // Pages finished before the exception are kept and shown; with none, the composition has
        // failed. Catching everything here keeps exceptions from passing through Qt's event
        // handling.
        return m_engine.pageCount() > 0;
    }
    return m_engine.error() == engine_err::None;
}

void PrntPrevu::showPrinterError(int code) { m_ctx.services.prompt->message(reportmsg::printerUnavailable(code)); }

// ---- Defaults and labels ----------------------------------------------------------------------

void PrntPrevu::SetDefaults()
{
    // Puts engine, settings and controls back to the preferences, or to a default Prefs when the
    // context has none. It composes nothing itself; the caller does that afterwards.
    selectPrinter(true);
    const Prefs defaults;
    const Prefs& prefs = m_ctx.prefs ? *m_ctx.prefs : defaults;
    m_settings.font = ReportFont{prefs.fontName, prefs.fontSize, prefs.fontWeight};
    m_engine.setFontName(m_settings.font.name);
    m_engine.setFontSize(m_settings.font.size);
    m_engine.setFontBold(m_settings.font.bold());
    m_txtTopMargin->setText(QString::number(prefs.firstPageTopMargin));
    // The engine takes twips and the preference is in inches: 2 inches become 2880.
    m_engine.setMarginTop(prefs.firstPageTopMargin * 1440.0);
    m_settings.firstPageTopMargin = prefs.firstPageTopMargin;
    // A stored style outside 0 to 2 is pulled to the nearest end, so 5 becomes 2.
    m_settings.style = std::clamp(prefs.reportStyle, 0, 2);
    m_chkInclNotes->setEnabled(m_settings.request.reportKind() != ReportKind::Grid);
    m_engine.setZoomMode(prefs.zoom);
    m_engine.setOrientation(0);
    m_engine.setPaperSize(sanePaperSize(m_engine.hasPrinter() ? prefs.paperSize : 1));
    // If the engine reports an error after the preferred size, paper size 1 is set instead.
    if (m_engine.error() != engine_err::None)
        m_engine.setPaperSize(1);
    setLabel(m_lblFont, fontLabel(m_settings.font, FontLabel::Preview));
    setLabel(m_lblPrinter, printerLabel(m_engine));
    setLabel(m_lblPaper, paperLabel(m_engine));
    UpdtZoom();
    m_optPages[0]->setChecked(true);
    applyOutputOptions(probeOutput(m_engine, m_chk2SidedPrt->isChecked(), m_chkColl->isChecked(), false));
    m_txtCopies->setText(QStringLiteral("1"));
    m_vsbCopies->setValue(1);
    m_txtPgs[0]->setText(QStringLiteral("1"));
    m_txtPgs[1]->setText(QStringLiteral("1"));
    m_picCollated->hide();
    m_picUncollated->show();
    m_pending = false;
    m_cmdDefaults->setEnabled(false);
    {
        // Unticking the box would otherwise run its handler in the middle of the reset, so signals
        // are blocked and includeNotes is cleared by hand below.
        const QSignalBlocker block(m_chkInclNotes);
        m_chkInclNotes->setChecked(false);
    }
    m_settings.includeNotes = false;
    const bool printer = m_engine.hasPrinter();
    for (QPushButton* b : {m_cmdPrint, m_cmdPrinterSetup, m_cmdFontSetup, m_cmdPageSetup})
        b->setEnabled(printer);
}

void PrntPrevu::setLabel(QLabel* label, const QString& text)
{
    // Before the first layout a label may not have its final width, so the panel's width less 30
    // is the least room assumed: 160 pixels in a panel of 190.
    if (label->text() != text)
        label->setText(text);
    // A text wider than its label shows whole in the tool tip.
    const int room = std::max(label->width(), m_panel->width() - 30);
    label->setToolTip(label->fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

// Fits the copies, collate and two-sided controls to what probeOutput found. Collate is unticked
// each time, even if it stays available, and the signals of both check boxes are blocked, so the
// pictures have to be switched here by hand.
void PrntPrevu::applyOutputOptions(const OutputOptions& o)
{
    m_txtCopies->setEnabled(o.copiesEnabled);
    m_vsbCopies->setEnabled(o.copiesEnabled);
    QPalette pal = m_txtCopies->palette();
    pal.setColor(QPalette::Base, o.copiesEnabled ? QColor(Qt::white) : QColor(192, 192, 192));
    m_txtCopies->setPalette(pal);
    {
        const QSignalBlocker a(m_chkColl);
        m_chkColl->setEnabled(o.collateEnabled);
        m_chkColl->setChecked(false);
    }
    m_picCollated->hide();
    m_picUncollated->show();
    const QSignalBlocker b(m_chk2SidedPrt);
    m_chk2SidedPrt->setEnabled(o.twoSidedEnabled);
    m_chk2SidedPrt->setChecked(o.twoSidedChecked);
}

// Refreshes what the window says about the engine without composing. The page boxes go back to 1
// and 1 until setPageRange fills in a new range.
void PrntPrevu::UpdatePreview()
{
    setLabel(m_lblFont, fontLabel(m_settings.font, FontLabel::Preview));
    setLabel(m_lblPrinter, printerLabel(m_engine));
    setLabel(m_lblPaper, paperLabel(m_engine));
    applyOutputOptions(probeOutput(m_engine, m_chk2SidedPrt->isChecked(), m_chkColl->isChecked(), true));
    m_txtPgs[0]->setText(QStringLiteral("1"));
    m_txtPgs[1]->setText(QStringLiteral("1"));
    setToolTips();
    UpdtZoom();
}

void PrntPrevu::UpdtZoom()
{
    m_engine.setPreviewCaption(zoomCaption(m_engine.zoomMode(), m_engine.zoomPercent()));
    // The engine has its listener before buildWindow creates the preview, so the pointer may still
    // be null when a zoom event arrives.
    if (m_preview)
        m_preview->refresh();
}

void PrntPrevu::zoomChanged() { UpdtZoom(); }

PreviewSettings PrntPrevu::currentSettings() const
{
    PreviewSettings s;
    s.device = m_engine.device();
    s.orientation = m_engine.orientation();
    s.paperSize = m_engine.paperSize();
    s.font = m_settings.font;
    // The margin is compared as typed, so text in the box counts as a difference even before it
    // has been applied.
    s.topMargin = m_txtTopMargin->text();
    s.notesIncluded = m_chkInclNotes->isChecked();
    return s;
}

void PrntPrevu::ChkPrtDefaults()
{
    const Prefs defaults;
    // Reset Defaults can be pressed only while something differs from the preferences.
    m_cmdDefaults->setEnabled(differsFromDefaults(currentSettings(), m_ctx.prefs ? *m_ctx.prefs : defaults));
}

bool PrntPrevu::resetEnabled() const { return m_cmdDefaults->isEnabled(); }

void PrntPrevu::setToolTips()
{
    const bool on = m_ctx.showToolTips;
    const std::pair<QWidget*, const char*> tips[] = {
        {m_cmdPrint, " Print the current report using selected Output options "},
        {m_cmdRtf, " Export the current report to an RTF (rich text format) file "},
        {m_cmdHtml, " Export the current report to an HTML (web browser) file "},
        {m_cmdPdf, " Export the current report to a PDF (portable document) file "},
        {m_cmdClose, " Close and exit the Print Preview window "},
        {m_cmdGoto, " Jump to a specific page "},
        {m_cmdWhatsThis, " View What's This help (click, then click on a field or control for popup help) "},
        {m_cmdPrinterSetup, " Select a new printer or change this printer's settings "},
        {m_cmdFontSetup, " Select a new font for this report "},
        {m_cmdPageSetup, " Change the paper size or page settings for this report "},
        {m_cmdStyle, " Select a different report 'style' for the current report "},
        {m_cmdDefaults, " Update the report using your 'default' settings "},
        {m_txtTopMargin, " Space down for pre-printed logo on first page (normal margin = 1 in.) "},
    };
    for (const auto& [w, text] : tips)
        w->setToolTip(on ? QString::fromLatin1(text) : QString());
}

// ---- Recomposition ----------------------------------------------------------------------------

void PrntPrevu::RecomposeRept()
{
    // A call that arrives while a composition is running is dropped, not queued.
    if (m_inRecompose)
        return;
    m_inRecompose = true;
    // The old document is discarded before the labels are refreshed and new pages are made.
    m_engine.killDoc();
    m_preview->hide();
    m_statusText->setText(reportmsg::updating);
    m_statusMeter->setValue(0);
    placeStatusBar();
    m_status->show();
    m_status->repaint();
    UpdatePreview();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!composeNow())
        showPrinterError(m_engine.error());
    QApplication::restoreOverrideCursor();
    // Checked after composing, because the composer may have changed controls meanwhile, for
    // example through notesUnavailable.
    ChkPrtDefaults();
    m_status->hide();
    m_preview->show();
    m_preview->raise();
    m_preview->refresh();
    m_pending = false;
    // Moving the focus can run the lost-focus handler of a box, so it happens while m_inRecompose
    // is still set and a recomposition asked for there is dropped.
    m_preview->setFocus();
    m_inRecompose = false;
}

void PrntPrevu::setMeter(double value, const QString& caption)
{
    if (m_loading) {
        if (m_ctx.holdIt)
            m_ctx.holdIt->setMeter(value, caption);
        return;
    }
    if (m_status && m_status->isVisible()) {
        // Values are rounded and held within the bar's range: 99.6 shows as 100, and so does 120.
        m_statusMeter->setValue(int(std::lround(std::clamp(value, 0.0, 100.0))));
        m_statusMeter->setFormat(caption);
        m_status->repaint();
    }
}

// During loading the text goes to the please-wait box as it is, or nowhere if there is no box.
// Later it is trimmed, since line breaks that space out the box would push the text off centre in
// the status label.
void PrntPrevu::setMessage(const QString& message)
{
    if (m_loading && m_ctx.holdIt)
        m_ctx.holdIt->setMessage(message);
    else if (!m_loading && m_status->isVisible())
        m_statusText->setText(message.trimmed());
}

void PrntPrevu::setPageRange(const QString& from, const QString& to)
{
    m_txtPgs[0]->setText(from);
    m_txtPgs[1]->setText(to);
}

// Turns off printing and the setup buttons; the export buttons are left as they are.
void PrntPrevu::printerMissing()
{
    for (QPushButton* b : {m_cmdPrint, m_cmdPrinterSetup, m_cmdFontSetup, m_cmdPageSetup})
        b->setEnabled(false);
    setLabel(m_lblPrinter, QStringLiteral("(no printer found)"));
}

void PrntPrevu::notesUnavailable()
{
    {
        const QSignalBlocker block(m_chkInclNotes);
        m_chkInclNotes->setChecked(false);
    }
    // The box stays disabled after composing; SetDefaults enables it again unless the report is a
    // Grid.
    m_chkInclNotes->setEnabled(false);
    m_settings.includeNotes = false;
}

// ---- Window events ----------------------------------------------------------------------------

void PrntPrevu::placeStatusBar()
{
    // The status frame is a child of the preview, so its position is in the preview's coordinates:
    // a frame of 360 by 70 in an area of 800 by 600 goes to 220, 265.
    const QSize area = m_preview->size();
    m_status->move((area.width() - m_status->width()) / 2, (area.height() - m_status->height()) / 2);
}

void PrntPrevu::updateLogo()
{
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // At 96 dpi, 9200 twips are about 613 pixels; in a lower window the logo gives up its space to
    // the controls.
    m_picLogo->setVisible(height() >= twipsToPixels(9200, dpiY));
}

void PrntPrevu::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A minimized window's size says nothing about where the user wants it, so it neither moves
    // the controls nor reaches the store.
    if (isMinimized() || m_sizing)
        return;
    placeStatusBar();
    updateLogo();
    if (!m_loading && m_ctx.rememberPlacement && m_ctx.store) {
        const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
        const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
        const QRect g = geometry();
        // Saved in twips, as placeWindow reads it, so the placement keeps its physical size when
        // the dpi changes.
        SavePreviewPlacement(*m_ctx.store, QRect(pixelsToTwips(g.left(), dpiX), pixelsToTwips(g.top(), dpiY),
                                                 pixelsToTwips(g.width(), dpiX), pixelsToTwips(g.height(), dpiY)));
    }
}

void PrntPrevu::changeEvent(QEvent* event)
{
    // Tips are set again on each activation, so they follow m_ctx.showToolTips as it is at that
    // moment.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setToolTips();
    QDialog::changeEvent(event);
}

// The topic is looked up now from the object name, so the window must already have one. The title
// is read only when the message is needed, through a reference, so the window must live as long as
// its help key.
void PrntPrevu::giveHelpKey(QWidget& window)
{
    // The report dialogs say what the preview says when the help pages are missing.
    InstallHelpKey(window, help::topicOf(window.objectName()), m_ctx.showHelp,
                   [this, &window] { m_ctx.services.prompt->message(reportmsg::helpMissing(window.windowTitle())); });
}

} // namespace rs
