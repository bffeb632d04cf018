/*
 * Checks how recent catalogue paths are shortened for display, how a file enters the four-entry
 * list, and how that list becomes numbered captions. Shortening is tried separately for
 * drive-letter paths and for paths rooted at a slash, each with a table of inputs and expected
 * texts. The caption tests then join the parts: an entry number followed by the shortened path,
 * with unused entries left empty.
 */
#include "catalogue/RecentFiles.h"

#include <QKeySequence>
#include <gtest/gtest.h>

using namespace rs;

// Google Test finds this through the argument's type, so it stands in the global namespace beside
// QString; lookup would miss it inside the unnamed namespace. Failed comparisons then print the
// path as quoted text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct ShortenCase {
    const char* path;
    const char* shown;
};

} // namespace

TEST(ShortenRecentPath, WindowsStylePaths)
{
    // The tail is counted with its leading backslash: \Movies\My Collection.mdb has exactly 25
    // characters and fits. In the single-letter path, \c\d\e\f\g\h\i\j\k\l.mdb has 24, and taking
    // in \b would make 26.
    const ShortenCase cases[] = {
        // fewer than 26 characters: unchanged
        {"C:\\Movies\\home.mdb", "C:\\Movies\\home.mdb"},
        {"C:\\Videos\\Collection1.mdb", "C:\\Videos\\Collection1.mdb"}, // 25 characters
        // 26 and more: drive, "\..." and the longest tail of at most 25 characters
        {"C:\\Program Files\\Movies\\My Collection.mdb", "C:\\...\\Movies\\My Collection.mdb"},
        {"C:\\Folder\\Sub\\Collection01.mdb", "C:\\...\\Sub\\Collection01.mdb"},
        {"D:\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l.mdb", "D:\\...\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l.mdb"},
        // 26 characters, but the tail that fits starts at the root: nothing to gain
        {"C:\\Videos\\Collection12.mdb", "C:\\Videos\\Collection12.mdb"},
        // a tail that starts right after the drive is the whole rest: nothing to shorten
        {"C:\\Twentyfour-char-name.mdb", "C:\\Twentyfour-char-name.mdb"},
        // the file name alone is longer than 25 characters: the whole path
        {"C:\\Data\\A very long catalogue file name.mdb", "C:\\Data\\A very long catalogue file name.mdb"},
    };
    for (const ShortenCase& c : cases)
        EXPECT_EQ(ShortenRecentPathWindows(QString::fromUtf8(c.path)), QString::fromUtf8(c.shown)) << c.path;
}

TEST(ShortenRecentPath, PosixPathsHaveNoDriveLetters)
{
    // The limit of 25 is the same, with the leading slash kept in place of a drive: /videos/My
    // Collection.mdb has exactly 25 characters.
    const ShortenCase cases[] = {
        {"/srv/movies/home.mdb", "/srv/movies/home.mdb"},
        {"/home/me/Collection12.mdb", "/home/me/Collection12.mdb"}, // 25 characters
        {"/home/me/videos/My Collection.mdb", "/.../videos/My Collection.mdb"},
        {"/home/mine/Collection1.mdb", "/.../mine/Collection1.mdb"}, // 26 characters
        {"/x/A very long catalogue file name.mdb", "/x/A very long catalogue file name.mdb"},
        {"/media/usb/a.b/movies.mdb", "/media/usb/a.b/movies.mdb"},
    };
    for (const ShortenCase& c : cases)
        EXPECT_EQ(ShortenRecentPathPosix(QString::fromUtf8(c.path)), QString::fromUtf8(c.shown)) << c.path;
}

TEST(PushRecentFile, MovesEntriesDownAndKeepsEachPathOnce)
{
    struct Case {
        RecentFileList before;
        const char* file;
        // The expected return value: false when the list stays as it was, for a blank name as well
        // as for a file already in front.
        bool changed;
        RecentFileList after;
    };
    const QString a = QStringLiteral("/d/a.mdb"), b = QStringLiteral("/d/b.mdb"), c = QStringLiteral("/d/c.mdb"),
                  d = QStringLiteral("/d/d.mdb"), x = QStringLiteral("/d/x.mdb");
    const Case cases[] = {
        {{a, b, c, d}, "/d/x.mdb", true, {x, a, b, c}}, // new file: the last entry drops
        {{a, b, c, d}, "/d/c.mdb", true, {c, a, b, d}}, // entry 3 moves up
        {{a, b, c, d}, "/d/b.mdb", true, {b, a, c, d}},          {{a, b, c, d}, "/d/d.mdb", true, {d, a, b, c}},
        {{a, b, c, d}, "/d/a.mdb", false, {a, b, c, d}},         // already entry 1
        {{a, {}, {}, {}}, "  /d/x.mdb  ", true, {x, a, {}, {}}}, // trimmed
        {{a, b, {}, {}}, "   ", false, {a, b, {}, {}}},          // blank: nothing
        {RecentFileList{}, "/d/a.mdb", true, {a, {}, {}, {}}},
    };
    for (const Case& t : cases) {
        // The call edits the list in place and the table is const, so each case works on a copy.
        RecentFileList list = t.before;
        EXPECT_EQ(PushRecentFile(list, QString::fromUtf8(t.file)), t.changed) << t.file;
        EXPECT_EQ(list, t.after) << t.file;
    }
}

TEST(RecentFileCaptions, NumberedWithShownPathsAndEmptyForUnused)
{
    const RecentFileList list{QStringLiteral("/srv/movies/home.mdb"),
                              QStringLiteral("/home/me/videos/My Collection.mdb"), QString(), QString()};
    const QStringList captions = RecentFileCaptions(list);
    // Ends the test on a wrong size, since the lines below index all four captions.
    ASSERT_EQ(captions.size(), 4);
    EXPECT_EQ(captions[0], QStringLiteral("&1 /srv/movies/home.mdb"));
    EXPECT_EQ(captions[1], QStringLiteral("&2 /.../videos/My Collection.mdb"));
    EXPECT_TRUE(captions[2].isEmpty());
    EXPECT_TRUE(captions[3].isEmpty());
}

TEST(RecentFileCaptions, AmpersandsInPathsShowAsThemselves)
{
    // In Qt captions a single ampersand makes the next character a shortcut and a doubled one
    // shows as one sign, so those from the path must be doubled.
    const RecentFileList list{QStringLiteral("/srv/Tom & Jerry.mdb"),
                              QStringLiteral("/home/me/Films&Shows/Rock & Roll & More.mdb"), QString(), QString()};
    const QStringList captions = RecentFileCaptions(list);
    EXPECT_EQ(captions[0], QStringLiteral("&1 /srv/Tom && Jerry.mdb"));
    EXPECT_EQ(captions[1], QStringLiteral("&2 /.../Rock && Roll && More.mdb"));
    // The entry's number stays its only mnemonic.
    EXPECT_EQ(QKeySequence::mnemonic(captions[0]), QKeySequence(Qt::ALT | Qt::Key_1));
    EXPECT_EQ(QKeySequence::mnemonic(captions[1]), QKeySequence(Qt::ALT | Qt::Key_2));
}
