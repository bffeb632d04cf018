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
#include "reports/ui/PrntStyle.h"
#include "settings/UserStore.h"
#include "settings/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace rs {

namespace {

class QtFontChooser final : public FontChooser {
public:
    std::optional<QFont> choose(const QFont& initial, QWidget* parent) override
    {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("Font"));
        return ok ? std::optional<QFont>(f) : std::nullopt;
    }
};

QPixmap copiesPicture(bool collated)
{
    QPixmap pix(44, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(Qt::black);
    const QString order = collated ? QStringLiteral("1212") : QStringLiteral("1122");
    for (int i = 0; i < 4; ++i) {
        const QRect r(2 + i * 10, 2 + (i % 2) * 2, 9, 18);
        p.fillRect(r, Qt::white);
        p.drawRect(r);
        QFont f = p.font();
        f.setPixelSize(9);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, order.mid(i, 1));
    }
    return pix;
}

QPixmap logoPicture()
{
    QPixmap pix(96, 64);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 70, 140));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(8, 8, 48, 48));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(28, 28, 8, 8));
    for (int i = 0; i < 6; ++i) {
        const double a = i * 60.0 * 3.14159265 / 180.0;
        p.drawEllipse(QPointF(32 + 14 * std::cos(a), 32 + 14 * std::sin(a)), 4.5, 4.5);
    }
    p.setPen(QColor(40, 70, 140));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRect(58, 20, 40, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RS"));
    return pix;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* valueLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

} // namespace

PrntPrevu::PrntPrevu(PreviewContext ctx, const ReportRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint), m_ctx(std::move(ctx)),
      m_engine(m_ctx.services.printers),
      m_composer(m_engine, m_settings, *m_ctx.services.prompt, *m_ctx.services.clock, *this, *this)
{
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
    buildWindow();
    connectControls();
    giveHelpKey(*this);
}

PrntPrevu::~PrntPrevu() { m_engine.setListener(nullptr); }

// ---- Layout ---------------------------------------------------------------------------------

QWidget* PrntPrevu::buildSetupFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Setup"), m_panel);
    frame->setObjectName(QStringLiteral("fraSetup"));
    auto* v = new QVBoxLayout(frame);
    v->setSpacing(3);
    auto heading = [&](const QString& text) {
        auto* l = new QLabel(text, frame);
        v->addWidget(l);
        return l;
    };
    heading(QStringLiteral("Current printer and port:"))->setObjectName(QStringLiteral("lblPrinterCaption"));
    m_lblPrinter = valueLabel(frame, "lblPrinter", QStringLiteral("(Printer and port)"));
    v->addWidget(m_lblPrinter);
    m_cmdPrinterSetup = button(frame, "cmdPrinterSetup", QStringLiteral("P&rinter setup..."));
    v->addWidget(m_cmdPrinterSetup);
    heading(QStringLiteral("Current font settings:"))->setObjectName(QStringLiteral("lblFontCaption"));
    m_lblFont = valueLabel(frame, "lblFont", QStringLiteral("(Font and weight)"));
    v->addWidget(m_lblFont);
    m_cmdFontSetup = button(frame, "cmdFontSetup", QStringLiteral("&Font setup..."));
    v->addWidget(m_cmdFontSetup);
    heading(QStringLiteral("Current page settings:"))->setObjectName(QStringLiteral("lblPaperCaption"));
    m_lblPaper = valueLabel(frame, "lblPaper", QStringLiteral("(Paper size and orientation)"));
    v->addWidget(m_lblPaper);
    m_cmdPageSetup = button(frame, "cmdPageSetup", QStringLiteral("Page &setup..."));
    v->addWidget(m_cmdPageSetup);
    auto* marginRow = new QHBoxLayout;
    auto* marginLabel = new QLabel(QStringLiteral("Top &margin: 1st page (inches):"), frame);
    marginLabel->setObjectName(QStringLiteral("lblTopMargin"));
    m_txtTopMargin = new QLineEdit(QStringLiteral("1"), frame);
    m_txtTopMargin->setObjectName(QStringLiteral("txtTopMargin"));
    m_txtTopMargin->setMaximumWidth(40);
    marginLabel->setBuddy(m_txtTopMargin);
    marginRow->addWidget(marginLabel, 1);
    marginRow->addWidget(m_txtTopMargin);
    v->addLayout(marginRow);
    m_chkInclNotes = new QCheckBox(QStringLiteral("&Include 'Notes' field in report"), frame);
    m_chkInclNotes->setObjectName(QStringLiteral("chkInclNotes"));
    v->addWidget(m_chkInclNotes);
    auto* styleRow = new QHBoxLayout;
    m_cmdStyle = button(frame, "cmdStyle", QStringLiteral("Change St&yle"));
    m_cmdDefaults = button(frame, "cmdDefaults", QStringLiteral("Reset &Defaults"));
    m_cmdDefaults->setEnabled(false);
    styleRow->addWidget(m_cmdStyle);
    styleRow->addWidget(m_cmdDefaults);
    v->addLayout(styleRow);
    for (QLabel* l : {m_lblPrinter, m_lblFont, m_lblPaper})
        l->setMinimumWidth(10);
    return frame;
}

