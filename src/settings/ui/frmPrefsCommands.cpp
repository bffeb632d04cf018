// frmPrefs: filling the dialog, and its commands.
#include "settings/ui/frmPrefs.h"

#include "common/Dialogs.h"
#include "common/Printers.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Services.h"
#include "common/VbConvert.h"
#include "settings/CodedEntry.h"
#include "settings/IniFile.h"
#include "settings/PaperSizeNames.h"
#include "settings/SettingsMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rs {

namespace {

// Stored zoom code for each radio button by position. loadValues searches it and choice() reads it
// directly: code 4 ticks button 1, and button 1 is saved as 4.
const int kZoomCodes[4] = {3, 4, 2, 1};
// Text for the label only. Code that needs to know whether there is a printer looks at the label's
// "NOPRINTER" tag, m_device or the button state.
const QString kNoPrinter = QStringLiteral("(Windows reports no printer is attached to this system)");
const QString kNoFonts = QStringLiteral("(no printer fonts available)");
// Error numbers of the drive and the folder that could not be used.
const int kDeviceUnavailable = 68;
const int kPathNotFound = 76;

// Fills a box from a numbered list in the settings file. "nbr" gives the highest key to try, and
// keys 0 to n are read with empty ones left out: with nbr=3 the keys 0, 1, 2 and 3 are asked for,
// so a list may start at 0 or 1. A count of zero or below leaves the box empty.
void fillCoded(QComboBox* box, const QString& section, const QString& file)
{
    box->clear();
    const int n = static_cast<int>(Val(ReadIniKey(section, QStringLiteral("nbr"), file)));
    QStringList items;
    for (int i = 0; n > 0 && i <= n; ++i) {
        const QString line = ReadIniKey(section, QString::number(i), file);
        if (!line.isEmpty())
            items << splitCodedEntry(line).text;
    }
    // After sorting, the place in the box no longer matches the key number, so choices are found
    // and saved by their text.
    items.sort(Qt::CaseInsensitive);
    box->addItems(items);
}

// The match ignores case but needs the whole text. Text that is not in the list leaves the present
// choice, which is the first entry in a box just filled.
void selectText(QComboBox* box, const QString& text)
{
    const int i = box->findText(text, Qt::MatchFixedString);
    if (i >= 0)
        box->setCurrentIndex(i);
}

// Fields for which the search condition is held at "Equals". The comparison is exact, including
// case.
bool isTypeField(const QString& field)
{
    return field == QLatin1String("Category Type") || field == QLatin1String("Media Type");
}

} // namespace

// ---- Opening ---------------------------------------------------------------------------------

void frmPrefs::loadValues(int tab)
{
    // Keeps optStyle_Click from moving the focus and the tab handler from acting while the values
    // go in.
    m_loading = true;
    pnlStatus->clear();
    Prefs& p = m_state.prefs;

    // The main window's present tick comes before the stored preference, which is used only when
    // the host gives no such function.
    chkTips->setChecked(m_host.toolTipsOn ? m_host.toolTipsOn() : p.showToolTips);
    chkAutoLoad->setChecked(
        ToBool(ReadIniKey(QStringLiteral("Files"), QStringLiteral("autol"), m_state.settingsPath)).value_or(false));
    // Ticked first so that a zoom code not in the table leaves a valid choice; a match below
    // unticks it, since the buttons exclude each other.
    optZoom[0]->setChecked(true);
    for (size_t i = 0; i < 4; ++i)
        if (kZoomCodes[i] == p.zoom)
            optZoom[i]->setChecked(true);
    fillCoded(cboSort, QStringLiteral("Sorts"), m_state.settingsPath);
    fillCoded(cboSrch[0], QStringLiteral("Srch0"), m_state.settingsPath);
    // The boxes must be filled before this. An empty preference stands for the original default.
    selectText(cboSort, p.sortField.isEmpty() ? OriginalDefaults::field : p.sortField);
    selectText(cboSrch[0], p.searchField.isEmpty() ? OriginalDefaults::field : p.searchField);
    selectText(cboSrch[1], p.criterion.isEmpty() ? OriginalDefaults::criterion : p.criterion);
    // Selecting in code does not emit activated, so cboSrch_Click has not run and its rule for
    // type fields is applied here.
    cboSrch[1]->setEnabled(!isTypeField(cboSrch[0]->currentText()));
    if (!cboSrch[1]->isEnabled())
        selectText(cboSrch[1], QStringLiteral("Equals"));

    loadFolder();

    // An empty font name is replaced in the running preferences before m_fontAtOpening is taken,
    // so the font that Cancel goes back to has a name.
    if (TrimSpaces(p.fontName).isEmpty())
        setRunningFont(p, ReportFont{QStringLiteral("Times New Roman"), 12, QStringLiteral("Normal")});
    m_fontAtOpening = runningFont(p);
    txtTopMargin->setText(marginText(p.firstPageTopMargin));
    // Must follow the font, which showPrinter displays, and precede fillPaperAndMargin, which
    // needs the device, the paper code and the button state set here.
    loadPrinter();
    fillPaperAndMargin();

    // An unknown style is corrected in the running preferences too, not just on the form.
    if (p.reportStyle < 0 || p.reportStyle > 2)
        p.reportStyle = 0;
    optStyle_Click(p.reportStyle);
    txtName->setText(p.userName.trimmed());
    chkFooter->setChecked(p.printUserName);

    // Cleared before the tab is switched, so that opening on page 1 or 2 runs the currentChanged
    // handler and puts the focus on that page. An unknown tab number opens page 0.
    m_loading = false;
    vsTab->setCurrentIndex(tab >= 0 && tab < 3 ? tab : 0);
}

