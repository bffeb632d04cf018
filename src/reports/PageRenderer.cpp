#include "reports/PageRenderer.h"

#include "common/Twips.h"
#include "reports/PageEngine.h"

#include <QSaveFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace rs {

void renderPage(QPainter& painter, const PageEngine& engine, int number)
{
    if (number < 1 || number > engine.pageCount())
        return;
    const Page& page = engine.page(number);
    painter.save();
    for (const PageFill& f : page.fills)
        painter.fillRect(QRectF(f.x, f.y, f.w, f.h), QColor::fromRgb(f.color));
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    for (const PageLine& l : page.lines) {
        pen.setWidthF(l.width);
        painter.setPen(pen);
        painter.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
    }
    painter.setPen(Qt::black);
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

bool PageEngine::writePdf(const QString& path, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Written beside the target and put in its place when complete: never a partial file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(1440);
        writer.setTitle(m_doc.title.isEmpty() ? m_jobName : m_doc.title);
        writer.setCreator(QStringLiteral("Reelshelf"));
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth() / 1440.0, pageHeight() / 1440.0), QPageSize::Inch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return fail(QStringLiteral("The PDF could not be started."));
        }
        const int count = pageCount();
        for (int p = 1; p <= count; ++p) {
            if (p > 1)
                writer.newPage();
            // The writer's resolution makes one device unit one twip.
            renderPage(painter, *this, p);
        }
        painter.end();
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace rs
