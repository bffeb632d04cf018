/*
 * Moves page settings between the engine and a QPrinter, and paints the engine's pages onto the
 * printer. prepare() copies the engine's settings out before a print job and before either dialog
 * opens. takeBack() reads them in again, but only after a dialog was accepted, so a cancelled one
 * leaves the engine as it was.
 */
#include "reports/ui/PrinterOutput.h"

#include "common/Dialogs.h"
#include "common/PaperSizes.h"
#include "common/Twips.h"
#include "reports/PageRenderer.h"

#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace rs {

namespace {

void prepare(QPrinter& printer, const PageEngine& engine)
{
    printer.setPrinterName(engine.device());
    printer.setDocName(engine.jobName());
    printer.setFullPage(true);
    // The sheet in portrait; the orientation turns it, so the pages keep their measures.
    const double w = engine.orientation() == 0 ? engine.pageWidth() : engine.pageHeight();
    // A landscape page 14400 wide and 10080 high gives a sheet 10080 wide and 14400 high, which
    // the Landscape layout turns back.
    const double h = engine.orientation() == 0 ? engine.pageHeight() : engine.pageWidth();
    const auto id = pageSizeForPaperCode(engine.paperSize());
    // A paper code with no Qt page size falls back to the engine's own page measures, in inches.
    const QPageSize size = id ? QPageSize(*id) : QPageSize(QSizeF(w / TwipsPerInch, h / TwipsPerInch), QPageSize::Inch);
    printer.setPageLayout(
        QPageLayout(size, engine.orientation() == 0 ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF()));
    printer.setCopyCount(engine.copies());
    printer.setCollateCopies(engine.collate() != 0);
    // Only the value 2 prints on both sides; takeBack() writes 1 for one-sided.
    printer.setDuplex(engine.duplex() == 2 ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

// Searches upwards, so the lowest code wins if several map to the same size. 256 means that none
// matched, and takeBack() then passes the measures on as custom paper.
int codeForPageSize(const QPageSize& size)
{
    for (int code = 1; code <= 68; ++code)
        if (const auto id = pageSizeForPaperCode(code); id && *id == size.id())
            return code;
    return 256;
}

void takeBack(const QPrinter& printer, PageEngine& engine)
{
    engine.setDevice(printer.printerName());
    const QPageLayout layout = printer.pageLayout();
    engine.setOrientation(layout.orientation() == QPageLayout::Portrait ? 0 : 1);
    const int code = codeForPageSize(layout.pageSize());
    if (code == 256) {
        // QPageLayout does not turn its page size for landscape, so these are the measures of the
        // upright sheet.
        const QSizeF s = layout.pageSize().size(QPageSize::Inch);
        engine.setCustomPaper(s.width() * TwipsPerInch, s.height() * TwipsPerInch);
    }
    engine.setPaperSize(code);
    engine.setCopies(printer.copyCount());
    engine.setCollate(printer.collateCopies() ? 1 : 0);
    engine.setDuplex(printer.duplex() == QPrinter::DuplexNone ? 1 : 2);
}

} // namespace

DeviceCapabilities PrinterOutput::capabilities(const QString& device) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(device);
    if (info.isNull())
        return DeviceCapabilities{false, false, false};
    const auto duplex = info.supportedDuplexModes();
    // The third flag is set when the printer lists long-side or automatic duplex.
    return DeviceCapabilities{true, true,
                              duplex.contains(QPrinter::DuplexLongSide) || duplex.contains(QPrinter::DuplexAuto)};
}

bool PrinterOutput::print(const PageEngine& engine, int from, int to)
{
    // A device name that Qt does not find ends the call before a print job is begun.
    if (QPrinterInfo::printerInfo(engine.device()).isNull())
        return false;
    preparePageBuffers();
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, engine);
    if (!printer.isValid())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // One painter unit is one twip.
    const double scale = printer.resolution() / double(TwipsPerInch);
    for (int p = from; p <= to; ++p) {
        // begin() already opens the first page, so a new one is started only before the later
        // pages; otherwise the job would begin with a blank sheet.
        if (p > from)
            printer.newPage();
        // The scale multiplies into the painter's current transform, so without the restore the
        // second page would be scaled twice. At 720 dots per inch the scale is 0.5.
        painter.save();
        painter.scale(scale, scale);
        renderPage(painter, engine, p);
        painter.restore();
    }
    return painter.end();
}

bool QtPageSetupDialogs::printerSetup(PageEngine& engine)
{
    // This printer only carries settings into the dialog and back; nothing is painted on it.
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, engine);
    QPrintDialog dialog(&printer, m_parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Choosing the printer prints nothing: the confirm button says so.
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    if (m_dialogs.run(dialog) != QDialog::Accepted)
        return false;
    takeBack(printer, engine);
    return true;
}

// Makes the same round trip as printerSetup(), with the page setup dialog in between; false means
// that the engine was not changed.
bool QtPageSetupDialogs::pageSetup(PageEngine& engine)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, engine);
    QPageSetupDialog dialog(&printer, m_parent);
    if (m_dialogs.run(dialog) != QDialog::Accepted)
        return false;
    takeBack(printer, engine);
    return true;
}

} // namespace rs