// Settles the working drive and folder, falling back to the program folder. The drive is compared
// as a prefix of the folder: "/h" goes with "/home/films", while "/m" does not and counts as a
// failed drive.
void frmPrefs::loadFolder()
{
    const Prefs& p = m_state.prefs;
    const QString programDrive = m_state.programFolder.left(2);
    QString drive = p.defaultDrive;
    QString folder = p.defaultDir;
    // A drive stored as "0" is treated like a blank one.
    if (drive.trimmed().isEmpty() || drive == QLatin1String("0"))
        drive = programDrive;
    if (folder.trimmed().isEmpty())
        folder = m_state.programFolder;
    // Without drive letters a drive is usable when the folder lies on it.
    const bool driveFailed = !folder.startsWith(drive);
    if (driveFailed) {
        drive = programDrive;
        folder = m_state.programFolder;
    }
    // Tested after the drive fallback, so after a failed drive this looks at the program folder.
    // Both flags are set only when that is not a directory either.
    const bool folderFailed = !QFileInfo(folder).isDir();
    if (folderFailed) {
        drive = programDrive;
        folder = m_state.programFolder;
    }
    // Both failures share one message; the error numbers are joined with a space, as "68 76".
    if (driveFailed || folderFailed) {
        m_services.prompt->beep();
        QStringList errors;
        if (driveFailed)
            errors << QString::number(kDeviceUnavailable);
        if (folderFailed)
            errors << QString::number(kPathNotFound);
        m_services.prompt->message(msg::defaultPathError(driveFailed, folderFailed, errors.join(QLatin1Char(' '))));
    }
    // The box offers just the drive in use, so it shows the drive and gives no other to pick.
    drvList->clear();
    drvList->addItem(drive);
    m_drive = drive.left(2);
    setFolder(folder);
}

// Keeps the working folder, the edit box and the label in step; loading, Reset and the edit box's
// own signal all come through here.
void frmPrefs::setFolder(const QString& folder)
{
    m_folder = folder;
    // Unchanged text is not set again, since setText would move the cursor to the end.
    if (dirList->text() != folder)
        dirList->setText(folder);
    lblCurrPath->setText(folder);
}

// Shows a printer given as "device,driver,port": "Office,ipp,usb1" reads "Office on usb1". It sets
// m_device but neither m_printer nor m_paperSize, which the callers must set themselves.
void frmPrefs::showPrinter(const QString& printer)
{
    const QStringList parts = printer.split(QLatin1Char(','));
    // value() gives empty text for a part that is not there, so a string with fewer commas is
    // accepted.
    m_device = parts.value(0);
    lblPrtrName->setText(m_device + QStringLiteral(" on ") + parts.value(2));
    // Clears the "NOPRINTER" mark that selectFont tests.
    lblPrtrName->setProperty("tag", QString());
    lblFontName->setText(fontLabel(runningFont(m_state.prefs), FontLabel::Preferences));
    cmdPrtrDefs[0]->setEnabled(true);
    cmdPrtrDefs[1]->setEnabled(true);
}

