// The preview window's controls: the Setup and Output frames, the action buttons and the pages.
#include "reports/ui/PrntPrevu.h"

#include "common/Twips.h"
#include "reports/ui/PreviewWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace rs {

namespace {

// Draws four small overlapping-height pages numbered in printing order for two copies of a
// two-page report: 1212 when each copy comes out complete, 1122 when both copies of a page come
// together.
QPixmap copiesPicture(bool collated)
{
    QPixmap pix(44, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(Qt::black);
    const QString order = collated ? QStringLiteral("1212") : QStringLiteral("1122");
    for (int i = 0; i < 4; ++i) {
        // Pages start at x 2, 12, 22 and 32, and every second one sits 2 pixels lower; the last
        // reaches 41 by 22, inside the 44 by 24 picture.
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

// Paints the logo in code, so no image file is needed: a blue disc with a white hole in the
// middle, six more around it, and the letters beside it.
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
        // The holes lie 60 degrees apart on a circle of radius 14 around the disc's centre at 32,
        // 32. The first is at 46, 32 and the fourth at 18, 32. With their own radius of 4.5 they
        // reach 18.5 from the centre, well inside the disc's 24.
        const double a = i * 60.0 * 3.14159265 / 180.0;
        p.drawEllipse(QPointF(32 + 14 * std::cos(a), 32 + 14 * std::sin(a)), 4.5, 4.5);
    }
    // The shapes were drawn without an outline, so the pen was off; text is drawn with the pen and
    // needs it back.
    p.setPen(QColor(40, 70, 140));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRect(58, 20, 40, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RS"));
    return pix;
}

// Makes a push button owned by its parent and named so that it can be found by object name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box,
    // such as the top margin, would then press one of them.
    b->setAutoDefault(false);
    return b;
}

// Makes a sunken label that shows a current value. The text passed in is a placeholder until
// SetDefaults writes the real one through setLabel.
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

// Builds the printer, font and page settings from top to bottom. The panel must exist already, as
// it is the frame's parent; the caller adds the returned frame to the panel's layout.
QWidget* PrntPrevu::buildSetupFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Setup"), m_panel);
    frame->setObjectName(QStringLiteral("fraSetup"));
    auto* v = new QVBoxLayout(frame);
    v->setSpacing(3);
    // Adds a caption line to the layout at the point of the call, so the order of the calls is the
    // order on screen. It returns the label so that the caller can name it.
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
    // The buddy makes the label's Alt+M shortcut put the cursor in the margin box, as a line edit
    // has no caption of its own to carry one.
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
    // Starts disabled because nothing differs from the defaults yet; ChkPrtDefaults enables it
    // when something does.
    m_cmdDefaults->setEnabled(false);
    styleRow->addWidget(m_cmdStyle);
    styleRow->addWidget(m_cmdDefaults);
    v->addLayout(styleRow);
    // A label normally asks for at least the width of its text. An explicit small minimum replaces
    // that, so a long printer name is cut off at the panel's edge, and setLabel puts the whole
    // text in the tool tip.
    for (QLabel* l : {m_lblPrinter, m_lblFont, m_lblPaper})
        l->setMinimumWidth(10);
    return frame;
}

// Lays out the page range, two-sided, copies and collate controls in a grid of four columns.
// Controls that need the full width span all four.
QWidget* PrntPrevu::buildOutputFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Output"), m_panel);
    frame->setObjectName(QStringLiteral("fraOutput"));
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(3);
    // The two radio buttons share a parent, which makes them exclusive: checking one clears the
    // other without a button group.
    m_optPages[0] = new QRadioButton(QStringLiteral("&All pages"), frame);
    m_optPages[1] = new QRadioButton(QStringLiteral("Pag&es"), frame);
    for (int i = 0; i < 2; ++i) {
        m_optPages[size_t(i)]->setObjectName(QStringLiteral("optPages_%1").arg(i));
        m_txtPgs[size_t(i)] = new QLineEdit(QStringLiteral("1"), frame);
        m_txtPgs[size_t(i)]->setObjectName(QStringLiteral("txtPgs_%1").arg(i));
        m_txtPgs[size_t(i)]->setMaximumWidth(44);
        // The page numbers mean nothing while All pages is chosen, which is the starting choice
        // set below, so both boxes begin disabled.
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
    // The bar bounds the number of copies it can give to 1 through 100, and SetDefaults starts it
    // at 1.
    m_vsbCopies->setRange(1, 100);
    m_vsbCopies->setInvertedAppearance(true); // more copies, higher up
    m_vsbCopies->setInvertedControls(true);
    // A scroll bar's up arrow steps towards its minimum; this one counts up, as a spinner does.
    connect(m_vsbCopies, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Qt emits this signal after moving the slider position but before changing the value, so
        // value() is still the old number and the position set here wins. At 3, the Sub step had
        // moved the position to 2; this makes it 4, and the value follows. At 100 the range holds
        // it there. Other actions, such as page steps and dragging, pass through unchanged.
        if (action == QAbstractSlider::SliderSingleStepSub)
            m_vsbCopies->setSliderPosition(m_vsbCopies->value() + m_vsbCopies->singleStep());
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            m_vsbCopies->setSliderPosition(m_vsbCopies->value() - m_vsbCopies->singleStep());
    });
    // Cut to the height of the text box, the scroll bar looks and works like the arrows of a
    // spinner beside it.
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
    // Both pictures occupy the same grid cells, so one of the two has to be hidden at a time. The
    // uncollated one shows first, to match the unticked Collate box.
    m_picCollated->hide();
    grid->addWidget(m_chkColl, 5, 0, 1, 2);
    grid->addWidget(m_picUncollated, 5, 2, 1, 2);
    grid->addWidget(m_picCollated, 5, 2, 1, 2);
    return frame;
}

// Creates every control, and so must run once, before signals are connected or defaults are set.
// The caption depends on the report kind, so the request must already be in m_settings.
void PrntPrevu::buildWindow()
{
    setWindowTitle(reportKindInfo(m_settings.request.reportKind()).windowCaption);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // The panel comes first because both frames are built as its children.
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
    // The button shows only an icon, so screen readers get its purpose from this name.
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
    // The logo takes the height left over below the buttons, which keeps the controls together at
    // the top.
    v->addWidget(m_picLogo, 1);
    v->addStretch(0);

    m_preview = new PreviewWidget(m_engine, this);
    m_preview->setObjectName(QStringLiteral("vsPrinter"));
    // A child of the preview and in no layout, so it floats over the pages. It therefore needs the
    // explicit size given below, and placeStatusBar centres it.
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
    // Percent, the range to which setMeter clamps its values.
    m_statusMeter->setRange(0, 100);
    sv->addWidget(m_statusText);
    sv->addWidget(m_statusMeter);
    m_status->resize(360, 70);
    m_status->hide();
    // The panel is as wide as its longest caption needs in the font in use, never narrower
    // than its classic width.
    m_panel->setFixedWidth(std::max({twipsToPixels(2640, dpi), 190, m_panel->sizeHint().width()}));

    // This layout's own minimum also counts towards the window's minimum size, so it is asked for
    // only after both parts are in.
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(m_panel);
    // With the panel's width fixed, the preview takes up what a wider window adds.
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
    // Each pointer in the table is used here without a test, so this has to stay after the
    // creation of the controls, and a control added to the table must be created above. Unlike the
    // tool tips, these texts do not depend on showToolTips.
    for (const auto& [w, text] : hints)
        w->setWhatsThis(QString::fromLatin1(text));
}

} // namespace rs
