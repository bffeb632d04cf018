/*
 * Pins down, byte for byte, how settings are read from and written to an INI file, and what
 * remains on disk when a write fails or its process dies. A test usually prepares a file in its
 * own temporary folder, calls the reader or writer, and compares the raw bytes, the value read
 * back and the messages a scripted prompt collected. Writes are expected to go through a working
 * file beside the target that is renamed into place, which is why the later tests list the whole
 * folder. Tests that need permission bits skip themselves for root.
 */
#include "Fakes.h"
#include "TempFolder.h"
#include "settings/IniDocument.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rs;

namespace {

// Decodes as UTF-8 because some literals hold letters outside Latin-1, such as Ł or 映画.
QString S(const char* s) { return QString::fromUtf8(s); }

// Root bypasses permission bits, so a read-only or unreadable file would not make the writer fail.
bool runningAsRoot() { return ::geteuid() == 0; }

// Nearly every line is a parsing case of its own. Line endings are mixed on purpose: CRLF at
// first, bare LF from [Last] on, and none after the final line.
const QByteArray kReadFixture = "; top comment\r\n"
                                "orphan=before any section\r\n"
                                "[Prefs]\r\n"
                                "dsort=Video Title\r\n"
                                "  Spaced Key \t=  \t spaced value \t\r\n"
                                "quoted=\"  inner  \"\r\n"
                                "single='x'\r\n"
                                "mismatch=\"x'\r\n"
                                "doubled=\"\"x\"\"\r\n"
                                "inline=v ;not a comment\r\n"
                                ";commented=yes\r\n"
                                "  ; indented=comment\r\n"
                                "hash=#kept\r\n"
                                "dup=first\r\n"
                                "DUP=second\r\n"
                                "empty=\r\n"
                                "eq=a=b\r\n"
                                "[ Other ] trailing text\r\n"
                                "k=other\r\n"
                                "[PREFS]\r\n"
                                "late=in a repeated section\r\n"
                                "[Last]\n"
                                "lf=unix line\n"
                                "noend=last line";

} // namespace

