/*
 * Builds the three pages of the preferences form in code and connects the controls to the command
 * methods. The pages come first, because the connections need their widgets, and loadValues comes
 * last, because it fills those widgets and its tab switch relies on a connected handler. While
 * m_loading is true, handlers that would move the focus or take a new paper size do nothing. Help
 * texts set by setTag are kept in a "tag" property, from which the status line and the button tips
 * are later filled.
 */
#include "settings/ui/frmPrefs.h"

#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/ReportStyles.h"
#include "common/Services.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/StyleTile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rs {

namespace {

// Makes a label whose mnemonic moves the focus to the buddy: the ampersand in "&order" lets Alt+O
// reach the sort box. Without an ampersand in the text there is no such key.
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmPrefs::frmPrefs(ProcessState& state, const Services& services, Host host, int tab, QWidget* parent)
    : QDialog(parent), m_state(state), m_services(services), m_host(std::move(host))
{
    setObjectName(QStringLiteral("frmPrefs"));
    setWindowTitle(QStringLiteral("Program Preferences (defaults)"));
    // The context help button brings up the What's This texts that setTag and the page builders
    // give to the controls.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowContextHelpButtonHint);

    vsTab = new QTabWidget(this);
    vsTab->setObjectName(QStringLiteral("vsTab"));
    // The pages start without a parent; addTab below hands them to the tab widget, which then owns
    // them and the controls on them.
    auto* startup = new QWidget;
    auto* files = new QWidget;
    auto* reports = new QWidget;
    buildStartupTab(startup);
    buildFilesTab(files);
    buildReportsTab(reports);
    // The order of the tabs is the meaning of the tab number given to the constructor, and the
    // currentChanged handler and loadValues count on it.
    vsTab->addTab(startup, QStringLiteral("Startup"));
    vsTab->addTab(files, QStringLiteral("Files && Printer Defaults"));
    vsTab->addTab(reports, QStringLiteral("Reports"));

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdReset = new QPushButton(QStringLiteral("Rese&t"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    setTag(cmdSave, QStringLiteral("Save your current entries as the program defaults"));
    setTag(cmdReset, QStringLiteral("Reset defaults to the original program settings"));
    setTag(cmdCancel, QStringLiteral("Discard all changes and close this window"));
    // In a dialog a push button is auto-default, so Return would press it while it has the focus.
    // With this off, Return reaches keyPressEvent and moves on to the next control.
    for (QPushButton* b : {cmdSave, cmdReset, cmdCancel})
        b->setAutoDefault(false);
    // Filled by the focusChanged handler below with the tag of the control that has the focus.
    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFrameShape(QFrame::Panel);
    pnlStatus->setFrameShadow(QFrame::Sunken);
    pnlStatus->setMinimumHeight(22);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsTab);
    layout->addLayout(buttons);
    layout->addWidget(pnlStatus);

    // The lambdas drop the signal's checked argument, as the command methods take none or an index
    // of their own.
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdPrtrDefs[0], &QPushButton::clicked, this, [this] { cmdPrtrDefs_Click(0); });
    connect(cmdPrtrDefs[1], &QPushButton::clicked, this, [this] { cmdPrtrDefs_Click(1); });
    // activated fires for a choice by the user and not for setCurrentIndex, so filling the box in
    // code does not run cboSrch_Click.
    connect(cboSrch[0], &QComboBox::activated, this, [this] { cboSrch_Click(0); });
    for (int i = 0; i < 3; ++i)
        connect(optStyle[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { optStyle_Click(i); });
    // Shows the effect on this form's buttons at once; the main window's setting changes only when
    // Save or a confirmed Reset passes it on.
    connect(chkTips, &QCheckBox::clicked, this, [this] { applyButtonTips(chkTips->isChecked()); });
    // Puts the focus on the first control of the page just opened, or on the chosen style on the
    // Reports page. That is why m_style must be set before loadValues switches the tab.
    connect(vsTab, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_loading)
            return;
        pnlStatus->clear();
        QWidget* first[] = {chkTips, drvList, optStyle[static_cast<size_t>(m_style)]};
        if (index >= 0 && index < 3)
            first[index]->setFocus();
    });
    // Takes the user's pick into m_paperSize, which is what choice() reads, so a change made to
    // the box in code must set m_paperSize as well.
    connect(cboPgSize, &QComboBox::activated, this, [this] {
        if (m_loading || !cboPgSize->isEnabled())
            return;
        if (cboPgSize->count() == 0) {
            m_services.prompt->beep();
            return;
        }
        if (cboPgSize->currentIndex() < 0)
            cboPgSize->setCurrentIndex(0);
        // The item data is the paper code that PopPaperSizes stored with the name; the position in
        // the list has no meaning, since unsupported sizes are left out.
        m_paperSize = cboPgSize->currentData().toInt();
    });
    // editingFinished comes on Return or when the box loses the focus, so half-typed text does not
    // become the working folder.
    connect(dirList, &QLineEdit::editingFinished, this, [this] { setFolder(dirList->text()); });
    // Double quotes turn into single ones while typing: 12" film becomes 12' film. textEdited is
    // not emitted by setText, so the change made here does not call the handler again.
    connect(txtName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.contains(QLatin1Char('"'))) {
            // setText moves the cursor to the end. One character replaces one, so the old position
            // is still right.
            const int pos = txtName->cursorPosition();
            txtName->setText(QString(text).replace(QLatin1Char('"'), QLatin1Char('\'')));
            txtName->setCursorPosition(pos);
        }
    });
    // The signal covers the whole application: the new widget is null when the application loses
    // the focus, and it may belong to another window. Both cases leave the status line as it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now->window() != this)
            return;
        // A control without a tag gives empty text, which clears the line left by the one before.
        const QString tag = now->property("tag").toString();
        pnlStatus->setText(tag);
        if (now == txtTopMargin)
            m_marginAtFocus = txtTopMargin->text();
        // The size on entering the box is kept so that Escape in keyPressEvent can go back to it.
        if (now == cboPgSize)
            m_rememberedPaper = m_paperSize;
    });
    txtTopMargin->installEventFilter(this);
    txtName->installEventFilter(this);
    vsTab->setWhatsThis(QStringLiteral("The three pages of preferences: Startup, Files & Printer Defaults, Reports"));
    // The lambda reports true in either case, because helpRequested shows a message of its own
    // when there is no help.
    InstallHelpKey(*this, helpTopic,
                   [this](int) {
                       helpRequested();
                       return true;
                   },
                   {});

    // Has to stay last: it writes to widgets of all three pages and ends by switching the tab,
    // which the handler connected above answers by setting the focus.
    loadValues(tab);
}

