// The preview window's Output frame and action buttons: printing, export, Go to, and the keys of
// its text boxes.
#include "reports/ui/PrntPrevu.h"

#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Shell.h"
#include "reports/ReportMessages.h"
#include "reports/ui/GotoPage.h"
#include "reports/ui/PreviewWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWhatsThis>

namespace rs {

// Each control is tied to its handler by a plain connect, so this must run once, after the
// controls exist; a second run would make each handler fire twice. Several of these signals also
// fire when code changes a control, so the handlers below compare before they write.
void PrntPrevu::connectControls()
{
    connect(m_cmdPrinterSetup, &QPushButton::clicked, this, &PrntPrevu::cmdPrinterSetup_Click);
    connect(m_cmdFontSetup, &QPushButton::clicked, this, &PrntPrevu::cmdFontSetup_Click);
    connect(m_cmdPageSetup, &QPushButton::clicked, this, &PrntPrevu::cmdPageSetup_Click);
    connect(m_cmdStyle, &QPushButton::clicked, this, &PrntPrevu::cmdStyle_Click);
    connect(m_cmdDefaults, &QPushButton::clicked, this, &PrntPrevu::cmdDefaults_Click);
    // Listens to clicked and not toggled, so setting the box from code does not recompose the
    // report.
    connect(m_chkInclNotes, &QCheckBox::clicked, this, &PrntPrevu::chkInclNotes_Click);
    connect(m_cmdGoto, &QPushButton::clicked, this, &PrntPrevu::cmdGoto_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdWhatsThis, &QPushButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
    connect(m_cmdPrint, &QPushButton::clicked, this, &PrntPrevu::PrintRept);
    connect(m_cmdRtf, &QPushButton::clicked, this, [this] { exportReport(QStringLiteral("RTF")); });
    connect(m_cmdHtml, &QPushButton::clicked, this, [this] { exportReport(QStringLiteral("HTML")); });
    connect(m_cmdPdf, &QPushButton::clicked, this, [this] { exportReport(QStringLiteral("PDF")); });
    // The toggled signal also comes from the button being switched off. That one is ignored, so
    // only the newly chosen option sets the page boxes and the focus.
    connect(m_optPages[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_txtPgs[0]->setEnabled(false);
        m_txtPgs[1]->setEnabled(false);
        m_preview->setFocus();
    });
    connect(m_optPages[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_txtPgs[0]->setEnabled(true);
        m_txtPgs[1]->setEnabled(true);
        m_txtPgs[0]->setFocus();
    });
    for (QLineEdit* box : m_txtPgs)
        connect(box, &QLineEdit::textChanged, this, &PrntPrevu::pageBoxChanged);
    connect(m_txtCopies, &QLineEdit::textChanged, this, &PrntPrevu::copiesChanged);
    // Text and scroll bar write to each other, and the comparison ends the round. Typing "05" with
    // the bar at 1 moves the bar to 5, which rewrites the text as "5"; the next pass finds both
    // equal and stops.
    connect(m_vsbCopies, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_txtCopies->text() != QString::number(v))
            m_txtCopies->setText(QString::number(v));
    });
    connect(m_chkColl, &QCheckBox::toggled, this, &PrntPrevu::collateToggled);
    connect(m_chk2SidedPrt, &QCheckBox::toggled, this, &PrntPrevu::twoSidedToggled);
    // These four boxes get their key screening, Escape and focus handling from eventFilter.
    for (QLineEdit* box : {m_txtTopMargin, m_txtPgs[0], m_txtPgs[1], m_txtCopies})
        box->installEventFilter(this);
}

// Collated and two-sided printing exclude each other, and the box ticked last wins. Clearing the
// other box calls twoSidedToggled(false), which does nothing, so the two handlers cannot chase
// each other.
void PrntPrevu::collateToggled(bool on)
{
    m_picCollated->setVisible(on);
    m_picUncollated->setVisible(!on);
    if (on && m_chk2SidedPrt->isEnabled() && m_chk2SidedPrt->isChecked())
        m_chk2SidedPrt->setChecked(false);
}

// The mirror of collateToggled. A disabled Collate box keeps its tick, as it is not open to the
// user's choice.
void PrntPrevu::twoSidedToggled(bool on)
{
    if (on && m_chkColl->isEnabled() && m_chkColl->isChecked())
        m_chkColl->setChecked(false);
}

