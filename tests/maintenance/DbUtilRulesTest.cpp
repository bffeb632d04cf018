/*
 * Checks the rules behind the compact and repair dialog without opening a window: how sizes are
 * written, which explanation belongs to a procedure, when two paths mean one file, and how a
 * repair report becomes a question. Each test calls the function directly and compares its result;
 * only the path test needs files on disk.
 */
#include "engine/Engine.h"
#include "maintenance/DbUtilRules.h"
#include "maintenance/MaintenanceMessages.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace rs;

namespace {

TEST(DbUtilRules, SizesAreWholeKilobytesWithThousandsSeparators)
{
    // Exact halves go to the even neighbour: 512 bytes is 0.5 and gives 0, 1536 is 1.5 and gives
    // 2, 2560 is 2.5 and gives 2 as well. Rounding halves up would give 1, 2 and 3.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0"},
        {511, "0"},
        {512, "0"},
        {1536, "2"},
        {2560, "2"},
        {1024 * 1234567, "1,234,567"},
        {1023 * 1024, "1,023"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbutil::kilobytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(DbUtilRules, TheRepairExplanationHasFiveParagraphs)
{
    const QString text = dbutil::explanationFor(dbutil::Repair);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("1.  You should ALWAYS have a current backup of the file being repaired "
                                       "before starting this procedure.\r\n\r\n2.  Because the 'repair' procedure "
                                       "creates a working copy of the file being processed you must initially "
                                       "have sufficient disk space for both the original and the repaired files. "
                                       "This operation will fail if there isn't enough disk space available."
                                       "\r\n\r\n3.  This procedure requires EXCLUSIVE use of the file to be "
                                       "repaired. If the selected file is currently open and in use it will be "
                                       "closed before processing begins.\r\n\r\n4.  The 'repair' procedure")));
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("be offered this option after a successful 'repair' is completed.\r\n\r\n")));
    const QString compact = dbutil::explanationFor(dbutil::Compact);
    // The compaction text ends with the sentence that closes paragraph three of the repair text;
    // an unknown procedure gets an empty text.
    EXPECT_TRUE(compact.endsWith(QStringLiteral("closed before processing begins.\r\n\r\n")));
    EXPECT_TRUE(compact.contains(QStringLiteral("the file being compacted before")));
    EXPECT_EQ(dbutil::explanationFor(QStringLiteral("DEFRAG")), QString());
}

TEST(DbUtilRules, TheSameFileThroughALinkOrAnotherSpelling)
{
    test::TempFolder dir;
    const QString path = dir.write(QStringLiteral("Movies.mdb"), "x");
    QFile::link(path, dir.file(QStringLiteral("Alias.mdb")));
    EXPECT_TRUE(dbutil::sameFile(dir.file(QStringLiteral("Alias.mdb")), path));
    // No folder named sub exists, so the path has to be tidied as text before the file is looked
    // up.
    EXPECT_TRUE(dbutil::sameFile(dir.path() + QStringLiteral("/./sub/../Movies.mdb"), path));
    EXPECT_FALSE(dbutil::sameFile(dir.file(QStringLiteral("MOVIES.MDB")), path));
    // An empty path matches no file, which covers the case of no file being open.
    EXPECT_FALSE(dbutil::sameFile(QString(), path));
}

TEST(DbUtilRules, TheRepairQuestionSaysWhatCameBack)
{
    // Filled in by hand, so no damaged file is needed. The count appears without a thousands
    // separator, and the loss is listed between the result and the offer to compact.
    RepairReport report;
    report.titles = 9876;
    report.notRecovered = {QStringLiteral("3 damaged pages of the file could not be read.")};
    const Message m = dbmsg::fileRepaired(report);
    EXPECT_EQ(m.title, QStringLiteral("File Repaired"));
    EXPECT_EQ(m.icon, MsgIcon::Question);
    EXPECT_EQ(m.buttons, MsgButtons::YesNo);
    EXPECT_EQ(m.text, QStringLiteral("The file repair was successful!\r\n9876 titles were recovered.\r\n\r\n"
                                     "Not everything could be recovered:\r\n3 damaged pages of the file could not be "
                                     "read.\r\n\r\nRepaired files should be 'compacted' to remove any wasted space ... "
                                     "do you want me to compact the file now?"));
}

} // namespace
