#include "reports/TextWrap.h"

#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace rs {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Returns true when a line was broken inside a run without blanks (a word wider than the line).
bool wrapLine(const QString& line, FontTable& fonts, quint16 index, double width, QStringList& out)
{
    // Most cells fit on one line; measuring is far cheaper than a text layout.
    if (line.isEmpty() || fonts.width(index, line) <= width) {
        out.push_back(line);
        return false;
    }
    QTextLayout layout(line, fonts.font(index));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool insideWord = false;
    for (;;) {
        QTextLine tl = layout.createLine();
        if (!tl.isValid())
            break;
        tl.setLineWidth(qMax(1.0, width));
        const int end = tl.textStart() + tl.textLength();
        if (end > 0 && end < line.size() && !isBlank(line[end - 1]) && !isBlank(line[end]))
            insideWord = true;
        QString piece = line.mid(tl.textStart(), tl.textLength());
        while (piece.endsWith(u' '))
            piece.chop(1);
        out.push_back(piece);
    }
    layout.endLayout();
    return insideWord;
}

// Lines of the text as wrapText gives them; true when one was broken inside a word.
bool wrapInto(const QString& text, FontTable& fonts, quint16 font, double width, QStringList& lines)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return wrapLine(text, fonts, font, width, lines);
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    bool insideWord = false;
    for (const QString& part : normal.split(u'\n'))
        insideWord = wrapLine(part, fonts, font, width, lines) || insideWord;
    return insideWord;
}

// Width of the widest run of the text that holds no blank.
double widestWord(const QString& text, FontTable& fonts, quint16 index)
{
    double widest = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        while (start < n && isBlank(text[start]))
            ++start;
        qsizetype end = start;
        while (end < n && !isBlank(text[end]))
            ++end;
        if (end > start)
            widest = std::max(widest, fonts.width(index, text.mid(start, end - start)));
        start = end;
    }
    return widest;
}

} // namespace

FittedText fitText(const QString& text, FontTable& fonts, quint16 font, double width)
{
    FittedText out{font, {}};
    // Only a word wider than the line is broken inside: the wrapping says so, and then only is
    // each word measured.
    if (!wrapInto(text, fonts, font, width, out.lines))
        return out;
    FontStyle style = fonts.style(font);
    const double full = style.size;
    const double widest = full > MinFontSize ? widestWord(text, fonts, font) : 0;
    if (widest <= width)
        return out;
    // Widths grow about in step with the size: start at the size that should just fit, then
    // settle on the largest half point that does, so the text is no smaller than it must be.
    auto fits = [&](double size) {
        style.size = size;
        return widestWord(text, fonts, fonts.indexOf(style)) <= width;
    };
    double size = std::max(MinFontSize, std::min(std::floor(full * width / widest * 2) / 2, full - 0.5));
    while (size > MinFontSize && !fits(size))
        size = std::max(MinFontSize, size - 0.5);
    while (size + 0.5 < full && fits(size + 0.5))
        size += 0.5;
    style.size = size;
    out.font = fonts.indexOf(style);
    out.lines.clear();
    wrapInto(text, fonts, out.font, width, out.lines);
    return out;
}

QStringList wrapText(const QString& text, FontTable& fonts, quint16 font, double width)
{
    QStringList lines;
    wrapInto(text, fonts, font, width, lines);
    return lines;
}

} // namespace rs