TEST(ReadIniKey, FollowsThePlatformReader)
{
    test::TempFolder dir;
    const QString ini = dir.write(S("Reelshlf.ini"), kReadFixture);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // An absent key, a commented key and an empty value all read as an empty string, so a caller
    // cannot tell them apart. Quotes are removed only as a matching outer pair: 'x' gives x and
    // ""x"" gives "x", while "x' stays as it is.
    const Case cases[] = {
        {"Prefs", "dsort", "Video Title"},
        {"PREFS", "DSort", "Video Title"},       // names without regard to case
        {" Prefs ", " dsort ", "Video Title"},   // spaces around the arguments
        {"Prefs", "spaced key", "spaced value"}, // blanks around key and value in the file
        {"Prefs", "quoted", "  inner  "},        // one outer pair of quotes goes, inner blanks stay
        {"Prefs", "single", "x"},
        {"Prefs", "mismatch", "\"x'"},
        {"Prefs", "doubled", "\"x\""},
        {"Prefs", "inline", "v ;not a comment"}, // no comments after a value
        {"Prefs", ";commented", ""},
        {"Prefs", "commented", ""},
        {"Prefs", "indented", ""},
        {"Prefs", "hash", "#kept"},
        {"Prefs", "dup", "first"}, // first occurrence wins
        {"Prefs", "empty", ""},
        {"Prefs", "missing", ""},
        {"Prefs", "eq", "a=b"},
        {"Other", "k", "other"}, // blanks inside the brackets, text after them
        {"Prefs", "late", ""},   // a repeated section is not looked at
        {"", "orphan", ""},      // lines before the first section
        {"Last", "lf", "unix line"},
        {"Last", "noend", "last line"},
        {"Nowhere", "k", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIniKey(S(c.section), S(c.key), ini), S(c.expected)) << c.section << "/" << c.key;
}

TEST(ReadIniKey, NeverFails)
{
    test::TempFolder dir;
    // QString() compares equal to an empty string, so these checks do not tell a null result from
    // an empty one.
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dsort"), dir.file(S("missing.ini"))), QString());
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dsort"), dir.path()), QString()); // a folder
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dsort"), dir.write(S("empty.ini"), "")), QString());
}

TEST(ReadIniKey, ValuesAreCutTo254Characters)
{
    test::TempFolder dir;
    // 300 characters are stored and 254 come back, so the last 46 are dropped without any error.
    const QByteArray longValue(300, 'v');
    const QString ini = dir.write(S("Reelshlf.ini"), "[Files]\r\n1recf=" + longValue + "\r\n");
    EXPECT_EQ(ReadIniKey(S("Files"), S("1recf"), ini), QString(254, QLatin1Char('v')));
}

TEST(ReadIniKey, ReadsEightBitText)
{
    test::TempFolder dir;
    // The byte E9 followed by a plain letter is not valid UTF-8, so the line is taken as
    // Windows-1252: E9 becomes é and 80 becomes €. That code page assigns nothing to 81, which
    // comes through as U+0081.
    const QString ini = dir.write(S("Reelshlf.ini"), "[Prefs]\r\ndnam1=Am\xe9lie \x80\x81\r\n");
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dnam1"), ini), S("Amélie €") + QChar(0x81));
}

TEST(WriteIniKey, ChangesOnlyWhatItMust)
{
    // The comment and the blank line after a1 show where a new key lands: right behind the last
    // key of [A], not at the end of the section.
    const QByteArray base = "; top\r\n"
                            "[A]\r\n"
                            "a1=1\r\n"
                            "; note in A\r\n"
                            "\r\n"
                            "[B]\r\n"
                            "b1=x\r\n";
    // The whole file is compared before and after, so a change to any byte outside the intended
    // line fails the case.
    struct Case {
        const char* what;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // Two magic words turn a write into a deletion: the value DeleteKey removes the key, and the
    // key name DeleteSection removes the section whatever the value is. Deleting takes out every
    // copy, though reading looks at the first one only. CR and LF in a value become one space
    // apiece, so x, CR, LF, [Evil] is stored as x, two spaces, [Evil] and cannot open a new
    // section.
    const Case cases[] = {
        {"rewritten in place, key keeps its spelling", base, "a", "A1", "2",
         "; top\r\n[A]\r\na1=2\r\n; note in A\r\n\r\n[B]\r\nb1=x\r\n"},
        {"new key after the section's last key", base, "A", "new", "v",
         "; top\r\n[A]\r\na1=1\r\nnew=v\r\n; note in A\r\n\r\n[B]\r\nb1=x\r\n"},
        {"new section appended", base, "C", "c1", "z", base + "[C]\r\nc1=z\r\n"},
        {"value written verbatim", base, "B", "b1", " v ",
         "; top\r\n[A]\r\na1=1\r\n; note in A\r\n\r\n[B]\r\nb1= v \r\n"},
        {"empty value", base, "B", "b1", "", "; top\r\n[A]\r\na1=1\r\n; note in A\r\n\r\n[B]\r\nb1=\r\n"},
        {"names lose outer spaces", base, " B ", " b2 ", "y", base + "b2=y\r\n"},
        {"delete key", base, "A", "A1", "DeleteKey", "; top\r\n[A]\r\n; note in A\r\n\r\n[B]\r\nb1=x\r\n"},
        {"delete section", base, "a", "DeleteSection", "anything", "; top\r\n[B]\r\nb1=x\r\n"},
        {"delete missing key", base, "A", "zz", "DeleteKey", base},
        {"delete missing section", base, "Q", "DeleteSection", "", base},
        {"delete every copy of a key", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "DeleteKey", "[A]\r\n"},
        {"delete a repeated section", "[A]\r\na=1\r\n[B]\r\nb=2\r\n[a]\r\na=3\r\n", "A", "DeleteSection", "",
         "[B]\r\nb=2\r\n"},
        {"section without keys", "[A]\r\n[B]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n[B]\r\n"},
        {"last line without an ending", "[A]\na=1", "A", "b", "2", "[A]\na=1\r\nb=2\r\n"},
        {"new section after an unended line", "[A]\na=1", "B", "b", "2", "[A]\na=1\r\n[B]\r\nb=2\r\n"},
        {"line breaks cannot add lines", base, "B", "b1", "x\r\n[Evil]",
         "; top\r\n[A]\r\na1=1\r\n; note in A\r\n\r\n[B]\r\nb1=x  [Evil]\r\n"},
        {"empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's file from reaching the next.
        test::TempFolder dir;
        const QString ini = dir.write(S("Reelshlf.ini"), c.before);
        test::ScriptedPrompt prompt;
        EXPECT_TRUE(WriteIniKey(S(c.section), S(c.key), S(c.value), ini, prompt)) << c.what;
        EXPECT_EQ(dir.read(S("Reelshlf.ini")), c.after) << c.what;
        // Success must be silent, including a deletion that found nothing to delete.
        EXPECT_TRUE(prompt.messages.isEmpty()) << c.what;
    }
}

TEST(WriteIniKey, CreatesAMissingFile)
{
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    const QString ini = dir.file(S("Reelshlf.ini"));
    EXPECT_TRUE(WriteIniKey(S("Files"), S("1recf"), S("/data/movies.mdb"), ini, prompt));
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), QByteArray("[Files]\r\n1recf=/data/movies.mdb\r\n"));
    // Reading back with different letter case shows that lookup ignores case in a file the writer
    // created itself.
    EXPECT_EQ(ReadIniKey(S("files"), S("1RECF"), ini), S("/data/movies.mdb"));
}

TEST(WriteIniKey, DeletingFromAMissingFileCreatesNothing)
{
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    const QString ini = dir.file(S("Reelshlf.ini"));
    // Having nothing to delete counts as success, so both calls return true and leave no empty
    // file behind.
    EXPECT_TRUE(WriteIniKey(S("Files"), S("1recf"), S("DeleteKey"), ini, prompt));
    EXPECT_TRUE(WriteIniKey(S("Files"), S("DeleteSection"), S(""), ini, prompt));
    EXPECT_FALSE(QFile::exists(ini));
}

TEST(WriteIniKey, WritesUtf8SoEveryPathRoundTrips)
{
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    const QString ini = dir.file(S("Reelshlf.ini"));
    // These names go beyond any single eight-bit code page. The film emoji lies outside the 16-bit
    // range and takes two QChars, and the backslashes must not be treated as escapes.
    const QStringList paths{S("/home/Łukasz/Filmy/Kolekcja.mdb"), S("/home/zoë/Ciné “Noir” €.mdb"),
                            S("/home/佐藤/映画.mdb"), S("/home/ana/\U0001F3AC films/cat.mdb"),
                            S("C:\\Videos\\Ωmega ?.mdb")};
    // All five paths are written before the first is read, so a later write that damaged an
    // earlier line would show up.
    for (int i = 0; i < paths.size(); ++i)
        ASSERT_TRUE(WriteIniKey(S("Files"), QString::number(i + 1) + S("recf"), paths.at(i), ini, prompt));
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(ReadIniKey(S("Files"), QString::number(i + 1) + S("recf"), ini), paths.at(i));
    // C5 81 is Ł in UTF-8. Checking raw bytes rules out a reader and writer that merely agree on
    // some other encoding.
    EXPECT_TRUE(dir.read(S("Reelshlf.ini")).startsWith("[Files]\r\n1recf=/home/\xC5\x81ukasz/Filmy/Kolekcja.mdb\r\n"));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST(ReadIniKey, ReadsOlderEightBitLinesBesideUtf8Lines)
{
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    // Written by an older version in Windows-1252, then one line added in UTF-8.
    const QByteArray oldLine = "1recf=C:\\Filme\\Zo\xeb M\xfcller \x96 \x80.mdb";
    // The encoding has to be decided line by line: the first path is not valid UTF-8 and the
    // second is, so one choice for the whole file would garble one of them.
    const QString ini =
        dir.write(S("Reelshlf.ini"), "[Files]\r\n" + oldLine + "\r\n2recf=/home/\xC5\x81ukasz/a.mdb\r\n");
    EXPECT_EQ(ReadIniKey(S("Files"), S("1recf"), ini), S("C:\\Filme\\Zoë Müller – €.mdb"));
    EXPECT_EQ(ReadIniKey(S("Files"), S("2recf"), ini), S("/home/Łukasz/a.mdb"));
    // Adding a third key must copy the old line as bytes. Decoding and encoding it again would
    // turn the single byte EB into C3 AB.
    ASSERT_TRUE(WriteIniKey(S("Files"), S("3recf"), S("/home/Łukasz/b.mdb"), ini, prompt));
    EXPECT_TRUE(dir.read(S("Reelshlf.ini")).contains(QByteArray("\r\n" + oldLine + "\r\n")))
        << "an untouched line keeps its bytes";
    EXPECT_EQ(ReadIniKey(S("Files"), S("1recf"), ini), S("C:\\Filme\\Zoë Müller – €.mdb"));
    EXPECT_EQ(ReadIniKey(S("Files"), S("3recf"), ini), S("/home/Łukasz/b.mdb"));
    // Rewriting the old line writes it in UTF-8.
    ASSERT_TRUE(WriteIniKey(S("Files"), S("1recf"), S("C:\\Filme\\Zoë.mdb"), ini, prompt));
    EXPECT_TRUE(dir.read(S("Reelshlf.ini")).startsWith("[Files]\r\n1recf=C:\\Filme\\Zo\xC3\xAB.mdb\r\n"));
}

TEST(ReadIniKey, AByteOrderMarkIsNotPartOfTheFirstSection)
{
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    // EF BB BF is the UTF-8 byte order mark. If it counted as text, the first line would not begin
    // with a bracket and [Prefs] would not be found.
    const QString ini = dir.write(S("Reelshlf.ini"), "\xEF\xBB\xBF[Prefs]\r\ndnam1=Łukasz\r\n");
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dnam1"), ini), S("Łukasz"));
    ASSERT_TRUE(WriteIniKey(S("Prefs"), S("dsort"), S("Video Title"), ini, prompt));
    // The mark stays at the front after a write, and the new key joins the existing section
    // instead of a second [Prefs].
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), QByteArray("\xEF\xBB\xBF[Prefs]\r\ndnam1=Łukasz\r\ndsort=Video Title\r\n"));
}