// Puts the form in its state without a printer. The device "Display" is the mark on which
// PopPaperSizes and cmdPrtrDefs_Click turn back, and ",," is a printer string with all three parts
// empty.
void frmPrefs::showNoPrinter(const QString& fontText)
{
    m_printer = QStringLiteral(",,");
    lblPrtrName->setText(kNoPrinter);
    lblPrtrName->setProperty("tag", QStringLiteral("NOPRINTER"));
    lblFontName->setText(fontText);
    m_device = QStringLiteral("Display");
    m_paperSize = 1;
    cmdPrtrDefs[0]->setEnabled(false);
    cmdPrtrDefs[1]->setEnabled(false);
}

// Takes the printer from the preferences if one is named there, else the system's default printer,
// else none.
void frmPrefs::loadPrinter()
{
    const Prefs& p = m_state.prefs;
    if (!namesNoPrinter(p.printer)) {
        m_printer = p.printer;
        showPrinter(m_printer);
        m_paperSize = usablePaperCode(p.paperSize);
        return;
    }
    const QString device = m_services.printers->defaultDevice();
    // describe is called only with a real name; without a default device the parts stay as
    // PrinterId sets them.
    const PrinterId id = device.isEmpty() ? PrinterId{} : m_services.printers->describe(device);
    const QString text = id.device + QLatin1Char(',') + id.driver + QLatin1Char(',') + id.port;
    if (device.isEmpty() || namesNoPrinter(text)) {
        showNoPrinter(kNoFonts);
        return;
    }
    m_printer = text;
    showPrinter(m_printer);
    m_paperSize = usablePaperCode(p.paperSize);
}

// Brings the paper list and the margin box into line with the printer state, so it must run after
// showPrinter or showNoPrinter has set the font button.
void frmPrefs::fillPaperAndMargin()
{
    const bool usable = cmdPrtrDefs[1]->isEnabled();
    if (usable) {
        cboPgSize->setEnabled(true);
        PopPaperSizes();
        // The margin comes from the running preferences and replaces what the box held; Reset
        // relies on this to show the reset value.
        txtTopMargin->setText(marginText(m_state.prefs.firstPageTopMargin));
    } else {
        cboPgSize->clear();
        cboPgSize->setEnabled(false);
        txtTopMargin->setText(marginText(1));
    }
    txtTopMargin->setEnabled(cboPgSize->isEnabled());
}

// Lists the paper sizes the current device supports and makes m_paperSize agree with the list. If
// code 9 is wanted and the list holds only 1 and 5, the first entry is selected and m_paperSize
// becomes its code. With an empty list nothing is selected and the code stays.
void frmPrefs::PopPaperSizes()
{
    if (m_device.trimmed().isEmpty() || m_device == QLatin1String("Display"))
        return;
    cboPgSize->clear();
    for (const PaperSizeName& paper : GetPaperSizes())
        if (m_services.printers->supportsPaperSize(m_device, paper.code))
            cboPgSize->addItem(paper.name, paper.code);
    m_paperSize = usablePaperCode(m_paperSize);
    const int at = cboPgSize->findData(m_paperSize);
    cboPgSize->setCurrentIndex(at >= 0 ? at : (cboPgSize->count() > 0 ? 0 : -1));
    if (at < 0 && cboPgSize->count() > 0)
        m_paperSize = cboPgSize->currentData().toInt();
}

// ---- Tool tips, keys, help -------------------------------------------------------------------

void frmPrefs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Asked again at each showing, because the main window's setting may differ from the one at
    // construction.
    applyButtonTips(m_host.toolTipsOn ? m_host.toolTipsOn() : m_state.prefs.showToolTips);
}

// Sets or removes the tool tips of five buttons from their tags; an empty text means no tip. The
// preference itself is not touched.
void frmPrefs::applyButtonTips(bool on)
{
    const auto tip = [on](QPushButton* b, bool after) {
        const QString tag = b->property("tag").toString();
        b->setToolTip(on ? QLatin1Char(' ') + tag + (after ? QStringLiteral(" ") : QString()) : QString());
    };
    tip(cmdPrtrDefs[0], false);
    tip(cmdPrtrDefs[1], false);
    tip(cmdSave, true);
    tip(cmdReset, true);
    tip(cmdCancel, true);
}

void frmPrefs::helpRequested()
{
    // The first test is needed because calling an empty std::function throws. A false result from
    // the viewer leads to the same message.
    if (!m_host.showHelp || !m_host.showHelp(helpTopic))
        m_services.prompt->message(msg::noHelpForProject(windowTitle()));
}