// Keeps the first page from passing the last while the user types. With 12 in the second box,
// typing 15 in the first beeps and makes the second 15 as well. An empty second box is left alone,
// so it can be cleared and retyped. The setText call runs this method again, but the numbers are
// then equal and it stops.
void PrntPrevu::pageBoxChanged()
{
    const int from = m_txtPgs[0]->text().toInt();
    const int to = m_txtPgs[1]->text().toInt();
    if (from > to && !m_txtPgs[1]->text().isEmpty()) {
        m_ctx.services.prompt->beep();
        m_txtPgs[1]->setText(m_txtPgs[0]->text());
    }
}

void PrntPrevu::copiesChanged()
{
    // Empty text reads as 0, which changes nothing below; eventFilter turns it into 1 when the box
    // loses focus.
    const int n = m_txtCopies->text().toInt();
    if (n > 100) {
        // The spinner stops at 100, and so do the copies.
        m_txtCopies->setText(QStringLiteral("100"));
        // The setText above has already run this method again with 100, and that inner call moved
        // the bar. Typing 250 therefore ends with 100 in both places.
        return;
    }
    // The comparison avoids setting the bar to the value it already has, which is the case when
    // the bar itself started the change.
    if (n > 0 && m_vsbCopies->value() != n)
        m_vsbCopies->setValue(n);
}