TEST(WriteIniKey, EveryByteSurvivesARewriteElsewhere)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        // CR and LF are left out because they would split the line. With zero also excluded, 253
        // byte values remain.
        if (b != '\n' && b != '\r')
            all.append(char(b));
    }
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    // The bytes stand both in a line before the first section and inside a value, so unparsed
    // lines and parsed ones are both covered.
    const QByteArray before = "junk " + all + "\r\n[A]\r\nraw=" + all + "\r\n";
    const QString ini = dir.write(S("Reelshlf.ini"), before);
    ASSERT_TRUE(WriteIniKey(S("B"), S("k"), S("v"), ini, prompt));
    // The writer adds a section at the end and must leave everything before it untouched, even
    // bytes that are valid in no encoding.
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), before + "[B]\r\nk=v\r\n");
}

TEST(WriteIniKey, FailureIsReportedAndReturnsFalse)
{
    test::TempFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("folder.ini")));
    const QString paths[] = {
        dir.file(S("folder.ini")),                  // the settings path is a folder
        dir.file(S("no-such-folder/Reelshlf.ini")), // its folder does not exist
    };
    for (const QString& ini : paths) {
        test::ScriptedPrompt prompt;
        EXPECT_FALSE(WriteIniKey(S("Prefs"), S("dsort"), S("Star(s)"), ini, prompt)) << ini.toStdString();
        // This has to be an ASSERT, since the lines below index the first message.
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(prompt.messages[0].title, S("DATA NOT SAVED"));
        EXPECT_EQ(prompt.messages[0].text,
                  S("Error saving your data to the ") + ini + S(" file ... please investigate."));
        EXPECT_EQ(prompt.messages[0].buttons, MsgButtons::Ok);
    }
    // A failed write must not create the missing folder as a side effect.
    EXPECT_FALSE(QFile::exists(dir.file(S("no-such-folder"))));
}

