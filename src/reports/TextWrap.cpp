#include "reports/TextWrap.h"

#include <QTextLayout>
#include <QTextOption>

namespace rs {

namespace {

void wrapLine(const QString& line, FontTable& fonts, quint16 index, double width, QStringList& out)
{
    // Most cells fit on one line; measuring is far cheaper than a text layout.
    if (line.isEmpty() || fonts.width(index, line) <= width) {
        out.push_back(line);
        return;
    }
    QTextLayout layout(line, fonts.font(index));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine tl = layout.createLine();
        if (!tl.isValid())
            break;
        tl.setLineWidth(qMax(1.0, width));
        QString piece = line.mid(tl.textStart(), tl.textLength());
        while (piece.endsWith(u' '))
            piece.chop(1);
        out.push_back(piece);
    }
    layout.endLayout();
}

} // namespace

QStringList wrapText(const QString& text, FontTable& fonts, quint16 font, double width)
{
    QStringList lines;
    if (!text.contains(u'\n') && !text.contains(u'\r')) {
        wrapLine(text, fonts, font, width, lines);
        return lines;
    }
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    for (const QString& part : normal.split(u'\n'))
        wrapLine(part, fonts, font, width, lines);
    return lines;
}

} // namespace rs
