/*
 * Draws a page's display list with a painter, and writes a whole document as a PDF by running that
 * same drawing for each page. Both work in twips: the PDF writer is set to 1440 units per inch, so
 * renderPage needs no scaling there. The PDF grows in a temporary file that takes the target's
 * name only after it has been flushed without error.
 */
#include "reports/PageRenderer.h"

#include "common/Twips.h"
#include "reports/PageEngine.h"

#include <QFileInfo>
#include <QTemporaryFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace rs {

// A number outside 1 to the page count draws nothing. Fills come first, then lines, then texts, so
// rules and words stay visible on shaded areas.
void renderPage(QPainter& painter, const PageEngine& engine, int number)
{
    if (number < 1 || number > engine.pageCount())
        return;
    const Page& page = engine.page(number);
    painter.save();
    for (const PageFill& f : page.fills)
        painter.fillRect(QRectF(f.x, f.y, f.w, f.h), QColor::fromRgb(f.color));
    QPen pen(Qt::black);
    // Flat caps end a line exactly at its coordinates; Qt's default square cap would add half the
    // pen width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    for (const PageLine& l : page.lines) {
        pen.setWidthF(l.width);
        painter.setPen(pen);
        painter.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
    }
    painter.setPen(Qt::black);
    // No 16-bit font index equals -1, so the first text sets its font; after that the font is set
    // only when the index changes.
    int current = -1;
    for (const PageText& t : page.texts) {
        if (t.font != current) {
            painter.setFont(engine.fonts().font(t.font));
            current = t.font;
        }
        painter.drawText(QPointF(t.x, t.baseline), t.text);
    }
    painter.restore();
}

void preparePageBuffers()
{
#ifdef __GLIBC__
    // The static makes the settings once per process, however often this is called. A refused
    // setting skips those after it and is not reported.
    static const bool done = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) != 0
                             && mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) != 0
                             && mallopt(M_TOP_PAD, 16 * 1024 * 1024) != 0;
    (void)done;
#endif
}

bool PageEngine::writePdf(const QString& path, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Written beside the target and put in its place when complete: never a partial file. A plain
    // file under a temporary name, since the PDF writer is slow on a save file's device.
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("A folder of that name exists."));
    preparePageBuffers();
    // Being in the target's folder, the file can be renamed without copying. Until auto-removal is
    // switched off, each early return deletes it.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return fail(file.errorString());
    {
        // The inner block destroys painter and writer before the file is flushed and checked
        // below.
        QPdfWriter writer(&file);
        writer.setResolution(1440);
        writer.setTitle(m_doc.title.isEmpty() ? m_jobName : m_doc.title);
        writer.setCreator(QStringLiteral("Reelshelf"));
        // Twips to inches: 12240 by 15840 becomes 8.5 by 11. The page size already has its final
        // width and height, so the layout stays Portrait for a landscape sheet too.
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(pageWidth() / 1440.0, pageHeight() / 1440.0), QPageSize::Inch),
                        QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("The PDF could not be started."));
        const int count = pageCount();
        // The writer opens with its first page, so newPage() is needed only from the second on.
        for (int p = 1; p <= count; ++p) {
            if (p > 1)
                writer.newPage();
            // The writer's resolution makes one device unit one twip.
            renderPage(painter, *this, p);
        }
        painter.end();
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // A temporary file is created for its owner alone; the finished PDF becomes readable by
    // others.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // rename() doesn't replace an existing file, so the old one has to go first.
    QFile::remove(path);
    if (!file.rename(path))
        return fail(file.errorString());
    // Without this the destructor would delete the finished PDF.
    file.setAutoRemove(false);
    return true;
}
} // namespace rs