// Gets the keys that the focused control did not use. Return moves on like Tab, and Escape cancels
// the form except in the paper box.
void frmPrefs::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focus == chkTips) {
            applyButtonTips(chkTips->isChecked());
            // From the tool tip box, Return goes straight to the ticked zoom button and passes
            // over the autoload box.
            for (QRadioButton* o : optZoom)
                if (o->isChecked())
                    o->setFocus();
            return;
        }
        // Return is not passed to QDialog, which would look for a default button to press.
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape in the paper box takes back the choice made since the box got the focus, and the
        // form stays open.
        if (focus == cboPgSize) {
            const int at = cboPgSize->findData(m_rememberedPaper);
            if (at >= 0)
                cboPgSize->setCurrentIndex(at);
            // Restored even when the list does not hold the code, so the working value is again
            // the one from before.
            m_paperSize = m_rememberedPaper;
            return;
        }
        // Goes through the Cancel command and not QDialog's own Escape handling, because the
        // command also puts the font back.
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Filters the keys of the margin box and turns clicks on the style pictures into a choice.
// Returning true swallows the event, so the control and the form do not see it.
bool frmPrefs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtTopMargin) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Return goes back to the top of the page; swallowing it keeps keyPressEvent from
                // moving the focus once more.
                drvList->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                // Here Escape only empties the box; passed on, it would cancel the whole form.
                txtTopMargin->clear();
                return true;
            }
            // These keys move or delete and type no character, so the check below does not apply
            // to them.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Left
                || key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete)
                return false;
            // Backspace is put to the check as character 8, and a key without text as a null
            // character.
            const QChar c =
                key->key() == Qt::Key_Backspace ? QChar(8) : (key->text().isEmpty() ? QChar() : key->text().at(0));
            // The check sees the text as it stands once the typed character has replaced the
            // selection: with all of "1.5" selected, a new "2" is judged against an empty box.
            QString text = txtTopMargin->text();
            if (txtTopMargin->hasSelectedText())
                text.remove(txtTopMargin->selectionStart(), txtTopMargin->selectedText().size());
            if (!marginKeyAccepted(text, c)) {
                m_services.prompt->beep();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Queued so that it runs after the mouse press that gave the focus; that press places
            // the cursor and would undo a selection made now.
            QMetaObject::invokeMethod(txtTopMargin, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            // Puts the typed text into its standard form on leaving; cmdSave_Click does the same
            // for a box that still has the focus.
            txtTopMargin->setText(marginText(txtTopMargin->text()));
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 0; i < 3; ++i)
            if (watched == picStyle[i])
                optStyle_Click(static_cast<int>(i));
    }
    // Reached for events not swallowed above, so the box still handles its own focus changes and
    // accepted keys.
    return QDialog::eventFilter(watched, event);
}

// ---- Commands --------------------------------------------------------------------------------

void frmPrefs::cboSrch_Click(int index)
{
    if (index != 0)
        return;
    if (isTypeField(cboSrch[0]->currentText())) {
        // A type field allows only "Equals", so the condition is set and then locked.
        selectText(cboSrch[1], QStringLiteral("Equals"));
        cboSrch[1]->setEnabled(false);
    } else {
        cboSrch[1]->setEnabled(true);
        // Another field brings back the condition from the running preferences, or the original
        // default if that is empty.
        selectText(cboSrch[1],
                   m_state.prefs.criterion.isEmpty() ? OriginalDefaults::criterion : m_state.prefs.criterion);
    }
}

// The one place where a style is chosen, used by the radio buttons, the pictures, loading and
// Reset. It keeps the frame, the radio button and m_style in agreement, and a number out of range
// becomes 0.
void frmPrefs::optStyle_Click(int index)
{
    if (index < 0 || index > 2)
        index = 0;
    for (size_t i = 0; i < 3; ++i) {
        const bool chosen = static_cast<int>(i) == index;
        picStyle[i]->setFrameStyle(chosen ? (QFrame::Panel | QFrame::Raised) : QFrame::NoFrame);
        picStyle[i]->setLineWidth(chosen ? 2 : 0);
    }
    optStyle[static_cast<size_t>(index)]->setChecked(true);
    if (!m_loading)
        optStyle[static_cast<size_t>(index)]->setFocus();
    m_style = index;
}

void frmPrefs::cmdPrtrDefs_Click(int index)
{
    // Without a usable device there is nothing to select, and during loading the device is not
    // settled yet.
    if (m_loading || m_device.trimmed().isEmpty() || m_device == QLatin1String("Display"))
        return;
    if (index == 0)
        selectPrinter();
    else
        selectFont();
}

