// Archives built to attack or confuse the reader: each gives its error text and nothing is ever
// written outside the restore root.
#include "TempFolder.h"
#include "ZipFixtures.h"
#include "backup/ZipCodes.h"
#include "backup/ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

// What one restore run left behind: the reader's code and totals, its printed text joined into one
// string, and how often it asked for a password.
struct Outcome {
    int code = 0;
    ZipTotals totals;
    QString printed;
    int passwordAsks = 0;
};

// Restores the archive below root, answering Yes to each replace question, so an existing file
// survives only if the reader itself refuses to touch it. The callbacks hold references to r,
// which is why the run has to finish before r is returned.
Outcome extract(const QString& archive, const QString& root, const QByteArray& password = {})
{
    Outcome r;
    ZipReaderOptions o;
    o.archive = archive;
    o.extractRoot = root;
    o.list = false;
    ZipReaderCallbacks cb;
    cb.print = [&](const QString& s) { r.printed += s; };
    cb.replace = [](const QString&) { return replace::Yes; };
    cb.password = [&](QByteArray& buf, int size, const QString&) {
        ++r.passwordAsks;
        // A non-zero return tells the reader that no password was given; the member is then
        // skipped with a message and the run still ends with code 0.
        if (password.isEmpty())
            return 1;
        // The buffer is zeroed over its full size first, so the bytes after the password are
        // zeros. The replacement swaps as many bytes as it inserts, which keeps a password shorter
        // than size from changing the buffer's length.
        buf.fill('\0', size);
        buf.replace(0, password.size(), password);
        return 0;
    };
    r.code = ZipReader::run(o, cb, r.totals);
    return r;
}

// A sandbox: the restore root is root/, and outside/ beside it must stay empty.
class Sandbox {
public:
    // Both folders are made up front. If outside/ did not exist, an escaping write could fail just
    // for want of its folder, and the test would pass for the wrong reason.
    Sandbox()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("root"));
        QDir(m_dir.path()).mkpath(QStringLiteral("outside"));
    }
    QString root() const { return m_dir.file(QStringLiteral("root")); }
    QString outside() const { return m_dir.file(QStringLiteral("outside")); }
    QString archive() const { return m_dir.file(QStringLiteral("hostile.zip")); }
    // Everything below the sandbox but the archive and the root's own content.
    QStringList strays() const
    {
        // Works on files alone, so the empty outside/ folder does not count as a stray. Paths are
        // relative to the sandbox, which lets the root/ prefix tell restored files from escaped
        // ones.
        QStringList all = filesBelow(m_dir.path());
        all.removeAll(QStringLiteral("hostile.zip"));
        QStringList out;
        for (const QString& f : all)
            if (!f.startsWith(QStringLiteral("root/")))
                out << f;
        return out;
    }

private:
    TempFolder m_dir;
};

} // namespace

// Names that climb with "../", start at "/" or carry a Windows drive are restored under a cleaned
// name rather than refused, so the run still ends with code 0 and all four files exist below the
// root.
TEST(HostileArchive, TraversalAndAbsoluteNamesStayBelowTheRoot)
{
    Sandbox box;
    ASSERT_TRUE(writeZip(box.archive(), {{"../outside/evil.txt", "x"},
                                         {"a/../../../outside/evil2.txt", "y"},
                                         {"/outside/abs.txt", "z"},
                                         {"C:\\outside\\win.txt", "w"}}));
    const Outcome r = extract(box.archive(), box.root());
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(
        r.printed.contains(QStringLiteral("warning:  skipped \"../\" path component(s) in ../outside/evil.txt\n")));
    EXPECT_TRUE(r.printed.contains(QStringLiteral("warning:  stripped absolute path spec from /outside/abs.txt\n")));
    // The "../" parts are dropped, not resolved: a/../../../outside/evil2.txt keeps its leading a
    // and becomes a/outside/evil2.txt. C:\outside\win.txt loses its drive, and its backslashes
    // become folder separators. The list is in sorted order because filesBelow sorts.
    EXPECT_EQ(filesBelow(box.root()),
              QStringList({QStringLiteral("a/outside/evil2.txt"), QStringLiteral("outside/abs.txt"),
                           QStringLiteral("outside/evil.txt"), QStringLiteral("outside/win.txt")}));
    EXPECT_TRUE(box.strays().isEmpty()) << box.strays().join(QLatin1Char(' ')).toStdString();
}