// Gives one text three uses. The "tag" property is read back by the focusChanged handler for the
// status line and by applyButtonTips for the tool tips, so a new button needs this call before
// either can show its text.
void frmPrefs::setTag(QWidget* w, const QString& tag)
{
    w->setProperty("tag", tag);
    w->setWhatsThis(tag);
    w->setStatusTip(tag);
}

// Creates the controls of the first page with their fixed texts. The sort and search field boxes
// stay empty here; loadValues fills them from the settings file.
void frmPrefs::buildStartupTab(QWidget* page)
{
    chkTips = new QCheckBox(QStringLiteral("Show ToolTi&ps ('flyover' quick help boxes)"), page);
    chkTips->setObjectName(QStringLiteral("chkTips"));
    setTag(chkTips,
           QStringLiteral("Display a Help box when mouse is positioned over a command button or other control"));
    chkAutoLoad = new QCheckBox(QStringLiteral("Automatically load last used data file at startup"), page);
    chkAutoLoad->setObjectName(QStringLiteral("chkAutoLoad"));
    setTag(chkAutoLoad, QStringLiteral("Automatically open the last used data file at program startup"));

    // Radio buttons with the same parent exclude each other, so the group box as parent makes
    // these four one group.
    auto* zoomBox = new QGroupBox(QStringLiteral("Initial Print Preview &Zoom level:"), page);
    auto* zoomLayout = new QVBoxLayout(zoomBox);
    // The order must match kZoomCodes in the commands file, which gives the stored code for each
    // position: "Whole page" is entry 0 and is stored as 3.
    const QString zoomNames[4] = {QStringLiteral("Whole page"), QStringLiteral("Page width"),
                                  QStringLiteral("Two pages"), QStringLiteral("Thumbnails")};
    for (size_t i = 0; i < 4; ++i) {
        optZoom[i] = new QRadioButton(zoomNames[i], zoomBox);
        optZoom[i]->setObjectName(QStringLiteral("optZoom_%1").arg(i));
        setTag(optZoom[i], QStringLiteral("Select intial 'zoom' setting when Print Preview screen is displayed"));
        zoomLayout->addWidget(optZoom[i]);
    }

    cboSort = new QComboBox(page);
    cboSort->setObjectName(QStringLiteral("cboSort"));
    setTag(cboSort, QStringLiteral("Select the default 'Browse Records' sort field from the drop-down list"));
    // Index 0 is the field to search and index 1 the condition; cboSrch_Click acts on index 0
    // alone.
    for (size_t i = 0; i < 2; ++i) {
        cboSrch[i] = new QComboBox(page);
        cboSrch[i]->setObjectName(QStringLiteral("cboSrch_%1").arg(i));
    }
    setTag(cboSrch[0], QStringLiteral("Select the default data field to be searched from the drop-down list"));
    setTag(cboSrch[1], QStringLiteral("Select the default search criteria to be used from the drop-down list"));
    // The preference holds the text itself and not its position, and "Equals" is looked up by name
    // for type fields. Rewording an entry would leave stored preferences without a match, while
    // changing the order would not.
    cboSrch[1]->addItems({QStringLiteral("Contains"), QStringLiteral("Equals"), QStringLiteral("Equal/greater than"),
                          QStringLiteral("Equal/less than"), QStringLiteral("Greater than"),
                          QStringLiteral("Less than"), QStringLiteral("Starts with")});

    auto* form = new QFormLayout;
    form->addRow(buddyLabel(QStringLiteral("Default record sort &order:"), cboSort, page), cboSort);
    form->addRow(buddyLabel(QStringLiteral("Default search &field:"), cboSrch[0], page), cboSrch[0]);
    form->addRow(buddyLabel(QStringLiteral("Default search &condition:"), cboSrch[1], page), cboSrch[1]);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chkTips);
    layout->addWidget(chkAutoLoad);
    layout->addWidget(zoomBox);
    layout->addLayout(form);
    layout->addStretch();
}

