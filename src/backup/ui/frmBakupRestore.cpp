// The restore tab of frmBakup: choosing and listing an archive, and Go.
#include "backup/ui/frmBakup.h"

#include "backup/BackupMessages.h"
#include "common/FileDialogs.h"
#include "common/Platform.h"
#include "common/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

namespace rs {

void frmBakup::setInfo(const QString& text) { MsgOut->setPlainText(QString(text).replace(crlf, QStringLiteral("\n"))); }

QString frmBakup::info() const { return MsgOut->toPlainText(); }

// The current tab decides where errors and focus go and whether the result is shown: from the
// backup tab, MsgOut is cleared and stays empty. With listRun false the archive's files are
// restored.
ArchiveReading::Outcome frmBakup::readerRun(const QString& archive, bool listRun)
{
    const int tab = vsTab->currentIndex();
    const bool restoreTab = tab == 1;
    setInfo(QString());
    ArchiveReading::Outcome out;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        out = m_reading.run(archive, listRun, restoreTab, m_ctx.restoreRoot);
        QApplication::restoreOverrideCursor();
    }
    if (out.code != 0) {
        setStatus(tab, bkmsg::errorEncountered);
        m_ctx.services.prompt->message(bkmsg::readerFailed(restoreTab, out.code));
    }
    if (restoreTab)
        setInfo(out.info);
    if (out.code != 0)
        (restoreTab ? ZipFName : txtBkupPath)->setFocus();
    if (!listRun) {
        // After a restore the view moves to the end of the results; a plain listing stays at its
        // top.
        MsgOut->moveCursor(QTextCursor::End);
        QDir::setCurrent(m_ctx.programFolder);
    }
    // Go depends on the members read, not on the code, so an archive with none keeps it disabled.
    cmdRstor[0]->setEnabled(m_reading.memberCount() > 0);
    return out;
}

void frmBakup::ShowArchive()
{
    const QString name = ZipFName->text();
    // Runs at each keystroke, so a name still being typed, such as C:/a.zi, clears the listing
    // quietly, without the beep used for a missing file.
    if (!backuprules::hasZipExtension(name.trimmed())) {
        setInfo(QString());
        m_reading.clearMembers();
        cmdRstor[0]->setEnabled(false);
        return;
    }
    const QString archive = name.trimmed();
    if (FileExists(archive)) {
        readerRun(archive, true);
        return;
    }
    setInfo(QStringLiteral("*** Unable to locate the file: ") + archive);
    m_ctx.services.prompt->beep();
    m_reading.clearMembers();
    cmdRstor[0]->setEnabled(false);
    ZipFName->setFocus();
    ZipFName->selectAll();
}

void frmBakup::BrowseRestore()
{
    // Setting the name starts the listing through textChanged. Picking the name already in the box
    // lists nothing new.
    if (const std::optional<QString> path =
            chooseArchive(QStringLiteral("Restore File - Path and Filename"), ZipFName->text(), bkmsg::restoreExtension,
                          [](const QString&) { return true; }))
        ZipFName->setText(*path);
    ZipFName->setFocus();
    QDir::setCurrent(m_ctx.programFolder);
}

void frmBakup::RestoreGo()
{
    Prompt& prompt = *m_ctx.services.prompt;
    const QString name = ZipFName->text().trimmed();
    if (name.isEmpty()) {
        prompt.message(bkmsg::missingArchiveName());
        ZipFName->setFocus();
        cmdRstor[0]->setEnabled(false);
        return;
    }
    if (!backuprules::hasZipExtension(name)) {
        prompt.message(bkmsg::archiveNameNotZip());
        ZipFName->setFocus();
        return;
    }
    // A bare name such as a.zip is refused; C:/a.zip passes.
    if (!name.contains(QDir::separator()) && !name.contains(QLatin1Char('/'))) {
        prompt.message(bkmsg::archiveNameNoFolder());
        ZipFName->setFocus();
        return;
    }
    // With nothing on show, this click only lists the archive; restoring takes another click.
    if (info().isEmpty()) {
        ShowArchive();
        prompt.message(bkmsg::reviewFirst());
        ZipFName->setFocus();
        return;
    }
    const ArchiveReading::Outcome out = readerRun(name, false);
    // A negative total counts as 0. Three files written with code 0 count as a success; three
    // written with another code are still passed on as 3, but not as a success.
    const qint64 restored = std::max<qint64>(0, out.totals.written);
    // A run that failed is never reported as complete, whatever it wrote before the failure.
    prompt.message(bkmsg::restoreResult(restored, restored > 0 && out.code == 0));
    cmdRstor[2]->setFocus();
}

} // namespace rs
