/*
 * Puts the program's questions to the user and its requests to the desktop through Qt: boxes, file
 * dialogs, opening addresses and files, starting programs and asking about printers. Boxes and
 * file dialogs pick their owner at the moment they open, the active modal window first and the
 * stored main window otherwise. Text inputs and file choices come back as nullopt when the user
 * cancels, and chosen paths carry the platform's own separators. DesktopServices ties the pieces
 * together and hands out pointers to its members.
 */
#include "common/ui/DesktopServices.h"

#include "common/PaperSizes.h"
#include "common/ui/FileDialog.h"
#include "common/ui/WindowHelpers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinterInfo>
#include <QProcess>
#include <QUrl>

namespace rs {

namespace {

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

MsgAnswer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    // Codes not listed count as Cancel, so a box that ends without one of the named buttons does
    // not read as consent.
    default: return MsgAnswer::Cancel;
    }
}

QString filterText(const QStringList& filters) { return filters.join(QStringLiteral(";;")); }

// A box or dialog belongs to the window that asked for it: the modal window up now (the preview,
// an editor), else the main window, so a window manager keeps it over the right one.
QWidget* ownerFor(QWidget* mainWindow)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : mainWindow;
}

} // namespace

MsgAnswer QtPrompt::message(const Message& msg)
{
    // CR LF line breaks become plain line feeds for the box; the replacement works on a copy, so
    // msg stays unchanged.
    QMessageBox box(toQt(msg.icon), msg.title, QString(msg.text).replace(crlf, QStringLiteral("\n")), toQt(msg.buttons),
                    ownerFor(m_parent));
    return fromQt(box.exec());
}

std::optional<QString> QtPrompt::input(const QString& title, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(ownerFor(m_parent), title, label, QLineEdit::Normal, initial, &ok);
    // ok tells a cancelled box from an accepted empty text, which comes back as an empty string
    // and not as nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtPrompt::password(const QString& title, const QString& label)
{
    bool ok = false;
    const QString text = QInputDialog::getText(ownerFor(m_parent), title, label, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtPrompt::beep() { QApplication::beep(); }

std::optional<QString> QtFileDialogs::openFile(const FileDialogRequest& req)
{
    FileDialog dlg(ownerFor(m_parent), req, m_prompt);
    // exec returns only after FileDialog::accept has let a name through or the user has cancelled;
    // an accepted dialog without a file counts as cancelled too.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
}

std::optional<QStringList> QtFileDialogs::openFiles(const FileDialogRequest& req)
{
    // The static Qt dialog takes only the title, folder and filters, so the pattern handling and
    // folder check of FileDialog do not apply here.
    QStringList files =
        QFileDialog::getOpenFileNames(ownerFor(m_parent), req.title, req.startFolder, filterText(req.filters));
    if (files.isEmpty())
        return std::nullopt;
    for (QString& f : files)
        f = QDir::toNativeSeparators(f);
    return files;
}

std::optional<QString> QtFileDialogs::saveFile(const FileDialogRequest& req)
{
    QString start = req.startFolder;
    // A name such as "*.mdb" is a pattern and not a file to propose, so then only the folder is
    // used; "films.mdb" in "/data" starts the dialog at "/data/films.mdb".
    if (!req.fileName.isEmpty() && !req.fileName.contains(QLatin1Char('*')))
        start = QDir(req.startFolder).filePath(req.fileName);
    const QString file = QFileDialog::getSaveFileName(ownerFor(m_parent), req.title, start, filterText(req.filters));
    if (file.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(file);
}

std::optional<QString> QtFileDialogs::folder(const FileDialogRequest& req)
{
    const QString dir = QFileDialog::getExistingDirectory(ownerFor(m_parent), req.title, req.startFolder);
    if (dir.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dir);
}

bool DesktopShell::openUrl(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

// fromLocalFile keeps characters such as # as part of the path, where parsing the text as a URL
// would give them a meaning of their own.
bool DesktopShell::openFile(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool DesktopShell::startProgram(const QString& program, const QStringList& args)
{
    // The program runs on its own and can outlive this one; true means that it started, not that
    // it succeeded.
    return QProcess::startDetached(program, args);
}

int QtDialogs::run(QDialog& dialog)
{
    // Every window's controls answer What's This from their tags.
    WhatsThisFromTags(dialog);
    return dialog.exec();
}

QStringList QtPrinters::devices() const { return QPrinterInfo::availablePrinterNames(); }

QString QtPrinters::defaultDevice() const { return QPrinterInfo::defaultPrinterName(); }

PrinterId QtPrinters::describe(const QString& device) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(device);
    // A name that matches no printer gives an empty PrinterId.
    if (info.isNull())
        return {};
    // CUPS has no separate driver and port; the make-and-model and the queue name stand in.
    return PrinterId{info.printerName(), info.makeAndModel(), info.printerName()};
}

bool QtPrinters::supportsPaperSize(const QString& device, int code) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(device);
    if (info.isNull())
        return false;
    const auto id = pageSizeForPaperCode(code);
    // A code without a Qt page size can only be the custom one. An unknown printer was already
    // refused above, even for custom sizes.
    if (!id)
        return code == 256; // custom sizes are always accepted
    for (const QPageSize& size : info.supportedPageSizes())
        if (size.id() == *id)
            return true;
    return false;
}

DesktopServices::DesktopServices() { m_files.setPrompt(&m_prompt); }

Services DesktopServices::services()
{
    // The bundle holds pointers to members, so this object must outlive everyone who keeps one.
    return Services{&m_prompt, &m_files, &m_shell, &m_clock, &m_printers, &m_dialogs};
}

void DesktopServices::setParentWindow(QWidget* parent)
{
    // Only these two keep an owner window; QtDialogs runs dialogs that their callers have already
    // built.
    m_prompt.setParent(parent);
    m_files.setParent(parent);
}

} // namespace rs
