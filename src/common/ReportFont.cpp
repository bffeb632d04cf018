/*
 * Turns a font dialog's choice into the report font and writes that font as a label. The pitch in
 * a printer font's name, when there is one, decides the size.
 */
#include "common/ReportFont.h"

namespace rs {

ReportFont fontFromChoice(const QString& family, double pointSize, int weight)
{
    ReportFont font{family, pointSize, weight >= 500 ? QStringLiteral("Bold") : QStringLiteral("Normal")};
    // The pitch overrides the size passed in: "Courier 12 CPI" chosen at 8 points is stored as 10.
    if (const std::optional<double> pitch = pitchPointSize(family))
        font.size = *pitch;
    return font;
}

std::optional<double> pitchPointSize(const QString& fontName)
{
    const qsizetype at = fontName.indexOf(QLatin1String("CPI"), 0, Qt::CaseInsensitive);
    if (at <= 0)
        return std::nullopt;
    // "12 CPI" and "12CPI" both carry the pitch 12.
    qsizetype from = at - 1;
    if (fontName[from] == u' ')
        --from;
    if (from < 0)
        return std::nullopt;
    // In "Courier 12 CPI", "CPI" starts at 11 and the blank before the number is at 7, so "12 " is
    // cut out and trimmed. In "12CPI" there is no blank, the search gives -1, and the cut starts
    // at 0.
    const qsizetype blank = fontName.lastIndexOf(u' ', from);
    const QString number = fontName.mid(blank + 1, at - blank - 1).trimmed();
    bool ok = false;
    const double pitch = number.toDouble(&ok);
    if (!ok || pitch <= 0)
        return std::nullopt;
    return pitch == 12 ? 10.0 : 12.0;
}

QString fontLabel(const ReportFont& font, FontLabel form)
{
    // Written as the settings file keeps it: 12 reads "12", 10.5 reads "10.5".
    const QString size = QString::number(font.size, 'g', 15);
    if (form == FontLabel::Preview)
        return font.name + QStringLiteral(", ") + size + QStringLiteral("pt., ") + font.weight;
    return font.name + QStringLiteral(" - ") + size + QStringLiteral(" pt. - ") + font.weight;
}

} // namespace rs
