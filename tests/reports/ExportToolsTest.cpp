// The exports as other programs read them: RTF in LibreOffice Writer, HTML in an HTML validator.
#include "Fakes.h"
#include "ReportTestSupport.h"
#include "TempFolder.h"
#include "reports/ExportWriters.h"
#include "reports/PageEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

using namespace rs;

namespace {

// Gives a test a freshly composed listing of 90 sample titles, which it exports to the temporary
// folder and hands to an outside program to read.
struct Tools : ::testing::Test {
    Tools()
    {
        // The printer list is filled before the device is set, so the name given to the engine is
        // one the fake printers already report.
        services.printers.list = {QStringLiteral("Laser")};
        engine.setDevice(QStringLiteral("Laser"));
        test::composeSampleListing(engine, services, dir, 90);
    }
    // Exports the composed document and returns the path of the file. ExportRtf selects the RTF
    // writer and any other value the HTML one. The checks are EXPECT because the fatal ASSERT
    // forms need a function returning void.
    QString write(int format, const QString& name)
    {
        const QString path = dir.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(format == ExportRtf ? writeRtf(engine.document(), f) : writeHtml(engine.document(), f));
        // Closing flushes the buffered output, so the copy below and the outside program see the
        // whole file.
        f.close();
        // RS_KEEP_EXPORTS=folder keeps the files to look at.
        if (const QString keep = qEnvironmentVariable("RS_KEEP_EXPORTS"); !keep.isEmpty()) {
            // QFile::copy refuses to overwrite, so the export kept from an earlier run is removed
            // first.
            QFile::remove(keep + u'/' + name);
            QFile::copy(path, keep + u'/' + name);
        }
        return path;
    }
    test::TempFolder dir;
    test::FakeServices services;
    // Holds a pointer into services, so it must stay declared after it: it is then built later and
    // destroyed earlier.
    PageEngine engine{&services.printers};
};

TEST_F(Tools, RtfOpensInLibreOfficeWriterWithEveryRowAndUnwrappedHeadings)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    const QString rtf = write(ExportRtf, QStringLiteral("listing.rtf"));
    // A profile of its own, so a running LibreOffice or a first-start dialog cannot interfere.
    const QString profile = QUrl::fromLocalFile(dir.file(QStringLiteral("lo-profile"))).toString();
    // Starts as a failure value, so the zero check below cannot pass unless runTool stores an exit
    // code.
    int rc = -1;
    test::runTool(soffice,
                  {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                   QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(), rtf},
                  &rc);
    // The converter names its result after the input, so listing.rtf becomes listing.pdf in the
    // output folder.
    const QString pdf = dir.file(QStringLiteral("listing.pdf"));
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(QFile::exists(pdf));
    if (const QString keep = qEnvironmentVariable("RS_KEEP_EXPORTS"); !keep.isEmpty()) {
        QFile::remove(keep + QStringLiteral("/listing-lo.pdf"));
        QFile::copy(pdf, keep + QStringLiteral("/listing-lo.pdf"));
        engine.writePdf(keep + QStringLiteral("/listing-ours.pdf"));
    }
    const int pages = test::pdfPageCount(pdf);
    ASSERT_GE(pages, 1);
    // Same pagination within a page either way: the same measures, padding and fonts.
    EXPECT_LE(std::abs(pages - engine.pageCount()), 1)
        << "LibreOffice " << pages << " pages, ours " << engine.pageCount();
    QString all;
    for (int p = 1; p <= pages; ++p)
        all += test::pdfPageText(pdf, p);
    // Numbers are padded to four digits, so row 7 is looked for as "Sample Title 0007" and cannot
    // be satisfied by row 70.
    for (int i = 1; i <= 90; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("Sample Title %1").arg(i, 4, 10, QLatin1Char('0')))) << i;
    const QStringList first = test::pdfPageLines(pdf, 1);
    // Both captions must stand on one extracted line; a heading cell that wrapped could push part
    // of its text onto another line.
    const auto heading = std::find_if(first.begin(), first.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Star(s)")) && l.contains(QStringLiteral("Location"));
    });
    ASSERT_NE(heading, first.end()) << first.join(u'\n').toStdString();
    EXPECT_TRUE(heading->contains(QStringLiteral("Vol#"))) << heading->toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Reelshelf - Full Listing")));
    EXPECT_TRUE(all.contains(QStringLiteral("Video Library of Jane Doe")));
}

TEST_F(Tools, HtmlPassesTheValidator)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed (scripts/install-deps.sh)";
    const QString html = write(ExportHtml, QStringLiteral("listing.html"));
    int rc = -1;
    QString report;
    {
        // The exit code and report are copied out before the process object goes away. tidy writes
        // its findings to standard error and returns 1 for warnings alone, so the zero check below
        // rejects warnings as well as errors.
        QProcess p;
        p.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), html});
        ASSERT_TRUE(p.waitForFinished(60000));
        rc = p.exitCode();
        report = QString::fromUtf8(p.readAllStandardError());
    }
    EXPECT_EQ(rc, 0) << report.toStdString();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"en\">")));
    // Comparing the last style element with the body tag covers all of them: none may start inside
    // the body.
    EXPECT_LT(text.lastIndexOf(QStringLiteral("<style")), text.indexOf(QStringLiteral("<body")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<footer class=\"band\"><span>Reelshelf Full Listing</span><span>&nbsp;</span>"
                                     "<span>Video Library of Jane Doe</span></footer>")));
}

} // namespace