TEST(WriteIniKey, ReadOnlyFileIsNotReplaced)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root may write read-only files";
    test::TempFolder dir;
    const QByteArray before = "[Prefs]\r\ndsort=Video Title\r\n";
    const QString ini = dir.write(S("Reelshlf.ini"), before);
    // Renaming a new file over this one needs write permission on the folder, not on the file, so
    // the rename alone would succeed. The writer has to respect the file's own permission itself.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
    test::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteIniKey(S("Prefs"), S("dsort"), S("Star(s)"), ini, prompt));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].title, S("DATA NOT SAVED"));
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), before);
}

TEST(WriteIniKey, UnreadableFileIsNotOverwritten)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root may read any file";
    test::TempFolder dir;
    const QByteArray before = "[Prefs]\r\ndsort=Video Title\r\n";
    const QString ini = dir.write(S("Reelshlf.ini"), before);
    // The file can be written but not read. A writer that took it for empty would replace it with
    // dcrit alone and lose dsort.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::WriteOwner));
    test::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteIniKey(S("Prefs"), S("dcrit"), S("Contains"), ini, prompt));
    // Read permission has to come back first, or the comparison below could not open the file.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), before);
}

TEST(WriteIniKey, SomethingThatCannotBeReadIsNeverReplaced)
{
    // A socket exists but cannot be opened for reading, even by root.
    test::TempFolder dir;
    const QByteArray path = dir.file(S("Reelshlf.ini")).toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zero-filling the address terminates the path copied in below. The strict size check keeps at
    // least one of those zeros.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0);
    test::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteIniKey(S("Prefs"), S("dsort"), S("Star(s)"), QString::fromLocal8Bit(path), prompt));
    EXPECT_EQ(prompt.messages.size(), 1);
    // A regular file here would mean that the writer had put a new file in the socket's place.
    EXPECT_FALSE(QFileInfo(QString::fromLocal8Bit(path)).isFile());
    ::close(fd);
}

