/*
 * Checks small platform helpers: file existence, path joining, the lock file's location and the
 * printer paper codes. File checks work in temporary folders. The lock path is tested first with
 * every folder passed in, then with the values taken from the environment, which the test changes
 * and puts back.
 */
#include "TempFolder.h"
#include "common/PaperSizes.h"
#include "common/Platform.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace rs;

// An empty file counts as missing, the same as a folder or an empty path.
TEST(FileExists, NeedsAReadableLengthAboveZero)
{
    test::TempFolder dir;
    EXPECT_TRUE(FileExists(dir.write(QStringLiteral("full.mdb"), "x")));
    EXPECT_FALSE(FileExists(dir.write(QStringLiteral("empty.mdb"), "")));
    EXPECT_FALSE(FileExists(dir.file(QStringLiteral("missing.mdb"))));
    EXPECT_FALSE(FileExists(dir.path())); // a folder is not a file
    EXPECT_FALSE(FileExists(QString()));
}

TEST(Paths, JoinAndNamePart)
{
    EXPECT_EQ(joinPath(QStringLiteral("/a/b"), QStringLiteral("c.ini")), QStringLiteral("/a/b/c.ini"));
    EXPECT_EQ(joinPath(QStringLiteral("/a/b/"), QStringLiteral("c.ini")), QStringLiteral("/a/b/c.ini"));
    // The dot in the folder's name must not be taken for part of the file name.
    EXPECT_EQ(fileNamePart(QStringLiteral("/x.y/movies")), QStringLiteral("movies"));
    EXPECT_EQ(fileNamePart(QStringLiteral("movies.mdb")), QStringLiteral("movies.mdb"));
}

TEST(InstanceLock, OneLockPerUser)
{
    test::TempFolder runtime;
    test::TempFolder temp;
    const QString name = QStringLiteral("kfwsReelshlf1");
    // The private runtime folder holds the lock under the plain name.
    EXPECT_EQ(instanceLockPath(name, runtime.path(), temp.path(), QStringLiteral("1000")),
              runtime.file(QStringLiteral("kfwsReelshlf1.lock")));
    // Without one, the shared temporary folder holds one lock per user id.
    for (const QString& missing : {QString(), runtime.file(QStringLiteral("gone"))}) {
        EXPECT_EQ(instanceLockPath(name, missing, temp.path(), QStringLiteral("1000")),
                  temp.file(QStringLiteral("kfwsReelshlf1-1000.lock")));
        EXPECT_NE(instanceLockPath(name, missing, temp.path(), QStringLiteral("1000")),
                  instanceLockPath(name, missing, temp.path(), QStringLiteral("1001")));
    }

    // Later tests in this process see the same environment, so the old value is kept for the end.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(instanceLockPath(name), runtime.file(QStringLiteral("kfwsReelshlf1.lock")));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = instanceLockPath(name);
    EXPECT_TRUE(fallback.startsWith(QDir::toNativeSeparators(QDir::tempPath())));
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("kfwsReelshlf1-%1.lock").arg(::getuid())));
    // A null value means the variable was not set at all. Writing it back would leave it set but
    // empty, so it is removed instead.
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(PaperSizes, CodesMapToRealSheets)
{
    struct Case {
        int code;
        QPageSize::PageSizeId id;
    };
    const Case cases[] = {{1, QPageSize::Letter}, {5, QPageSize::Legal},    {8, QPageSize::A3},   {9, QPageSize::A4},
                          {11, QPageSize::A5},    {20, QPageSize::Comm10E}, {27, QPageSize::DLE}, {66, QPageSize::A2}};
    for (const Case& c : cases) {
        const auto id = pageSizeForPaperCode(c.code);
        // The ASSERT guards the dereference on the next line.
        ASSERT_TRUE(id.has_value()) << c.code;
        EXPECT_EQ(*id, c.id) << c.code;
    }
    EXPECT_FALSE(paperSizeForCode(48).has_value());  // reserved
    EXPECT_FALSE(paperSizeForCode(256).has_value()); // custom: no fixed sheet
    // Being valid and having a sheet are separate questions: 256 is accepted although it gives no
    // size, while 0 and 69 are refused.
    EXPECT_TRUE(isValidPaperCode(256));
    EXPECT_FALSE(isValidPaperCode(69));
    EXPECT_FALSE(isValidPaperCode(0));
}