// Covers links from two sources: one carried by the archive itself, and two lying on the disk
// before the restore, one in place of a folder and one in place of a file. Refused members give
// FormatError at the end but do not stop the members after them.
TEST(HostileArchive, SymlinkMembersAreRefusedAndLinksOnTheWayAreNotFollowed)
{
    Sandbox box;
    // A link member, then a file meant to be written through it.
    ASSERT_TRUE(writeZip(box.archive(), {{"link", "../outside", false, true},
                                         {"link/through.txt", "x"},
                                         {"planted/over.txt", "y"},
                                         {"plain.txt", "ok"}}));
    // A link already on the disk where a folder and a file of the archive go.
    ASSERT_EQ(QFile::link(box.outside(), box.root() + QStringLiteral("/planted")), true);
    // The target holds known text, so a write through the plain.txt link would show as changed
    // content and not only as an extra file.
    writeAll(box.outside() + QStringLiteral("/target.txt"), "keep");
    ASSERT_TRUE(QFile::link(box.outside() + QStringLiteral("/target.txt"), box.root() + QStringLiteral("/plain.txt")));
    const Outcome r = extract(box.archive(), box.root());
    // A refusal has to show in the code as well as in the printed text, even though one member was
    // restored.
    EXPECT_EQ(r.code, zipcode::FormatError);
    EXPECT_EQ(zipErrorText(r.code), QStringLiteral("A generic error in the zipfile format was detected"));
    EXPECT_TRUE(r.printed.contains(QStringLiteral("link: symbolic link, not restored\n"))) << r.printed.toStdString();
    EXPECT_TRUE(r.printed.contains(QStringLiteral(" on its path is a symbolic link or not a folder\n")));
    EXPECT_TRUE(r.printed.contains(
        QStringLiteral("plain.txt: not restored, a symbolic link or folder of that name is in the way\n")));
    // The file meant to go through the link lands in a plain folder below the root.
    EXPECT_EQ(r.totals.written, 1);
    // Because the link member was not created, "link" is free to become a real folder when
    // link/through.txt is restored. That file is the single one counted as written;
    // planted/over.txt and plain.txt are blocked by the links on the disk.
    EXPECT_FALSE(QFileInfo(box.root() + QStringLiteral("/link")).isSymLink());
    EXPECT_EQ(readAll(box.root() + QStringLiteral("/link/through.txt")), "x");
    // The outside folder is checked both for new files and for the old text, since either could
    // change if a link were followed.
    EXPECT_EQ(filesBelow(box.outside()), QStringList({QStringLiteral("target.txt")}));
    EXPECT_EQ(readAll(box.outside() + QStringLiteral("/target.txt")), "keep");
}

// The duplicate is found before anything is written: even the first d/aaa.txt, which is sound by
// itself, is not restored.
TEST(HostileArchive, DuplicateNamesRefuseTheArchive)
{
    Sandbox box;
    ASSERT_TRUE(writeZip(box.archive(), {{"d/aaa.txt", "first"}, {"d/bbb.txt", "second"}}));
    // writeZip adds with the overwrite flag, so it cannot store one name twice; the second name is
    // patched afterwards. Two hits are expected because a zip holds each name in the member's
    // local record and again in the central directory. The names have equal length, so no offset
    // in the archive moves.
    ASSERT_EQ(patchFile(box.archive(), "d/bbb.txt", "d/aaa.txt"), 2);
    const Outcome r = extract(box.archive(), box.root());
    EXPECT_EQ(r.code, zipcode::FormatError);
    EXPECT_TRUE(r.printed.contains(QStringLiteral("d/aaa.txt: stored more than once in the archive\n")));
    EXPECT_TRUE(filesBelow(box.root()).isEmpty());
}