// Creates the controls of the second page. The drive, folder, printer, font and paper contents
// come later from loadFolder, loadPrinter and fillPaperAndMargin.
void frmPrefs::buildFilesTab(QWidget* page)
{
    lblCurrPath = new QLabel(page);
    lblCurrPath->setObjectName(QStringLiteral("lblCurrPath"));
    drvList = new QComboBox(page);
    drvList->setObjectName(QStringLiteral("drvList"));
    dirList = new QLineEdit(page);
    dirList->setObjectName(QStringLiteral("dirList"));
    lblPrtrName = new QLabel(page);
    lblPrtrName->setObjectName(QStringLiteral("lblPrtrName"));
    lblFontName = new QLabel(page);
    lblFontName->setObjectName(QStringLiteral("lblFontName"));
    // These two buttons also carry state: showNoPrinter disables both, and fillPaperAndMargin
    // takes an enabled font button to mean that a printer can be used.
    cmdPrtrDefs[0] = new QPushButton(QStringLiteral("Select &Printer..."), page);
    cmdPrtrDefs[0]->setObjectName(QStringLiteral("cmdPrtrDefs_0"));
    setTag(cmdPrtrDefs[0], QStringLiteral("Select a default printer for your reports"));
    cmdPrtrDefs[1] = new QPushButton(QStringLiteral("Select &Font..."), page);
    cmdPrtrDefs[1]->setObjectName(QStringLiteral("cmdPrtrDefs_1"));
    setTag(cmdPrtrDefs[1], QStringLiteral("Select a default printer font for your reports"));
    cboPgSize = new QComboBox(page);
    cboPgSize->setObjectName(QStringLiteral("cboPgSize"));
    setTag(cboPgSize, QStringLiteral("Select the default paper size to use with this printer"));
    txtTopMargin = new QLineEdit(page);
    txtTopMargin->setObjectName(QStringLiteral("txtTopMargin"));
    setTag(txtTopMargin,
           QStringLiteral("Change to allow space for pre-printed logo on first page of the printed reports"));
    // The casts give the list a single element type, without which the loop would not compile.
    // These two get a What's This text but no tag, so the status line is empty while they have the
    // focus.
    for (QWidget* w : {static_cast<QWidget*>(drvList), static_cast<QWidget*>(dirList)})
        w->setWhatsThis(QStringLiteral("Default path for saved data files:"));

    auto* pathBox = new QGroupBox(QStringLiteral("Default path for saved data files:"), page);
    auto* pathForm = new QFormLayout(pathBox);
    // A row with one widget spans the label and the field columns. The layout also moves the label
    // from the page to the group box.
    pathForm->addRow(lblCurrPath);
    pathForm->addRow(buddyLabel(QStringLiteral("Dri&ve:"), drvList, pathBox), drvList);
    pathForm->addRow(buddyLabel(QStringLiteral("Folde&r:"), dirList, pathBox), dirList);
    pathForm->addRow(
        new QLabel(QStringLiteral("NOTE:  This path will be used to store ALL new data files created  "), pathBox));

    auto* printerForm = new QFormLayout;
    auto* prtrRow = new QHBoxLayout;
    // The stretch of 1 gives spare width to the printer name, so the button keeps its own width
    // beside it.
    prtrRow->addWidget(lblPrtrName, 1);
    prtrRow->addWidget(cmdPrtrDefs[0]);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(lblFontName, 1);
    fontRow->addWidget(cmdPrtrDefs[1]);
    printerForm->addRow(new QLabel(QStringLiteral("Printer to be used for printed reports:"), page), prtrRow);
    printerForm->addRow(new QLabel(QStringLiteral("Font to be used for printed reports:"), page), fontRow);
    printerForm->addRow(buddyLabel(QStringLiteral("Default paper size:"), cboPgSize, page), cboPgSize);
    printerForm->addRow(buddyLabel(QStringLiteral("Top margin on first page:"), txtTopMargin, page), txtTopMargin);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pathBox);
    layout->addLayout(printerForm);
    layout->addStretch();
}