QWidget* PrntPrevu::buildOutputFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Output"), m_panel);
    frame->setObjectName(QStringLiteral("fraOutput"));
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(3);
    m_optPages[0] = new QRadioButton(QStringLiteral("&All pages"), frame);
    m_optPages[1] = new QRadioButton(QStringLiteral("Pag&es"), frame);
    for (int i = 0; i < 2; ++i) {
        m_optPages[size_t(i)]->setObjectName(QStringLiteral("optPages_%1").arg(i));
        m_txtPgs[size_t(i)] = new QLineEdit(QStringLiteral("1"), frame);
        m_txtPgs[size_t(i)]->setObjectName(QStringLiteral("txtPgs_%1").arg(i));
        m_txtPgs[size_t(i)]->setMaximumWidth(44);
        m_txtPgs[size_t(i)]->setEnabled(false);
    }
    m_optPages[0]->setChecked(true);
    grid->addWidget(m_optPages[0], 0, 0, 1, 4);
    grid->addWidget(m_optPages[1], 1, 0, 1, 4);
    auto* from = new QLabel(QStringLiteral("from:"), frame);
    from->setObjectName(QStringLiteral("lblPgs_0"));
    from->setBuddy(m_txtPgs[0]);
    auto* to = new QLabel(QStringLiteral("to:"), frame);
    to->setObjectName(QStringLiteral("lblPgs_1"));
    to->setBuddy(m_txtPgs[1]);
    grid->addWidget(from, 2, 0);
    grid->addWidget(m_txtPgs[0], 2, 1);
    grid->addWidget(to, 2, 2);
    grid->addWidget(m_txtPgs[1], 2, 3);
    m_chk2SidedPrt = new QCheckBox(QStringLiteral("T&wo-sided printing"), frame);
    m_chk2SidedPrt->setObjectName(QStringLiteral("chk2SidedPrt"));
    grid->addWidget(m_chk2SidedPrt, 3, 0, 1, 4);
    auto* copiesLabel = new QLabel(QStringLiteral("&Number of copies:"), frame);
    copiesLabel->setObjectName(QStringLiteral("lblCopies"));
    m_txtCopies = new QLineEdit(QStringLiteral("1"), frame);
    m_txtCopies->setObjectName(QStringLiteral("txtCopies"));
    m_txtCopies->setMaximumWidth(36);
    copiesLabel->setBuddy(m_txtCopies);
    m_vsbCopies = new QScrollBar(Qt::Vertical, frame);
    m_vsbCopies->setObjectName(QStringLiteral("vsbCopies"));
    m_vsbCopies->setRange(1, 100);
    m_vsbCopies->setInvertedAppearance(true); // the up arrow counts up
    m_vsbCopies->setInvertedControls(true);
    m_vsbCopies->setFixedHeight(m_txtCopies->sizeHint().height());
    m_vsbCopies->setAccessibleName(QStringLiteral("Number of copies"));
    grid->addWidget(copiesLabel, 4, 0, 1, 2);
    grid->addWidget(m_txtCopies, 4, 2);
    grid->addWidget(m_vsbCopies, 4, 3, Qt::AlignLeft);
    m_chkColl = new QCheckBox(QStringLiteral("C&ollate"), frame);
    m_chkColl->setObjectName(QStringLiteral("chkColl"));
    m_picUncollated = new QLabel(frame);
    m_picUncollated->setObjectName(QStringLiteral("picUncollated"));
    m_picUncollated->setPixmap(copiesPicture(false));
    m_picCollated = new QLabel(frame);
    m_picCollated->setObjectName(QStringLiteral("picCollated"));
    m_picCollated->setPixmap(copiesPicture(true));
    m_picCollated->hide();
    grid->addWidget(m_chkColl, 5, 0, 1, 2);
    grid->addWidget(m_picUncollated, 5, 2, 1, 2);
    grid->addWidget(m_picCollated, 5, 2, 1, 2);
    return frame;
}