// Runs four kinds of damage through one loop, each with its own code. An older d/two.txt is put in
// place before each restore and must come through unchanged.
TEST(HostileArchive, TruncatedAndDamagedArchives)
{
    const struct {
        const char* what;
        int code;
    } cases[] = {{"truncated", zipcode::UnexpectedEnd},
                 {"not a zip", zipcode::FormatError},
                 {"bad crc", zipcode::SevereFormat},
                 {"empty", zipcode::MissingArchive}};
    for (const auto& c : cases) {
        Sandbox box;
        ASSERT_TRUE(
            writeZip(box.archive(), {{"d/one.txt", sampleText(3000)}, {"d/two.txt", sampleText(3000, 7), true}}));
        QByteArray raw = readAll(box.archive());
        const QString what = QString::fromUtf8(c.what);
        // Cutting off the last third removes the central directory, which a zip keeps at its end.
        if (what == QLatin1String("truncated"))
            raw.truncate(raw.size() * 2 / 3);
        else if (what == QLatin1String("not a zip"))
            raw = "this is no archive, only text that happens to end in .zip\n";
        else if (what == QLatin1String("empty"))
            raw.clear();
        else {
            // The stored member's CRC, in its local and central records.
            const quint32 crc = getU32(raw, raw.lastIndexOf(QByteArray("PK\x01\x02", 4)) + 16);
            QByteArray le(4, '\0');
            putU32(le, 0, crc);
            QByteArray bad(4, '\0');
            putU32(bad, 0, crc ^ 0x5A5A5A5A);
            // Replaces the CRC bytes wherever they occur, which changes both records alike.
            // Patching one alone would test a mismatch between the records instead of data that
            // does not fit its checksum.
            raw.replace(le, bad);
        }
        writeAll(box.archive(), raw);
        // The restore would be allowed to replace this file, as extract answers Yes, so its
        // survival shows that the reader checks a member before it gives up the old content.
        writeAll(box.root() + QStringLiteral("/d/two.txt"), "old two");
        const Outcome r = extract(box.archive(), box.root());
        EXPECT_EQ(r.code, c.code) << c.what << r.printed.toStdString();
        EXPECT_FALSE(r.printed.isEmpty()) << c.what;
        // A damaged member never replaces the good file.
        EXPECT_EQ(readAll(box.root() + QStringLiteral("/d/two.txt")), "old two") << c.what;
        if (what == QLatin1String("bad crc")) {
            EXPECT_TRUE(r.printed.contains(QStringLiteral("/d/two.txt: bad CRC, not restored\n")))
                << r.printed.toStdString();
            EXPECT_EQ(r.totals.written, 1);
            EXPECT_EQ(filesBelow(box.root()), QStringList({QStringLiteral("d/one.txt"), QStringLiteral("d/two.txt")}));
        }
        EXPECT_TRUE(box.strays().isEmpty());
    }
    EXPECT_EQ(zipErrorText(zipcode::UnexpectedEnd), QStringLiteral("Unexpected end of zip file"));
    EXPECT_EQ(zipErrorText(zipcode::MissingArchive), QStringLiteral("Missing or empty zip file"));
}