// Creates the style pictures, the name box and the footer tick of the third page. Position i
// stands for report style i throughout: picture, radio button, description and the stored number.
void frmPrefs::buildReportsTab(QWidget* page)
{
    const QString captions[3] = {QStringLiteral("C&olumnar (no grid)"), QStringLiteral("Print with &Plain Grid"),
                                 QStringLiteral("Print with &Fancy Grid")};
    // The same descriptions and pictures as the preview window's style dialog.
    const QString tags[3] = {reportStyleInfo(0).description, reportStyleInfo(1).description,
                             reportStyleInfo(2).description};
    auto* styles = new QHBoxLayout;
    for (size_t i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        picStyle[i] = new QLabel(page);
        picStyle[i]->setObjectName(QStringLiteral("picStyle_%1").arg(i));
        // A fixed size keeps the row still when optStyle_Click puts a frame round the chosen
        // picture and takes it off the others.
        picStyle[i]->setFixedSize(96, 72);
        picStyle[i]->setAlignment(Qt::AlignCenter);
        picStyle[i]->setPixmap(reportStyleTile(static_cast<int>(i)));
        picStyle[i]->setWhatsThis(tags[i]);
        // A label has no clicked signal, so eventFilter watches for the mouse button's release and
        // chooses the style.
        picStyle[i]->installEventFilter(this);
        // The three buttons share the page as parent and so exclude each other, although each sits
        // in a column of its own.
        optStyle[i] = new QRadioButton(captions[i], page);
        optStyle[i]->setObjectName(QStringLiteral("optStyle_%1").arg(i));
        setTag(optStyle[i], tags[i]);
        column->addWidget(picStyle[i], 0, Qt::AlignHCenter);
        column->addWidget(optStyle[i]);
        styles->addLayout(column);
    }
    txtName = new QLineEdit(page);
    txtName->setObjectName(QStringLiteral("txtName"));
    // The limit also holds for setText, so a longer stored name is cut to 30 characters when it is
    // loaded.
    txtName->setMaxLength(30);
    setTag(txtName, QStringLiteral("Enter name (personal or company) as you want it to appear on printed reports"));
    chkFooter = new QCheckBox(QStringLiteral("&Include user's name on printed reports"), page);
    chkFooter->setObjectName(QStringLiteral("chkFooter"));
    setTag(chkFooter, QStringLiteral("Mark to print the User name on your Reelshelf reports"));

    auto* form = new QFormLayout;
    form->addRow(buddyLabel(QStringLiteral("User's &Name:"), txtName, page), txtName);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(styles);
    layout->addLayout(form);
    layout->addWidget(chkFooter);
    layout->addStretch();
}

} // namespace rs
