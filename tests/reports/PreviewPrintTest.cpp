/*
 * Checks that the preview widget, the PDF writer and a CUPS queue yield the same pages from one
 * engine. A sample listing is composed into a page engine, and its PDF, turned into images, serves
 * as the reference for what the widget draws and what the queue prints. The preview and
 * setup-dialog tests run on fake printers, while the queue tests drive command line tools and skip
 * themselves when the queue is absent. Queue tests note the time before printing, since the output
 * is found by its file time, and delete what they found before printing again.
 */
#include "Fakes.h"
#include "ReportTestSupport.h"
#include "TempFolder.h"
#include "common/ui/DesktopServices.h"
#include "reports/PageEngine.h"
#include "reports/PageRenderer.h"
#include "reports/PreviewRules.h"
#include "reports/ui/PreviewWidget.h"
#include "reports/ui/PrinterOutput.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace rs;

namespace {

// Mean grey level difference of two page images over blocks of 8x8 pixels, and the worst block:
// small when the same things stand in the same places, whatever the two rasterisers' edges.
struct Difference {
    // Both start at the widest possible grey difference, so a result nobody filled in fails the
    // limits instead of passing them.
    double mean = 255;
    double worst = 255;
};

// Takes the second image to the size of the first, so the first argument sets the block grid.
// Summing over a block before taking the difference lets edge pixels that differ in smoothing
// cancel out, while text in another place still shows. For instance a white block (64 x 255 =
// 16320) against one with a black row of 8 pixels (14280) differs by 2040 / 64, about 31.9.
Difference compareImages(const QImage& a0, const QImage& b0)
{
    // One byte per pixel is what lets the scan lines below be read as plain grey values.
    const QImage a = a0.convertToFormat(QImage::Format_Grayscale8);
    const QImage b =
        b0.convertToFormat(QImage::Format_Grayscale8).scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int block = 8;
    double total = 0, worst = 0;
    int blocks = 0;
    // Only whole blocks count: with a width of 850, 106 blocks cover 848 columns and the last two
    // are not compared.
    for (int by = 0; by + block <= a.height(); by += block)
        for (int bx = 0; bx + block <= a.width(); bx += block) {
            double sa = 0, sb = 0;
            for (int y = by; y < by + block; ++y) {
                const uchar* la = a.constScanLine(y);
                const uchar* lb = b.constScanLine(y);
                for (int x = bx; x < bx + block; ++x) {
                    sa += la[x];
                    sb += lb[x];
                }
            }
            const double d = std::abs(sa - sb) / (block * block);
            total += d;
            worst = std::max(worst, d);
            ++blocks;
        }
    // With no whole block, as for a null image, the mean becomes 255 while the worst stays 0, so
    // it is the mean that reveals that case.
    return Difference{blocks ? total / blocks : 255, worst};
}

// Renders one page, counted from 1, through pdftoppm and loads the result. The stem is a path
// without extension: with -singlefile the tool adds just .png and no page number. The image is
// null if the tool wrote nothing, so callers check it before comparing.
QImage pdfPageImage(const QString& pdf, int page, int dpi, const QString& stem)
{
    test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                               QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// Gives each test an engine on a fake printer with the sample listing already composed. The engine
// keeps a pointer to the printers inside services, so services has to stay declared before it.
struct Preview : ::testing::Test {
    Preview()
    {
        // The list is filled before the device is chosen, so that the name set next is one the
        // fake printers know.
        services.printers.list = {QStringLiteral("Laser")};
        engine.setDevice(QStringLiteral("Laser"));
        test::composeSampleListing(engine, services, dir, 90);
    }
    test::TempFolder dir;
    test::FakeServices services;
    PageEngine engine{&services.printers};
};

TEST_F(Preview, ShowsThePagesAsThePdfDoes)
{
    ASSERT_GE(engine.pageCount(), 3);
    const QString pdf = dir.file(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(engine.writePdf(pdf));
    ASSERT_EQ(test::pdfPageCount(pdf), engine.pageCount());

    PreviewWidget preview(engine);
    const int dpi = int(preview.dpi());
    engine.setZoomMode(0);
    engine.setZoomPercent(100);
    // Room for a whole 8.5 x 11 page at 100 percent plus a margin, since a grab of the viewport
    // only holds what fits in it. At 96 dpi this would be 876 x 1116.
    preview.resize(int(8.5 * dpi) + 60, int(11 * dpi) + 60);
    preview.show();
    // The first, a middle and the last page; the page count of at least 3 asserted above keeps
    // them distinct.
    for (int page : {1, 2, engine.pageCount()}) {
        preview.showPage(page);
        const auto places = preview.placements();
        ASSERT_EQ(places.size(), 1);
        // The aligned rectangle rounds outwards, so a page at a fractional position loses no edge
        // pixels; the extra pixel at most is scaled away in the comparison.
        const QImage shot = preview.viewport()->grab(places[0].rect.toAlignedRect()).toImage();
        // Rendered at the widget's own dpi, so that both images have nearly the same size and
        // scaling blurs little.
        const QImage ref = pdfPageImage(pdf, page, dpi, dir.file(QStringLiteral("ref%1").arg(page)));
        ASSERT_FALSE(ref.isNull());
        const Difference d = compareImages(shot, ref);
        EXPECT_LT(d.mean, 4.0) << "page " << page;
        EXPECT_LT(d.worst, 70.0) << "page " << page;
    }
    // A page drawn shifted by a line's height is far off: the measure tells pages apart.
    preview.showPage(2);
    const QImage other = preview.viewport()->grab(preview.placements()[0].rect.toAlignedRect()).toImage();
    const QImage ref1 = pdfPageImage(pdf, 1, dpi, dir.file(QStringLiteral("ref1b")));
    // Page 2 against page 1 must exceed twice the limit of 4 used above, or that limit would prove
    // nothing.
    EXPECT_GT(compareImages(other, ref1).mean, 8.0);
}

TEST_F(Preview, ZoomModesPlaceThePages)
{
    PreviewWidget preview(engine);
    preview.resize(900, 700);
    preview.show();
    const QSize view = preview.viewport()->size();
    const double aspect = engine.pageWidth() / engine.pageHeight();
    const int g = PreviewWidget::Gap;
    // Each case holds a zoom mode, the page asked for and the pages expected first, in order. Mode
    // 2 is asked for page 2 yet must begin with page 1, as the two stand side by side.
    struct Case {
        int mode;
        int shown;
        QList<int> pages;
    } cases[] = {{0, 2, {2}}, {1, 1, {1, 2, 3}}, {2, 2, {1, 2}}, {3, 3, {3}}, {4, 1, {1}}, {5, 1, {1}}};
    for (const auto& c : cases) {
        engine.setZoomMode(c.mode);
        engine.setZoomPercent(50);
        engine.setPreviewPage(c.shown);
        // The engine was changed directly and not through the widget, so the widget is refreshed
        // before its placements are read.
        preview.refresh();
        const auto places = preview.placements();
        // At least, not exactly: a mode may place more pages than the case lists, and only the
        // leading ones are checked.
        ASSERT_GE(places.size(), c.pages.size()) << "mode " << c.mode;
        for (int i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(places[i].page, c.pages[i]) << "mode " << c.mode;
        const QRectF r = places[0].rect;
        switch (c.mode) {
        // The only case whose expected size uses the 50 percent: at 96 dpi, 8.5 x 96 x 0.5 = 408
        // pixels.
        case 0: EXPECT_NEAR(r.width(), 8.5 * preview.dpi() * 0.5, 1); break;
        // Four pages in a row: a gap at either side and three between them leave the rest to
        // share. With a gap of 10 and a view 890 wide, that is (890 - 50) / 4 = 210.
        case 1: EXPECT_NEAR(r.width(), (view.width() - 2 * g - 3 * g) / 4.0, 1); break;
        case 2:
            EXPECT_NEAR(places[1].rect.left() - r.right(), g, 1);
            EXPECT_LE(r.height(), view.height() - 2 * g + 1);
            break;
        case 3:
            // Whole, above the zoom caption's band.
            EXPECT_NEAR(r.height(), view.height() - preview.captionBand() - 2 * g, 1);
            EXPECT_LE(r.bottom(), view.height() - preview.captionBand());
            EXPECT_LE(r.width(), view.width());
            break;
        case 4: EXPECT_NEAR(r.width(), view.width() - 2 * g, 1); break;
        case 5:
            EXPECT_NEAR(r.width(), view.width() - 2 * g, 1);
            EXPECT_NEAR(r.height(), view.height() - 2 * g, 1);
            break;
        }
        // Mode 5 fills the view in both directions and so gives up the page's proportions, which
        // the other modes must keep.
        if (c.mode != 5) {
            EXPECT_NEAR(r.width() / r.height(), aspect, 0.01) << "mode " << c.mode;
        }
    }
}

// Counts the engine's zoom notifications, so a test can tell one change from none or several.
class ZoomLog final : public PageEvents {
public:
    void zoomChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(Preview, KeysTurnPagesAndCtrlWheelZooms)
{
    ZoomLog log;
    // Attached before the mode is set: the count of exactly 1 further down also demands that
    // neither setting the mode nor turning pages reports a zoom change.
    engine.setListener(&log);
    PreviewWidget preview(engine);
    preview.resize(600, 500);
    preview.show();
    engine.setZoomMode(3);
    preview.showPage(1);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(engine.previewPage(), 2);
    QTest::keyClick(&preview, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(engine.previewPage(), engine.pageCount());
    // Already on the last page, so a further page down must stay there.
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(engine.previewPage(), engine.pageCount());
    QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(engine.previewPage(), 1);
    QTest::keyClick(&preview, Qt::Key_Plus);
    EXPECT_EQ(log.changes, 1);
    // Zooming by key leaves the mode 3 set above for mode 0, the one that follows the percentage.
    EXPECT_EQ(engine.zoomMode(), 0);
    EXPECT_GT(engine.zoomPercent(), 10);
    // The log dies with this test body but the engine belongs to the fixture and outlives it, so
    // the pointer must be cleared first.
    engine.setListener(nullptr);
}

// The newest PDF cups-pdf wrote after since, once it is complete.
QString waitForCupsPdf(const QDateTime& since, int timeoutMs)
{
    const QStringList folders = {QDir::homePath() + QStringLiteral("/PDF"), QStringLiteral("/root/PDF"),
                                 QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Looked for afresh each round, so a file that appears later can replace an earlier
        // candidate.
        QFileInfo newest;
        // File times up to one second before the given moment are accepted, to allow for coarse
        // time stamps: from 12:00:05 on, a file of 12:00:04 still counts. A leftover of the
        // previous job could pass too, which is why callers delete their files.
        for (const QString& f : folders)
            for (const QFileInfo& fi : QDir(f).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
                if (fi.lastModified() >= since.addSecs(-1)
                    && (!newest.exists() || fi.lastModified() > newest.lastModified()))
                    newest = fi;
        // A page count above zero is the sign that the file can be read; otherwise the loop waits
        // and tries again.
        if (newest.exists() && test::pdfPageCount(newest.filePath()) > 0)
            return newest.filePath();
        QThread::msleep(250);
    }
    return QString();
}

TEST(CupsPrinting, RealQueuePrintsTheSamePagesAsThePdf)
{
    const QString queue = qEnvironmentVariable("RS_CUPS_QUEUE", QStringLiteral("RsTestPDF"));
    int rc = 0;
    test::runTool(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue}, &rc);
    // A failing lpstat means the queue is not there, which is a matter of the machine and not a
    // test failure.
    if (rc != 0)
        GTEST_SKIP() << "no CUPS queue " << queue.toStdString() << " (scripts/cups-test-queue.sh start needs root)";

    QtPrinters printers;
    ASSERT_TRUE(printers.devices().contains(queue));
    test::TempFolder dir;
    test::FakeServices services;
    PageEngine engine(&printers);
    PrinterOutput output;
    engine.setOutput(&output);
    engine.setDevice(queue);
    ASSERT_EQ(engine.device(), queue);
    engine.setJobName(QStringLiteral("Reelshelf Report"));
    test::composeSampleListing(engine, services, dir, 90);
    const QString pdf = dir.file(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(engine.writePdf(pdf));
    const int pages = test::pdfPageCount(pdf);
    ASSERT_GE(pages, 3);

    // Taken just before printing, so that the wait does not pick up older output.
    const QDateTime start = QDateTime::currentDateTime();
    ASSERT_TRUE(engine.printDoc());
    const QString printed = waitForCupsPdf(start, 60000);
    ASSERT_FALSE(printed.isEmpty()) << "no output from the queue";
    EXPECT_EQ(test::pdfPageCount(printed), pages);
    // The queue's output went through Ghostscript: compare its look, not its text.
    for (int page : {1, pages}) {
        const QImage ours = pdfPageImage(pdf, page, 50, dir.file(QStringLiteral("ours%1").arg(page)));
        const QImage theirs = pdfPageImage(printed, page, 50, dir.file(QStringLiteral("cups%1").arg(page)));
        ASSERT_FALSE(ours.isNull());
        ASSERT_FALSE(theirs.isNull());
        const Difference d = compareImages(ours, theirs);
        // Looser than the preview's limit, and without one for the worst block, since another
        // program has redrawn these pages.
        EXPECT_LT(d.mean, 6.0) << "page " << page;
    }
    // RS_KEEP_PDF=folder keeps both files to look at.
    if (const QString keep = qEnvironmentVariable("RS_KEEP_PDF"); !keep.isEmpty()) {
        // QFile::copy does not overwrite, so files kept from an earlier run have to go first.
        QFile::remove(keep + QStringLiteral("/cups-sample.pdf"));
        QFile::remove(keep + QStringLiteral("/sample.pdf"));
        QFile::copy(printed, keep + QStringLiteral("/cups-sample.pdf"));
        QFile::copy(pdf, keep + QStringLiteral("/sample.pdf"));
    }
    // Removed before the next job, so the wait below cannot mistake this file for the range's
    // output.
    QFile::remove(printed);

    // A range prints just those pages.
    const QDateTime again = QDateTime::currentDateTime();
    ASSERT_TRUE(engine.printPages(2, 3));
    const QString range = waitForCupsPdf(again, 60000);
    ASSERT_FALSE(range.isEmpty());
    EXPECT_EQ(test::pdfPageCount(range), 2);
    QFile::remove(range);
}

} // namespace

namespace {

// Tells by lpstat's exit code whether the queue exists.
bool cupsQueueReady(const QString& queue)
{
    int rc = 0;
    test::runTool(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue}, &rc);
    return rc == 0;
}

// A job as CUPS keeps it: the copies it asks for, its collation and the pages of the document it
// was given (the spooled file, before any filter made copies of it).
struct QueueJob {
    // The -1 values mean not read yet, so they cannot be taken for a real job or count.
    int id = -1;
    int copies = -1;
    bool collate = false;
    int documentPages = -1;
};

// Finds the highest job number on the queue, or -1 if it has had none. Finished jobs are asked for
// as well, because a job may be done before anyone looks.
int newestJobId(const QString& queue)
{
    int newest = -1;
    const QString jobs = test::runTool(QStringLiteral("lpstat"),
                                       {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    // Matches the queue name, a hyphen and the number at the start of each line: RsTestPDF-41
    // gives 41, while RsTestPDFSpare-42 is left out. The name is escaped, as it may hold
    // characters special to the pattern.
    const QRegularExpression id(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(queue)),
                                QRegularExpression::MultilineOption);
    for (auto it = id.globalMatch(jobs); it.hasNext();)
        newest = std::max(newest, it.next().captured(1).toInt());
    return newest;
}

// Joins two sources: the attributes ipptool prints for the job, and the spooled document itself,
// whose pages are counted.
QueueJob readJob(int id)
{
    QueueJob job;
    job.id = id;
    const QString attrs = test::runTool(QStringLiteral("ipptool"),
                                        {QStringLiteral("-tv"), QStringLiteral("ipp://localhost/jobs/%1").arg(id),
                                         QStringLiteral("get-job-attributes.test")});
    const auto copies = QRegularExpression(QStringLiteral("\\bcopies \\(integer\\) = (\\d+)")).match(attrs);
    job.copies = copies.hasMatch() ? copies.captured(1).toInt() : 1; // a job without it asks for one
    job.collate = attrs.contains(QStringLiteral("Collate (boolean) = true"));
    // The spool name pads the job number to five digits, so job 41 is read from d00041-001.
    job.documentPages = test::pdfPageCount(QStringLiteral("/var/spool/cups/d%1-001").arg(id, 5, 10, QLatin1Char('0')));
    return job;
}

// Sets up a real queue with the sample listing. The engine holds a pointer to the printers, so
// they are declared before it.
struct CupsCopies : ::testing::Test {
    void SetUp() override
    {
        queue = qEnvironmentVariable("RS_CUPS_QUEUE", QStringLiteral("RsTestPDF"));
        // Skipping in SetUp also keeps the test body from running.
        if (!cupsQueueReady(queue))
            GTEST_SKIP() << "no CUPS queue " << queue.toStdString();
        engine.setOutput(&output);
        engine.setDevice(queue);
        test::composeSampleListing(engine, services, dir, 90);
        // The tests print up to page 3, so the listing must reach that far.
        ASSERT_GE(engine.pageCount(), 3);
    }

    // Prints the range and returns the job and the page count of what the queue printed.
    std::pair<QueueJob, int> print(int from, int to, int copies, int collate)
    {
        // Copies and collation are engine settings that printPages picks up, so they are set
        // before the call.
        engine.setCopies(copies);
        engine.setCollate(collate);
        // Remembered so that the check below can prove the job read back is a new one. This relies
        // on nobody else printing to the queue meanwhile.
        const int before = newestJobId(queue);
        const QDateTime start = QDateTime::currentDateTime();
        // The checks here are EXPECT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(engine.printPages(from, to));
        const QString printed = waitForCupsPdf(start, 60000);
        EXPECT_FALSE(printed.isEmpty()) << "no output from the queue";
        const int printedPages = test::pdfPageCount(printed);
        QFile::remove(printed);
        // Looked up after the output has arrived, when the job is sure to be listed.
        const int id = newestJobId(queue);
        EXPECT_GT(id, before);
        return {readJob(id), printedPages};
    }

    QString queue;
    QtPrinters printers;
    test::TempFolder dir;
    test::FakeServices services;
    PageEngine engine{&printers};
    PrinterOutput output;
};

TEST_F(CupsCopies, TwoCollatedCopiesOfPagesTwoToThreeAreOneSetAskedTwice)
{
    // The queue's PPD has no duplex: the probe leaves the two-sided box off and disabled.
    const OutputOptions probed = probeOutput(engine, true, false, false);
    EXPECT_FALSE(probed.twoSidedEnabled);
    EXPECT_FALSE(probed.twoSidedChecked);
    EXPECT_TRUE(probed.copiesEnabled);
    EXPECT_TRUE(probed.collateEnabled);
    EXPECT_EQ(engine.duplex(), 1);

    const auto [job, printed] = print(2, 3, 2, 1);
    EXPECT_EQ(job.documentPages, 2);
    EXPECT_EQ(job.copies, 2);
    EXPECT_TRUE(job.collate);
    // CUPS makes the two sets from the one it was given: two sets of two pages, not four.
    EXPECT_EQ(printed, 4);
}

TEST_F(CupsCopies, ThreeCollatedCopiesOfOnePageMakeThreeSheets)
{
    // The document stays at one page and the copies travel as a number with the job; sending the
    // page three times as well would print 9 sheets instead of 3.
    const auto [job, printed] = print(1, 1, 3, 1);
    EXPECT_EQ(job.documentPages, 1);
    EXPECT_EQ(job.copies, 3);
    EXPECT_EQ(printed, 3);
}

// Uncollated copies are the printer's to make (this queue's filters leave them to the device).
TEST_F(CupsCopies, UncollatedCopiesAreAskedOfThePrinter)
{
    // Only the job is looked at; the printed page count says nothing here, as the copies are not
    // made in the queue.
    const QueueJob job = print(2, 3, 3, 0).first;
    EXPECT_EQ(job.documentPages, 2);
    EXPECT_EQ(job.copies, 3);
    EXPECT_FALSE(job.collate);
}

TEST(CupsPrinting, PausedOrVanishedQueueDoesNotHang)
{
    const QString queue = qEnvironmentVariable("RS_CUPS_QUEUE", QStringLiteral("RsTestPDF"));
    if (!cupsQueueReady(queue))
        GTEST_SKIP() << "no CUPS queue " << queue.toStdString();
    // A queue of our own, paused, then removed.
    const QString spare = queue + QStringLiteral("Spare");
    int rc = 0;
    test::runTool(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), spare, QStringLiteral("-E"), QStringLiteral("-v"),
                   QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                   QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")},
                  &rc);
    // Adding a queue needs rights the user may lack, so this too skips rather than fails.
    if (rc != 0)
        GTEST_SKIP() << "lpadmin cannot add a queue here";
    QtPrinters printers;
    test::TempFolder dir;
    test::FakeServices services;
    PageEngine engine(&printers);
    PrinterOutput output;
    engine.setOutput(&output);
    engine.setDevice(spare);
    ASSERT_EQ(engine.device(), spare);
    test::composeSampleListing(engine, services, dir, 30);
    // Disabling stops the printing but not the accepting of jobs, so the job below can still be
    // handed over.
    test::runTool(QStringLiteral("cupsdisable"), {spare});
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(engine.printPages(1, 1)); // queued on the paused queue
    // The call must come back once the job is queued, without waiting for paper that will not
    // come.
    EXPECT_LT(timer.elapsed(), 30000);
    // The waiting job is cancelled before its queue is deleted.
    test::runTool(QStringLiteral("cancel"), {QStringLiteral("-a"), spare});
    test::runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), spare});
    // Gone: the engine says so at once.
    EXPECT_FALSE(engine.printPages(1, 1));
    EXPECT_EQ(engine.error(), engine_err::NoDevice);
    EXPECT_FALSE(output.capabilities(spare).copies);
}

} // namespace

// Runs the printer setup with a scripted dialog in place of a user, collects the text of each OK
// button found and rejects the dialog.
TEST(PrinterSetup, ConfirmButtonSaysOkNotPrint)
{
    test::FakePrinters printers;
    PageEngine engine(&printers);
    test::ScriptedDialogs dialogs;
    QStringList confirm;
    dialogs.script([&](QDialog& dialog) {
        for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                confirm << ok->text();
        // Rejecting makes printerSetup return false, which is expected below.
        return int(QDialog::Rejected);
    });
    QtPageSetupDialogs setup(dialogs);
    EXPECT_FALSE(setup.printerSetup(engine));
    // Comparing the whole list also requires that exactly one such button was seen; had the dialog
    // never opened, the list would be empty and the test would fail.
    EXPECT_EQ(confirm, QStringList{QStringLiteral("OK")});
}