void PrntPrevu::buildWindow()
{
    setWindowTitle(reportKindInfo(m_settings.request.reportKind()).windowCaption);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("vsLayout"));
    auto* v = new QVBoxLayout(m_panel);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(buildSetupFrame());
    v->addWidget(buildOutputFrame());
    m_cmdPrint = button(m_panel, "cmdPrint", QStringLiteral("&Print (to printer)..."));
    m_cmdRtf = button(m_panel, "cmdExportRtf", QStringLiteral("Export to R&TF file..."));
    m_cmdHtml = button(m_panel, "cmdExportHtml", QStringLiteral("Export to &HTML file..."));
    m_cmdPdf = button(m_panel, "cmdExportPdf", QStringLiteral("Export to PD&F file..."));
    for (QPushButton* b : {m_cmdPrint, m_cmdRtf, m_cmdHtml, m_cmdPdf})
        v->addWidget(b);
    auto* row = new QHBoxLayout;
    m_cmdGoto = button(m_panel, "cmdGoto", QStringLiteral(" &Go to"));
    m_cmdWhatsThis = button(m_panel, "cmdWhatsThis", QString());
    m_cmdWhatsThis->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    m_cmdWhatsThis->setAccessibleName(
        QStringLiteral("View What's This help (click, then click on a field or control for popup help)"));
    m_cmdClose = button(m_panel, "cmdClose", QStringLiteral("&Close"));
    row->addWidget(m_cmdGoto);
    row->addWidget(m_cmdWhatsThis);
    row->addWidget(m_cmdClose);
    v->addLayout(row);
    m_picLogo = new QLabel(m_panel);
    m_picLogo->setObjectName(QStringLiteral("picLogo"));
    m_picLogo->setPixmap(logoPicture());
    m_picLogo->setAlignment(Qt::AlignCenter);
    v->addWidget(m_picLogo, 1);
    v->addStretch(0);

    m_preview = new PreviewWidget(m_engine, this);
    m_preview->setObjectName(QStringLiteral("vsPrinter"));
    m_status = new QFrame(m_preview);
    m_status->setObjectName(QStringLiteral("vseUpdtStat"));
    m_status->setFrameShape(QFrame::Box);
    m_status->setAutoFillBackground(true);
    auto* sv = new QVBoxLayout(m_status);
    m_statusText = new QLabel(m_status);
    m_statusText->setObjectName(QStringLiteral("lblUpdtStat"));
    m_statusText->setAlignment(Qt::AlignCenter);
    m_statusMeter = new QProgressBar(m_status);
    m_statusMeter->setObjectName(QStringLiteral("prgUpdtStat"));
    m_statusMeter->setRange(0, 100);
    sv->addWidget(m_statusText);
    sv->addWidget(m_statusMeter);
    m_status->resize(360, 70);
    m_status->hide();
    // The panel is as wide as its longest caption needs in the font in use, never narrower
    // than its classic width.
    m_panel->setFixedWidth(std::max({twipsToPixels(2640, dpi), 190, m_panel->sizeHint().width()}));

    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(m_panel);
    h->addWidget(m_preview, 1);
    // Never so small that the panel's controls overlap.
    setMinimumSize(QSize(twipsToPixels(7155, dpi), twipsToPixels(8600, logicalDpiY() > 0 ? logicalDpiY() : 96))
                       .expandedTo(h->minimumSize()));

    // What's This texts: the same hints the tool tips give.
    const std::pair<QWidget*, const char*> hints[] = {
        {m_cmdPrint, "Print the current report using selected Output options"},
        {m_cmdRtf, "Export the current report to an RTF (rich text format) file"},
        {m_cmdHtml, "Export the current report to an HTML (web browser) file"},
        {m_cmdPdf, "Export the current report to a PDF (portable document) file"},
        {m_cmdClose, "Close and exit the Print Preview window"},
        {m_cmdGoto, "Jump to a specific page"},
        {m_cmdPrinterSetup, "Select a new printer or change this printer's settings"},
        {m_cmdFontSetup, "Select a new font for this report"},
        {m_cmdPageSetup, "Change the paper size or page settings for this report"},
        {m_cmdStyle, "Select a different report 'style' for the current report"},
        {m_cmdDefaults, "Update the report using your 'default' settings"},
        {m_txtTopMargin, "Space down for pre-printed logo on first page (normal margin = 1 in.)"},
        {m_cmdWhatsThis, "View What's This help (click, then click on a field or control for popup help)"},
        {m_chkInclNotes, "Add each title's notes under it in the report"},
        {m_optPages[0], "Print every page of the report"},
        {m_optPages[1], "Print only the pages from the first number to the second"},
        {m_txtPgs[0], "The first page to print"},
        {m_txtPgs[1], "The last page to print"},
        {m_chk2SidedPrt, "Print on both sides of the paper, when the printer can"},
        {m_txtCopies, "How many copies of the report to print"},
        {m_vsbCopies, "Raise or lower the number of copies"},
        {m_chkColl, "Print each copy complete before the next one starts"},
        {m_preview, "The report's pages: page through them, zoom in and out"},
    };
    for (const auto& [w, text] : hints)
        w->setWhatsThis(QString::fromLatin1(text));
}