TEST(WriteIniKey, ReadOnlyFolderFails)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root may write into read-only folders";
    test::TempFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("ro")));
    const QString folder = dir.file(S("ro"));
    const QString ini = folder + S("/Reelshlf.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[A]\r\na=1\r\n");
    f.close();
    // The file itself stays writable, but no working file can be created beside it. The execute
    // bit is kept so that the path can still be reached.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    test::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteIniKey(S("A"), S("a"), S("2"), ini, prompt));
    // Write permission is restored so that the folder's contents can be deleted afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(ReadIniKey(S("A"), S("a"), ini), S("1"));
}

TEST(WriteFileAtomically, AnInterruptedWriteLeavesTheOldFileWhole)
{
    test::TempFolder dir;
    const QByteArray before = "[Prefs]\r\ndsort=Video Title\r\n";
    const QString ini = dir.write(S("Reelshlf.ini"), before);
    // Content quite unlike the old file makes a partial or premature replacement easy to spot.
    const QByteArray after(100000, 'x');
    // The process "dies" after writing the new bytes and before the rename.
    EXPECT_THROW(writeFileAtomically(ini, after,
                                     [&] {
                                         // While the hook runs, the new bytes exist only in the
                                         // working file and the target still holds the old ones.
                                         EXPECT_EQ(dir.read(S("Reelshlf.ini")), before);
                                         throw std::runtime_error("killed");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), before);
    // An exception unwinds the stack, so the working file is cleaned up here. A killed process
    // gets no such chance, as the next two tests show. Hidden files are listed too, in case the
    // working file is one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{S("Reelshlf.ini")});

    // The same call without a hook goes through, so the aborted attempt left nothing that blocks a
    // later one.
    ASSERT_TRUE(writeFileAtomically(ini, after));
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), after);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{S("Reelshlf.ini")});
}