void frmPrefs::selectPrinter()
{
    // Kept for two uses: to restore the device on Cancel, and to see below whether the device has
    // changed.
    const QString remembered = m_device;
    m_printer = m_state.prefs.printer;
    // The printer setup: a pick list of the installed printers.
    QDialog setup(this);
    setup.setObjectName(QStringLiteral("PrinterSetup"));
    setup.setWindowTitle(QStringLiteral("Print Setup"));
    auto* list = new QComboBox(&setup);
    list->setObjectName(QStringLiteral("cboPrinters"));
    list->addItems(m_services.printers->devices());
    // findText gives -1 for a device that is not installed; the first printer is then offered.
    list->setCurrentIndex(std::max(0, static_cast<int>(list->findText(m_device))));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &setup);
    connect(buttons, &QDialogButtonBox::accepted, &setup, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &setup, &QDialog::reject);
    auto* layout = new QVBoxLayout(&setup);
    auto* label = new QLabel(QStringLiteral("&Name:"), &setup);
    label->setBuddy(list);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (m_services.dialogs->run(setup) == QDialog::Accepted && !list->currentText().isEmpty()) {
        // The list of devices is asked for again, since a printer may have gone while the dialog
        // was open. In that case the default device is described.
        const QString device =
            m_services.printers->devices().contains(list->currentText()) ? list->currentText() : QString();
        const PrinterId id =
            m_services.printers->describe(device.isEmpty() ? m_services.printers->defaultDevice() : device);
        m_device = id.device;
        // Built in the same "device,driver,port" order that showPrinter takes apart.
        m_printer = id.device + QLatin1Char(',') + id.driver + QLatin1Char(',') + id.port;
        lblPrtrName->setText(id.device + QStringLiteral(" on ") + id.port);
        lblPrtrName->setProperty("tag", QString());
        cmdPrtrDefs[1]->setEnabled(true);
    } else {
        m_device = remembered;
    }
    if (cmdPrtrDefs[1]->isEnabled()) {
        cboPgSize->setEnabled(true);
        // With the same device the list and the chosen size are left alone; refilling is needed
        // only because another printer may support other sizes.
        if (m_device != remembered)
            PopPaperSizes();
    } else {
        cboPgSize->clear();
        cboPgSize->setEnabled(false);
    }
}

// A font accepted here goes into the running preferences at once, before Save. choice() therefore
// reads it from there, and cmdCancel_Click needs m_fontAtOpening to take it back.
void frmPrefs::selectFont()
{
    Prompt& prompt = *m_services.prompt;
    if (lblPrtrName->property("tag").toString() == QLatin1String("NOPRINTER")) {
        prompt.beep();
        prompt.message(msg::noValidPrinter());
        lblFontName->setText(QStringLiteral("(none)"));
        cmdPrtrDefs[1]->setEnabled(false);
        return;
    }
    const ReportFont remembered = runningFont(m_state.prefs);
    prompt.message(msg::selectPrinterFont());
    QFont start(remembered.name);
    // Point sizes throughout: the size never passes through screen pixels.
    start.setPointSizeF(remembered.size);
    // The stored weight is reduced to two cases for the dialog: "Bold", and anything else as
    // normal.
    start.setWeight(remembered.weight == QLatin1String("Bold") ? QFont::Bold : QFont::Normal);
    start.setItalic(false);
    QFontDialog dialog(start, this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::ScalableFonts, false);
    if (m_services.dialogs->run(dialog) == QDialog::Accepted) {
        const QFont chosen = dialog.selectedFont();
        const ReportFont font = fontFromChoice(chosen.family(), chosen.pointSizeF(), chosen.weight());
        setRunningFont(m_state.prefs, font);
        lblFontName->setText(fontLabel(font, FontLabel::Preferences));
    } else {
        setRunningFont(m_state.prefs, remembered);
    }
}

// Collects the form for saving. Ticks, texts and lists come from the controls; drive, folder,
// printer, paper and style from the working members; the font from the running preferences.
PrefsChoice frmPrefs::choice() const
{
    PrefsChoice c;
    c.showToolTips = chkTips->isChecked();
    c.autoload = chkAutoLoad->isChecked();
    // 3 is the code of the first button and holds if none is ticked.
    c.zoom = 3;
    for (size_t i = 0; i < 4; ++i)
        if (optZoom[i]->isChecked())
            c.zoom = kZoomCodes[i];
    c.sortField = cboSort->currentText();
    c.searchField = cboSrch[0]->currentText();
    c.criterion = cboSrch[1]->currentText();
    c.drive = m_drive;
    c.folder = m_folder;
    c.font = runningFont(m_state.prefs);
    c.printer = m_printer;
    c.paperSize = m_paperSize;
    // Taken as it stands in the box, so cmdSave_Click must bring the text into standard form
    // before calling this.
    c.margin = txtTopMargin->text();
    c.style = m_style;
    c.userName = txtName->text();
    c.printUserName = chkFooter->isChecked();
    return c;
}