// The same encrypted archive is restored with the right password, a wrong one and none. A wrong
// password is an error, while declining to give one leaves the code at 0; in both cases no file is
// created.
TEST(HostileArchive, PasswordArchiveAsksAndChecksThePassword)
{
    TempFolder src;
    src.write(QStringLiteral("Data/secret.mdb"), sampleText(500));
    src.write(QStringLiteral("Data/other.mdb"), "other");
    const QString archive = src.file(QStringLiteral("p.zip"));
    // Running zip inside the source folder gives member names that start with Data/, which the
    // checks below rely on. The tool has to be installed, or runTool gives -1 and the test stops
    // here.
    ASSERT_EQ(runTool(QStringLiteral("zip"),
                      {QStringLiteral("-qr"), QStringLiteral("-P"), QStringLiteral("sesame"), archive,
                       QStringLiteral("Data")},
                      nullptr, src.path()),
              0);
    {
        TempFolder root;
        const Outcome r = extract(archive, root.path(), "sesame");
        EXPECT_EQ(r.code, 0) << r.printed.toStdString();
        EXPECT_EQ(r.passwordAsks, 1); // asked once, used for both members
        EXPECT_EQ(readAll(root.file(QStringLiteral("Data/secret.mdb"))), sampleText(500));
        EXPECT_EQ(r.totals.written, 2);
    }
    {
        TempFolder root;
        const Outcome r = extract(archive, root.path(), "wrong!");
        EXPECT_EQ(r.code, zipcode::SevereFormat);
        EXPECT_TRUE(r.printed.contains(QStringLiteral(": incorrect password, not restored\n")))
            << r.printed.toStdString();
        EXPECT_EQ(r.totals.written, 0);
        EXPECT_TRUE(filesBelow(root.path()).isEmpty());
    }
    {
        TempFolder root;
        const Outcome r = extract(archive, root.path());
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.printed.contains(QStringLiteral(": no password given, not restored\n")));
        EXPECT_EQ(r.totals.written, 0);
        EXPECT_TRUE(filesBelow(root.path()).isEmpty());
    }
}

// The classic end record of a zip counts members in 16 bits, up to 65535, so 70000 entries need
// the Zip64 records. Members are spread a thousand to a folder: number 69999 goes to m/69/f69999,
// since 69999 / 1000 is 69.
TEST(HostileArchive, SeventyThousandEntriesListAndRestore)
{
    Sandbox box;
    QList<FixtureMember> members;
    for (int i = 0; i < 70000; ++i)
        members.append(
            {"m/" + QByteArray::number(i / 1000) + "/f" + QByteArray::number(i), QByteArray::number(i), true});
    ASSERT_TRUE(writeZip(box.archive(), members));
    QString out;
    // A second tool reads the archive first, so a failure below points at the reader and not at
    // the fixture.
    EXPECT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), box.archive()}, &out), 0) << out.toStdString();
    const Outcome r = extract(box.archive(), box.root());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.totals.members, 70000);
    EXPECT_EQ(r.totals.written, 70000);
    EXPECT_EQ(readAll(box.root() + QStringLiteral("/m/69/f69999")), "69999");
}

// A member of 1000 real bytes has its size field raised to nearly 4 GiB, once deflated and once
// stored. The reader has to refuse it from the sizes alone and leave no partial file.
TEST(HostileArchive, AMemberClaimingFourGigabytesIsRefused)
{
    for (const bool stored : {false, true}) {
        Sandbox box;
        ASSERT_TRUE(writeZip(box.archive(), {{"big/claim.bin", QByteArray(1000, 'A'), stored}}));
        QByteArray raw = readAll(box.archive());
        // The uncompressed size: offset 22 in the local record, 24 in the central record.
        putU32(raw, raw.indexOf(QByteArray("PK\x03\x04", 4)) + 22, 0xFFFFFFF0u);
        // The first match is the right one because the archive has a single member. 0xFFFFFFF0 is
        // 4294967280, just below 0xFFFFFFFF, the value that would send a reader to a Zip64 field
        // for the real size. Both records get the same claim, so they still agree with each other.
        putU32(raw, raw.indexOf(QByteArray("PK\x01\x02", 4)) + 24, 0xFFFFFFF0u);
        writeAll(box.archive(), raw);
        const Outcome r = extract(box.archive(), box.root());
        EXPECT_EQ(r.code, zipcode::FormatError) << r.printed.toStdString();
        EXPECT_TRUE(r.printed.contains(
            QStringLiteral("big/claim.bin: stored size 4294967280 does not fit its compressed size ")))
            << r.printed.toStdString();
        // The total counts the claimed size even though the member was refused.
        EXPECT_EQ(r.totals.original, 4294967280u);
        EXPECT_TRUE(filesBelow(box.root()).isEmpty());
        EXPECT_TRUE(box.strays().isEmpty());
    }
}
