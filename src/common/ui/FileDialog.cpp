/*
 * Runs an open dialog that looks at the name box before Qt's own checks do. The constructor fills
 * the dialog from the request, and accept then decides what confirming means: a pattern changes
 * the list, a missing folder gives a message, and everything else goes on to QFileDialog::accept.
 * Returning without that last call is what keeps the dialog open.
 */
#include "common/ui/FileDialog.h"

#include "common/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace rs {

namespace {

bool isPattern(const QString& text) { return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')); }

} // namespace

FileDialog::FileDialog(QWidget* parent, const FileDialogRequest& request, Prompt* prompt)
    : QFileDialog(parent, request.title, request.startFolder), m_request(request), m_prompt(prompt)
{
    // Qt's own dialog on every desktop: the name box, the pattern and the folder check below
    // behave the same everywhere.
    setOption(QFileDialog::DontUseNativeDialog);
    setNameFilters(request.filters);
    setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.fileName.isEmpty()) {
        // The name box is found by the object name Qt gives it in its own dialog. setText shows a
        // pattern as it stands; selectFile is the fallback when the box is not found.
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(request.fileName);
        else
            selectFile(request.fileName);
    }
}

QString FileDialog::missingFolderText(const QString& folder)
{
    return folder + crlf + QStringLiteral("Path does not exist.") + crlf
           + QStringLiteral("Check the path and try again.");
}

void FileDialog::accept()
{
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = name ? name->text().trimmed() : QString();
    // A pattern lists the matching files, as the name box has always done.
    if (isPattern(typed) && !typed.contains(QLatin1Char('/')) && !typed.contains(QDir::separator())) {
        // The typed pattern replaces the filters from the request.
        setNameFilter(typed);
        return;
    }
    if (m_request.folderMustExist || m_request.mustExist) {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const QString folder = QFileInfo(chosen.constFirst()).absolutePath();
            if (!QFileInfo(folder).isDir()) {
                // Without a prompt the name is still refused, only silently.
                if (m_prompt)
                    m_prompt->show(MsgIcon::Warning, windowTitle().isEmpty() ? QStringLiteral("Open") : windowTitle(),
                                   missingFolderText(QDir::toNativeSeparators(folder)));
                return;
            }
        }
    }
    QFileDialog::accept();
}

} // namespace rs
