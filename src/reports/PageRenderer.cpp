#include "reports/PageRenderer.h"

#include "common/Twips.h"
#include "reports/PageEngine.h"

#include <QFile>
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

bool PageEngine::writePdf(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(TwipsPerInch);
    writer.setTitle(m_jobName);
    writer.setCreator(QStringLiteral("Reelshelf"));
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth() / TwipsPerInch, pageHeight() / TwipsPerInch), QPageSize::Inch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const int count = pageCount();
    for (int p = 1; p <= count; ++p) {
        if (p > 1)
            writer.newPage();
        // The writer's resolution makes one device unit one twip.
        renderPage(painter, *this, p);
    }
    painter.end();
    file.close();
    return file.error() == QFileDevice::NoError;
}

} // namespace rs