// Fault campaign: a writer killed at random moments leaves the settings file whole (old or new
// value), and the next write clears whatever working files the kills left behind.
TEST(WriteFileAtomically, WorkingFilesOfKilledWritersAreClearedByTheNextWrite)
{
    test::TempFolder dir;
    test::ScriptedPrompt prompt;
    const QString ini = dir.write(S("Reelshlf.ini"), "[Prefs]\r\ndcount=0\r\n");
    // The long value makes the file larger and a write slower, which gives a kill more chance to
    // land in the middle of one.
    const QString filler(4000, QLatin1Char('x'));
    // Counted for the failure message but not asserted, because whether a kill hits the moment
    // between creating and renaming is chance.
    int leftoverRounds = 0;
    // A fixed seed repeats the same delays, though scheduling still varies where in a write the
    // kill lands.
    srand(12345);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child can end only by the signal and does not run on
            // into the rest of the test.
            for (int i = 1;; ++i) {
                WriteIniKey(S("Prefs"), S("dfill"), filler + QString::number(i), ini, prompt);
                WriteIniKey(S("Prefs"), S("dcount"), QString::number(i), ini, prompt);
            }
        }
        ::usleep(useconds_t(1000 + rand() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child to be gone ensures that no write is still under way when the file
        // is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        bool whole = false;
        // dcount holds a complete number before and after any write, so a failed conversion means
        // that the file was missing, cut short or mixed.
        ReadIniKey(S("Prefs"), S("dcount"), ini).toInt(&whole);
        EXPECT_TRUE(whole) << "round " << round;
        // One entry is the settings file itself; anything more is a working file.
        if (QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() > 1)
            ++leftoverRounds;
    }
    ASSERT_TRUE(WriteIniKey(S("Prefs"), S("dsort"), S("Video Title"), ini, prompt));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{S("Reelshlf.ini")})
        << leftoverRounds << " of 30 kills left a working file";
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dsort"), ini), S("Video Title"));
}

TEST(WriteFileAtomically, AWriterKilledBeforeTheRenameLeavesAWorkingFileTheNextWriteRemoves)
{
    test::TempFolder dir;
    const QByteArray before = "[Prefs]\r\ndsort=Video Title\r\n";
    const QString ini = dir.write(S("Reelshlf.ini"), before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL inside the hook ends the process with no cleanup at all, at a fixed point
        // instead of a random one.
        writeFileAtomically(ini, QByteArray(100000, 'x'), [] { ::raise(SIGKILL); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by signal proves that the hook was reached; otherwise the child would have exited
    // normally.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), before);
    // The writer's process id is part of the name: process 4321 would leave Reelshlf.ini.4321.tmp.
    // That lets a later writer tell a dead owner's file from a live one's.
    const QString working = S("Reelshlf.ini.%1.tmp").arg(child);
    // entryList sorts by name, so the expected list must be in that order too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({S("Reelshlf.ini"), working}));
    // A file of that shape whose writer still runs is left alone.
    const QString ours = S("Reelshlf.ini.%1.tmp").arg(::getppid());
    // The parent process normally outlives this test, so its id stands for another writer that is
    // still running.
    dir.write(ours, "in use");

    test::ScriptedPrompt prompt;
    ASSERT_TRUE(WriteIniKey(S("Prefs"), S("dsrch"), S("Notes"), ini, prompt));
    // One write removes the dead child's file and keeps the one whose process is alive. Clearing
    // by name pattern alone would pull a working file away from its writer.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({S("Reelshlf.ini"), ours}));
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), before + "dsrch=Notes\r\n");
}
