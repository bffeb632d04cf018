/*
 * Checks the file dialog that the New and Open commands need, and the owner given to message
 * boxes. The dialog tests build a request, type into the name box and call accept() directly,
 * without showing the dialog. Its complaints go to a scripted prompt that records them, so the
 * tests can tell a silent refusal from a spoken one. The last test uses the real prompt, whose
 * boxes block, and therefore closes them from timers.
 */
#include "Fakes.h"
#include "TempFolder.h"
#include "common/ui/DesktopServices.h"
#include "common/ui/FileDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace rs;

namespace {

// The request for a new file: the file itself may be missing, but its folder must exist.
FileDialogRequest newFileRequest(const QString& folder)
{
    FileDialogRequest req;
    req.title = QStringLiteral("Create New File");
    req.startFolder = folder;
    req.fileName = QStringLiteral("*.mdb");
    req.filters = QStringList{QStringLiteral("Reelshelf files (*.mdb)"), QStringLiteral("All Files (*.*)")};
    req.folderMustExist = true;
    return req;
}

// Finds the box by its object name and gives null if there is none, so the first test checks the
// pointer before using it.
QLineEdit* nameBox(FileDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

} // namespace

TEST(FileDialog, StartsWithThePatternInTheNameBoxAndTheFirstFilter)
{
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    // The first pass uses the request for a new file, the second turns it into one for an existing
    // file.
    for (bool open : {false, true}) {
        FileDialogRequest req = newFileRequest(dir.path());
        if (open) {
            req.title.clear();
            req.filters = QStringList{QStringLiteral("Reelshelf Files (*.mdb)"), QStringLiteral("All Files (*.*)")};
            req.mustExist = true;
            req.folderMustExist = false;
        }
        FileDialog dialog(nullptr, req, &prompt);
        ASSERT_NE(nameBox(dialog), nullptr);
        EXPECT_EQ(nameBox(dialog)->text(), QStringLiteral("*.mdb"));
        EXPECT_EQ(dialog.selectedNameFilter(), req.filters.constFirst());
        EXPECT_EQ(dialog.nameFilters(), req.filters);
        EXPECT_EQ(dialog.fileMode(), open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    }
}

TEST(FileDialog, NewRefusesANameInAMissingFolderAndTakesAPatternAsAFilter)
{
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    FileDialog dialog(nullptr, newFileRequest(dir.path()), &prompt);
    // Sets a known result, so that a later Accepted can only come from accept().
    dialog.setResult(QDialog::Rejected);

    // The pattern as it starts: it filters, nothing is chosen, nothing is said.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(prompt.messages.isEmpty());

    const QString missing = QDir::toNativeSeparators(dir.file(QStringLiteral("nowhere")));
    nameBox(dialog)->setText(missing + QDir::separator() + QStringLiteral("movies.mdb"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Create New File"));
    EXPECT_EQ(prompt.messages[0].text,
              missing + QStringLiteral("\r\nPath does not exist.\r\nCheck the path and try again."));

    const QString wanted = QDir::toNativeSeparators(dir.file(QStringLiteral("movies.mdb")));
    nameBox(dialog)->setText(wanted);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()), wanted);
    // Still the one message from the missing folder: the valid name was taken without a word.
    EXPECT_EQ(prompt.messages.size(), 1);
}

TEST(DesktopPrompt, ABoxBelongsToTheModalWindowUpNowElseToTheMainWindow)
{
    QWidget mainWindow;
    QtPrompt prompt(&mainWindow);
    QList<QWidget*> owners;
    // Closes each box as it comes up, noting the window it belongs to.
    const auto answerNextBox = [&] {
        // message() does not return while its box is up, so the timer is armed beforehand and
        // fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            owners << (box ? box->parentWidget() : nullptr);
            if (box)
                box->close();
        });
    };
    answerNextBox();
    prompt.message(Message{MsgIcon::Information, QStringLiteral("T"), QStringLiteral("Over the main window")});

    QDialog preview(&mainWindow);
    // Runs once exec() is under way, when the preview is the active modal window. The box then
    // opens over it, and reject() ends exec() after the box has closed.
    QTimer::singleShot(0, [&] {
        answerNextBox();
        prompt.message(Message{MsgIcon::Information, QStringLiteral("T"), QStringLiteral("Over the preview")});
        preview.reject();
    });
    preview.exec();
    EXPECT_EQ(owners, (QList<QWidget*>{&mainWindow, &preview}));
}