// ---- Load -------------------------------------------------------------------------------------

void PrntPrevu::placeWindow()
{
    m_sizing = true;
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    QSize screenTwips(12240 * 2, 15840);
    if (const QScreen* s = screen())
        screenTwips = QSize(pixelsToTwips(s->size().width(), dpiX), pixelsToTwips(s->size().height(), dpiY));
    const PreviewPlacement place = m_ctx.rememberPlacement && m_ctx.store
                                       ? RestorePreviewPlacement(*m_ctx.store, screenTwips)
                                       : DefaultPreviewPlacement();
    setGeometry(twipsToPixels(place.rect.left(), dpiX), twipsToPixels(place.rect.top(), dpiY),
                twipsToPixels(place.rect.width(), dpiX), twipsToPixels(place.rect.height(), dpiY));
    if (place.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_sizing = false;
}

void PrntPrevu::selectPrinter(bool fromDefaults)
{
    QString wanted = m_ctx.prefs ? defaultPrinterDevice(m_ctx.prefs->printer) : QString();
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
    SetDefaults();
    m_engine.setSeparators(u'|', QChar(0xA8));
    m_engine.setJobName(QStringLiteral("Reelshelf Report"));
    const bool ok = composeNow();
    QApplication::restoreOverrideCursor();
    m_loading = false;
    m_status->hide();
    if (m_ctx.closeHoldIt)
        m_ctx.closeHoldIt();
    if (!ok) {
        showPrinterError(m_engine.error() == engine_err::None ? engine_err::NoDevice : m_engine.error());
        hide();
        return false;
    }
    m_preview->show();
    m_preview->refresh();
    m_preview->setFocus();
    return true;
}

bool PrntPrevu::composeNow()
{
    ++m_compositions;
    try {
        if (m_composer.composeDocument(m_ctx.input) || m_engine.pageCount() > 0)
            return true;
    } catch (...) {
        m_ctx.services.prompt->message(
            reportmsg::exportFailed(QString(), QStringLiteral("The records could not be read.")));
        return m_engine.pageCount() > 0;
    }
    return m_engine.error() == engine_err::None;
}

void PrntPrevu::showPrinterError(int code) { m_ctx.services.prompt->message(reportmsg::printerUnavailable(code)); }

// ---- Defaults and labels ----------------------------------------------------------------------

void PrntPrevu::SetDefaults()
{
    selectPrinter(true);
    const Prefs defaults;
    const Prefs& prefs = m_ctx.prefs ? *m_ctx.prefs : defaults;
    m_settings.font = ReportFont{prefs.fontName, prefs.fontSize, prefs.fontWeight};
    m_engine.setFontName(m_settings.font.name);
    m_engine.setFontSize(m_settings.font.size);
    m_engine.setFontBold(m_settings.font.bold());
    m_txtTopMargin->setText(QString::number(prefs.firstPageTopMargin));
    m_engine.setMarginTop(prefs.firstPageTopMargin * 1440.0);
    m_settings.firstPageTopMargin = prefs.firstPageTopMargin;
    m_settings.style = std::clamp(prefs.reportStyle, 0, 2);
    m_chkInclNotes->setEnabled(m_settings.request.reportKind() != ReportKind::Grid);
    m_engine.setZoomMode(prefs.zoom);
    m_engine.setOrientation(0);
    m_engine.setPaperSize(sanePaperSize(m_engine.hasPrinter() ? prefs.paperSize : 1));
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
    if (label->text() != text)
        label->setText(text);
    // A text wider than its label shows whole in the tool tip.
    const int room = std::max(label->width(), m_panel->width() - 30);
    label->setToolTip(label->fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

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
    s.topMargin = m_txtTopMargin->text();
    s.notesIncluded = m_chkInclNotes->isChecked();
    return s;
}

void PrntPrevu::ChkPrtDefaults()
{
    const Prefs defaults;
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
    if (m_inRecompose)
        return;
    m_inRecompose = true;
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
    ChkPrtDefaults();
    m_status->hide();
    m_preview->show();
    m_preview->raise();
    m_preview->refresh();
    m_pending = false;
    m_preview->setFocus();
    m_inRecompose = false;
}

void PrntPrevu::firstPageReady()
{
    if (!m_loading || m_firstShown || m_compositions != 1)
        return;
    // The first page shows at once; the status bar's meter follows the rest of the composition.
    m_firstShown = true;
    if (m_ctx.closeHoldIt)
        m_ctx.closeHoldIt();
    show();
    m_preview->show();
    m_preview->refresh();
    m_statusText->setText(reportKindInfo(m_settings.request.reportKind()).waitText);
    m_statusMeter->setValue(0);
    placeStatusBar();
    m_status->show();
    m_status->raise();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PrntPrevu::setMeter(double value, const QString& caption)
{
    if (m_loading && !m_firstShown) {
        if (m_ctx.holdIt)
            m_ctx.holdIt->setMeter(value, caption);
        return;
    }
    if (m_status && m_status->isVisible()) {
        m_statusMeter->setValue(int(std::lround(std::clamp(value, 0.0, 100.0))));
        m_statusMeter->setFormat(caption);
        m_status->repaint();
    }
}

void PrntPrevu::setMessage(const QString& message)
{
    if (m_loading && !m_firstShown && m_ctx.holdIt)
        m_ctx.holdIt->setMessage(message);
    else if (m_firstShown && m_status->isVisible())
        m_statusText->setText(message.trimmed());
}

void PrntPrevu::setPageRange(const QString& from, const QString& to)
{
    m_txtPgs[0]->setText(from);
    m_txtPgs[1]->setText(to);
}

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
    m_chkInclNotes->setEnabled(false);
    m_settings.includeNotes = false;
}

// ---- Setup buttons ----------------------------------------------------------------------------

void PrntPrevu::cmdPrinterSetup_Click()
{
    const QString device = m_engine.device();
    const int orientation = m_engine.orientation();
    const int paper = m_engine.paperSize();
    if (!m_engine.printerDialog())
        return;
    if (device != m_engine.device() || orientation != m_engine.orientation() || paper != m_engine.paperSize()) {
        m_printerName = m_engine.hasPrinter() ? m_engine.device() : QStringLiteral("(none)");
        RecomposeRept();
    }
}

void PrntPrevu::cmdPageSetup_Click()
{
    const double margins[] = {m_engine.marginLeft(), m_engine.marginRight(), m_engine.marginTop(),
                              m_engine.marginBottom()};
    const QString device = m_engine.device();
    const int orientation = m_engine.orientation();
    const int paper = m_engine.paperSize();
    if (!m_engine.pageSetupDialog())
        return;
    const double after[] = {m_engine.marginLeft(), m_engine.marginRight(), m_engine.marginTop(),
                            m_engine.marginBottom()};
    if (!std::equal(std::begin(margins), std::end(margins), std::begin(after)) || device != m_engine.device()
        || orientation != m_engine.orientation() || paper != m_engine.paperSize())
        RecomposeRept();
}

bool PrntPrevu::FontSelect()
{
    const ReportFont kept = m_settings.font;
    QFont initial(kept.name);
    initial.setPointSizeF(kept.size);
    initial.setBold(kept.bold());
    initial.setItalic(false);
    const std::optional<QFont> chosen = m_ctx.fontChooser->choose(initial, this);
    if (!chosen)
        return false;
    // Point sizes stay point sizes: no round trip through screen pixels.
    const ReportFont font =
        fontFromChoice(chosen->family(), chosen->pointSizeF() > 0 ? chosen->pointSizeF() : kept.size, chosen->weight());
    if (font == kept)
        return false;
    m_engine.setFontName(font.name);
    if (m_engine.error() != engine_err::None && m_engine.error() != engine_err::StartFailed) {
        m_ctx.services.prompt->beep();
        m_ctx.services.prompt->message(reportmsg::fontNotSupported());
        return false;
    }
    m_engine.setFontSize(font.size);
    m_engine.setFontBold(font.bold());
    m_settings.font = font;
    m_pending = true;
    m_fontChanged = true;
    return true;
}

void PrntPrevu::cmdFontSetup_Click()
{
    if (FontSelect())
        RecomposeRept();
}

void PrntPrevu::cmdStyle_Click()
{
    PrntStyle dialog(m_settings.style, this);
    giveHelpKey(dialog);
    m_ctx.services.dialogs->run(dialog);
    const int chosen = dialog.chosenStyle();
    if (chosen != m_settings.style) {
        m_settings.style = chosen;
        RecomposeRept();
    }
}

void PrntPrevu::cmdDefaults_Click()
{
    m_engine.killDoc();
    SetDefaults();
    RecomposeRept();
}

void PrntPrevu::chkInclNotes_Click()
{
    m_settings.includeNotes = m_chkInclNotes->isChecked();
    RecomposeRept();
}

void PrntPrevu::txtTopMargin_LostFocus()
{
    if (m_loading)
        return;
    const QString text = normalizedMargin(m_txtTopMargin->text());
    m_txtTopMargin->setText(text);
    if (text != m_remembered) {
        m_remembered = text;
        m_settings.firstPageTopMargin = marginInches(text);
        m_pending = true;
        RecomposeRept();
    }
}

// ---- Window events ----------------------------------------------------------------------------

void PrntPrevu::placeStatusBar()
{
    const QSize area = m_preview->size();
    m_status->move((area.width() - m_status->width()) / 2, (area.height() - m_status->height()) / 2);
}

void PrntPrevu::updateLogo()
{
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    m_picLogo->setVisible(height() >= twipsToPixels(9200, dpiY));
}

void PrntPrevu::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isMinimized() || m_sizing)
        return;
    placeStatusBar();
    updateLogo();
    if (!m_loading && m_ctx.rememberPlacement && m_ctx.store) {
        const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
        const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
        const QRect g = geometry();
        SavePreviewPlacement(*m_ctx.store, QRect(pixelsToTwips(g.left(), dpiX), pixelsToTwips(g.top(), dpiY),
                                                 pixelsToTwips(g.width(), dpiX), pixelsToTwips(g.height(), dpiY)));
    }
}

void PrntPrevu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setToolTips();
    QDialog::changeEvent(event);
}

void PrntPrevu::giveHelpKey(QWidget& window)
{
    // The report dialogs say what the preview says when the help pages are missing.
    InstallHelpKey(window, help::topicOf(window.objectName()), m_ctx.showHelp,
                   [this, &window] { m_ctx.services.prompt->message(reportmsg::helpMissing(window.windowTitle())); });
}

} // namespace rs