// Writes the settings file first and takes over the running values only when that worked. On
// failure the form closes as rejected and AssignNewPrefs is not called.
void frmPrefs::cmdSave_Click()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The margin box is read as it would read after losing the focus.
    txtTopMargin->setText(marginText(txtTopMargin->text()));
    const PrefsChoice c = choice();
    if (!SavePrefsChoice(c, m_state.settingsPath, *m_services.prompt)) {
        // The normal cursor is restored before the message, so the user does not answer it under
        // an hourglass.
        QGuiApplication::restoreOverrideCursor();
        m_services.prompt->beep();
        m_services.prompt->message(
            msg::prefsSaveError(QStringLiteral("Error saving your data to the ") + m_state.settingsPath
                                + QStringLiteral(" file ... please investigate.") + crlf + crlf));
        hide();
        done(QDialog::Rejected);
        return;
    }
    AssignNewPrefs(c, m_state.prefs, m_state.autoload);
    // Passes the new setting to the main window, whose tick loadValues and showEvent read the next
    // time.
    if (m_host.setToolTips)
        m_host.setToolTips(c.showToolTips);
    m_services.prompt->message(msg::prefsSaved());
    QGuiApplication::restoreOverrideCursor();
    done(QDialog::Accepted);
}

// After a Yes, changes the running preferences at once and shows the result on the form; the
// form's values are handed to SavePrefsChoice only by Save.
void frmPrefs::cmdReset_Click()
{
    if (m_services.prompt->message(msg::confirmResetPrefs()) == MsgAnswer::Yes) {
        Prefs& p = m_state.prefs;
        chkTips->setChecked(true);
        // Must come before the lines below, which read the drive, folder, printer and margin back
        // from p.
        ResetRunningDefaults(p);
        if (m_host.setToolTips)
            m_host.setToolTips(true);
        applyButtonTips(true);
        chkAutoLoad->setChecked(OriginalDefaults::autoload);
        optZoom[0]->setChecked(true);
        selectText(cboSort, OriginalDefaults::field);
        selectText(cboSrch[0], OriginalDefaults::field);
        // Selecting the field in code does not run cboSrch_Click, so a condition box locked by a
        // type field is freed here.
        cboSrch[1]->setEnabled(true);
        selectText(cboSrch[1], OriginalDefaults::criterion);
        drvList->clear();
        drvList->addItem(p.defaultDrive);
        m_drive = p.defaultDrive.left(2);
        setFolder(p.defaultDir);
        if (!namesNoPrinter(p.printer)) {
            // Set before showPrinter, which writes the running font into the label. With a
            // printer, the font goes back to the one at opening.
            setRunningFont(p, m_fontAtOpening);
            showPrinter(p.printer);
            // A starting value: PopPaperSizes, reached through fillPaperAndMargin, replaces it
            // with the first listed size if the printer does not support it.
            m_paperSize = 1;
        } else {
            showNoPrinter(QStringLiteral("(none)"));
        }
        // showPrinter leaves m_printer alone, so it is set here for both cases.
        m_printer = namesNoPrinter(p.printer) ? QStringLiteral(",,") : p.printer;
        optStyle_Click(OriginalDefaults::style);
        // Has to follow the printer branch above, whose button state decides whether paper and
        // margin can be used.
        fillPaperAndMargin();
        txtName->setText(OriginalDefaults::userName);
        chkFooter->setChecked(OriginalDefaults::printUserName);
    }
    vsTab->setCurrentIndex(0);
    // Needed as well as the tab switch: if page 0 is already showing, currentChanged is not
    // emitted and its handler does not set the focus. This also runs when the question was not
    // answered with Yes.
    chkTips->setFocus();
}

void frmPrefs::cmdCancel_Click()
{
    // The font dialog has already changed the running preferences, so leaving the form without
    // saving must put the opening font back; cancelRestoresFont decides from the two fonts.
    if (cancelRestoresFont(m_fontAtOpening, runningFont(m_state.prefs)))
        setRunningFont(m_state.prefs, m_fontAtOpening);
    done(QDialog::Rejected);
}

} // namespace rs