bool PrntPrevu::eventFilter(QObject* watched, QEvent* event)
{
    // Events of anything but a line edit go to the base class untouched.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    // The text on entry is what Escape puts back, and what txtTopMargin_LostFocus compares with to
    // see whether the margin changed.
    if (event->type() == QEvent::FocusIn && !m_loading) {
        m_remembered = box->text();
        // Queued, so the selection is made after the mouse press that gave the focus; that press
        // would otherwise set the cursor and drop the selection.
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut && !m_loading) {
        if (box == m_txtTopMargin)
            txtTopMargin_LostFocus();
        else if (box == m_txtCopies && m_txtCopies->text().toInt() < 1) {
            // A blank or zero count becomes 1 only on leaving the box, so the user can empty it
            // while typing.
            m_txtCopies->setText(QStringLiteral("1"));
            m_vsbCopies->setValue(1);
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // From the first page box Enter moves on to the next control, from the others to the
            // preview. Returning true below keeps the key from reaching the dialog, where it would
            // press the default button.
            if (box == m_txtPgs[0])
                focusNextChild();
            else
                m_preview->setFocus();
            return true;
        case Qt::Key_Escape:
            // Escape undoes the edit in this box. The key is consumed, since QDialog would
            // otherwise close the window on it.
            box->setText(m_remembered);
            box->selectAll();
            return true;
        // Editing and movement keys leave before the character test. Backspace and Tab carry a
        // control character as their text, and the arrows carry none, so the test would refuse
        // them.
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End: return false;
        default: break;
        }
        const QString text = key->text();
        if (text.size() == 1 && text[0].isDigit())
            return false;
        // Only the margin box takes a decimal point, and only one: after "1." a second point is
        // refused.
        if (box == m_txtTopMargin && text == QStringLiteral(".") && !box->text().contains(u'.'))
            return false;
        // A key with a modifier that yields no text cannot put a character in the box, so it
        // passes on.
        if (text.isEmpty() && key->modifiers() != Qt::NoModifier)
            return false;
        m_ctx.services.prompt->beep();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Go to ------------------------------------------------------------------------------------

void PrntPrevu::cmdGoto_Click()
{
    // With one page or none there is nowhere to go, so the dialog is not opened.
    const int pages = m_engine.pageCount();
    if (pages <= 1) {
        m_ctx.services.prompt->beep();
        return;
    }
    // The page count goes to the dialog directly; the clipboard is the user's.
    GotoPage dialog(pages, *m_ctx.services.prompt, this);
    giveHelpKey(dialog);
    if (m_ctx.services.dialogs->run(dialog) == QDialog::Accepted) {
        // The number is checked against the count taken before the dialog opened, and anything
        // outside 1 to that count leaves the preview where it is.
        const int page = dialog.page();
        if (page > 0 && page <= pages)
            m_preview->showPage(page);
    }
    m_preview->setFocus();
}

// ---- Printing ---------------------------------------------------------------------------------

void PrntPrevu::PrintRept()
{
    Prompt& prompt = *m_ctx.services.prompt;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on every way out, including the early returns below.
    // Without it a failed print would leave the wait cursor on.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    const bool all = m_optPages[0]->isChecked();
    // Empty boxes read as 0 and the range is clamped against the page count. This result, not the
    // raw text, is printed and later written back to the boxes.
    const PageRange range =
        clampPageRange(m_txtPgs[0]->text().toInt(), m_txtPgs[1]->text().toInt(), m_engine.pageCount());
    m_preview->setFocus();

    // A printer that went away since the setup is unavailable, not a hang.
    if (!m_engine.hasPrinter() || !m_engine.devices().contains(m_engine.device())) {
        showPrinterError(engine_err::NoDevice);
        return;
    }
    // NotSupported does not stop the print, as it concerns a single feature. Collation, two-sided
    // printing and copies each test for it below and fall back.
    if (m_engine.error() != engine_err::None && m_engine.error() != engine_err::NotSupported) {
        showPrinterError(m_engine.error());
        return;
    }
    if (m_chkColl->isChecked()) {
        // Support is found by trying: set the value, then read the engine's error. The error must
        // be read before another engine call can change it.
        m_engine.setCollate(1);
        if (m_engine.error() == engine_err::NotSupported) {
            prompt.message(reportmsg::noCollation());
            m_engine.setCollate(0);
        }
    } else {
        m_engine.setCollate(0);
    }
    // Asks the engine and not the Collate box, because the block above may have just turned
    // collation off for a printer that lacks it.
    if (m_chk2SidedPrt->isChecked() && m_engine.collate() == 0) {
        m_engine.setDuplex(2);
        if (m_engine.error() == engine_err::NotSupported) {
            // Falls back to the value used for ordinary printing in the else branch, then clears
            // and disables the box so the option is not offered again.
            m_engine.setDuplex(1);
            prompt.message(reportmsg::noTwoSided());
            m_chk2SidedPrt->setChecked(false);
            m_chk2SidedPrt->setEnabled(false);
        }
    } else {
        m_engine.setDuplex(1);
        // Collation won, so the two-sided box must not go on showing a choice that was not
        // applied.
        if (m_engine.collate() == 1)
            m_chk2SidedPrt->setChecked(false);
    }
    int copies = m_txtCopies->text().toInt();
    // The box can still be blank or 0 here; the user sees the 1 that is printed.
    if (copies < 1) {
        copies = 1;
        m_txtCopies->setText(QStringLiteral("1"));
    }
    copies = clampCopies(copies);
    m_engine.setCopies(copies);
    // The error matters only for more than one copy. A printer without copy support still prints a
    // single one.
    if (copies > 1 && m_engine.error() == engine_err::NotSupported) {
        prompt.message(reportmsg::noCopies());
        m_engine.setCopies(1);
    }
    bool ok;
    if (all) {
        ok = m_engine.printDoc();
    } else {
        // Shows the clamped range, so the boxes agree with what is printed.
        m_txtPgs[0]->setText(QString::number(range.from));
        m_txtPgs[1]->setText(QString::number(range.to));
        // Noted before printing and shown again afterwards, so a partial print leaves the preview
        // on the user's page.
        const int shown = m_engine.previewPage();
        ok = m_engine.printPages(range.from, range.to);
        m_preview->showPage(shown);
    }
    // A failure for which the engine gives no error is reported as StartFailed, so the user gets a
    // message for it too.
    if (!ok)
        showPrinterError(m_engine.error() == engine_err::None ? engine_err::StartFailed : m_engine.error());
}

// ---- Export -----------------------------------------------------------------------------------

QString PrntPrevu::ExportAs(const QString& kindIn)
{
    // An empty kind means RTF.
    const QString kind = kindIn.isEmpty() ? QStringLiteral("RTF") : kindIn;
    const QString ext = exportExtension(kind);
    // The dialog opens in the data file's folder if there is one, else in the preferred folder if
    // it still exists, else in the program's folder.
    QString folder;
    if (!m_ctx.dataFile.isEmpty())
        folder = QFileInfo(m_ctx.dataFile).absolutePath();
    else if (m_ctx.prefs && !m_ctx.prefs->defaultDir.isEmpty() && QDir(m_ctx.prefs->defaultDir).exists())
        folder = m_ctx.prefs->defaultDir;
    else
        folder = m_ctx.programFolder;
    const QString proposed =
        proposedExportName(m_ctx.dataFile.isEmpty() ? QString() : QFileInfo(m_ctx.dataFile).fileName(), ext);
    FileDialogRequest req;
    req.title = QStringLiteral("Export ") + kind + QStringLiteral(" File");
    req.startFolder = folder;
    req.fileName = proposed;
    req.filters = {kind + QStringLiteral(" Files (*.") + ext + QStringLiteral(")")};
    // Asks again until a name passes the tests or the user cancels. Cancel returns an empty
    // string, which exportReport takes as the sign to stop.
    for (;;) {
        const std::optional<QString> answer = m_ctx.services.files->saveFile(req);
        if (!answer)
            return QString();
        QString name = *answer;
        // Cuts the name at an embedded null character, so that nothing after it gets into the
        // extension tests or the file name.
        const qsizetype nul = name.indexOf(QChar(0));
        if (nul >= 0)
            name.truncate(nul);
        const QString completed = completedExportName(name, ext);
        if (!endsWithKind(completed, kind)) {
            m_ctx.services.prompt->beep();
            m_ctx.services.prompt->message(reportmsg::wrongExtension(kind));
            continue;
        }
        // The dialog asked about the name typed; a name the extension was added to is asked here.
        if (completed != name && QFileInfo::exists(completed)
            && m_ctx.services.prompt->message(reportmsg::replaceExisting(completed)) != MsgAnswer::Yes)
            continue;
        return completed;
    }
}

bool PrntPrevu::writeExport(const QString& kind, const QString& name)
{
    // Checked first for each kind, so the user is told of the folder and the engine is not asked
    // to write over it.
    if (QFileInfo(name).isDir()) {
        m_ctx.services.prompt->message(reportmsg::exportFailed(name, QStringLiteral("A folder of that name exists.")));
        return false;
    }
    if (kind == QLatin1String("PDF")) {
        // The document on screen is the one written.
        QString error;
        if (!m_engine.writePdf(name, &error)) {
            m_ctx.services.prompt->message(reportmsg::exportFailed(name, error));
            return false;
        }
        return true;
    }
    // RTF and HTML are written in the course of composing, so the file and format must be set
    // before composeNow.
    m_engine.setExportFile(name);
    m_engine.setExportFormat(kind == QLatin1String("HTML") ? ExportHtml : ExportRtf);
    bool ok = composeNow();
    // Read the error before the export file is cleared. The file must then be cleared on success
    // and failure alike, or the next compose would still have it as its target.
    const QString error = m_engine.exportError();
    m_engine.setExportFile(QString());
    // Composing and writing can fail separately. A failed compose without an export error gets a
    // general text.
    if (!ok || !error.isEmpty()) {
        m_ctx.services.prompt->message(
            reportmsg::exportFailed(name,
                                    error.isEmpty() ? QStringLiteral("The report could not be composed.") : error));
        return false;
    }
    return true;
}

void PrntPrevu::exportReport(const QString& kind)
{
    const QString ext = exportExtension(kind);
    const QString name = ExportAs(kind);
    // Nothing was chosen: no message, and the focus goes back to the preview.
    if (name.trimmed().isEmpty()) {
        m_preview->setFocus();
        return;
    }
    if (!hasLowerExtension(name, ext)) {
        m_ctx.services.prompt->message(reportmsg::notValidExportName(name, kind));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = writeExport(kind, name);
    // Restored before the question below, so the user does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (written && m_ctx.services.prompt->message(reportmsg::exportSaved(name, kind)) == MsgAnswer::Yes)
        m_ctx.services.shell->openFile(name);
    // Runs even after a failed export, since writeExport has normally composed the document anew
    // by then. PDF is written from the document on screen and needs no second compose.
    if (kind != QLatin1String("PDF")) {
        // The preview shows the report again, composed without the export file.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_engine.killDoc();
        composeNow();
        QApplication::restoreOverrideCursor();
        m_preview->refresh();
    }
    m_preview->setFocus();
}

} // namespace rs
