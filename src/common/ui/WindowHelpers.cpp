/*
 * Helpers that work on finished windows from outside: one places a window, one selects text in the
 * focused box, one turns tags into help text. They keep no state between calls.
 */
#include "common/ui/WindowHelpers.h"

#include "common/Twips.h"
#include "common/WorkArea.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace rs {

void CenterOnWorkArea(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double dpi = screen->logicalDotsPerInchX();
    WorkArea area;
    area.pixels = screen->availableGeometry();
    area.twipsPerPixelX = area.twipsPerPixelY = twipsPerPixel(dpi);
    const QSize size = window.frameGeometry().size();
    // The size goes to twips and the result back to pixels at the same resolution; the horizontal
    // one serves both axes, as in the area.
    const QPoint topLeft = CenteredOnWorkArea(area, pixelsToTwips(size, dpi, dpi));
    window.move(twipsToPixels(topLeft, dpi, dpi));
}

// With no focus, or focus on another kind of control, the casts give null and nothing happens.
void SelectAllText()
{
    QWidget* focused = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(focused))
        rich->selectAll();
}

int WhatsThisFromTags(QWidget& window)
{
    int given = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Labels and panels use their tags for data (field names, results), not for help.
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        const QVariant tag = w->property("tag");
        if (tag.typeId() != QMetaType::QString || !w->whatsThis().isEmpty())
            continue;
        QString text = tag.toString();
        // Only the first bar splits: "Title|Type a|b" gives "Type a|b". Without a bar the whole
        // tag is the help.
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        if (bar >= 0)
            text = text.mid(bar + 1);
        if (text.trimmed().isEmpty())
            continue;
        w->setWhatsThis(text);
        ++given;
    }
    return given;
}

} // namespace rs
