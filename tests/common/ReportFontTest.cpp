// The report font shared by the preferences and the preview window: one label helper in two
// forms, one rule for the font dialog's choice and the printer pitch.

#include "common/ReportFont.h"

#include <gtest/gtest.h>

using namespace rs;

TEST(ReportFont, LabelsInThePreviewAndPreferencesForms)
{
    const struct {
        ReportFont font;
        const char* preview;
        const char* preferences;
    } cases[] = {
        {{QStringLiteral("Arial"), 10, QStringLiteral("Bold")}, "Arial, 10pt., Bold", "Arial - 10 pt. - Bold"},
        {{QStringLiteral("Arial"), 11, QStringLiteral("Normal")}, "Arial, 11pt., Normal", "Arial - 11 pt. - Normal"},
        // Point sizes are kept as chosen, not rounded through screen pixels.
        {{QStringLiteral("Times New Roman"), 10.5, QStringLiteral("Normal")},
         "Times New Roman, 10.5pt., Normal",
         "Times New Roman - 10.5 pt. - Normal"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fontLabel(c.font, FontLabel::Preview), QString::fromLatin1(c.preview));
        EXPECT_EQ(fontLabel(c.font, FontLabel::Preferences), QString::fromLatin1(c.preferences));
    }
}

// The chosen point size stays points; "Bold" from weight 500; a pitch before "CPI" sets the size.
TEST(ReportFont, ChoiceKeepsPointSizesAndReadsThePitch)
{
    const struct {
        const char* family;
        double points;
        int weight;
        double size;
        const char* style;
    } cases[] = {
        {"Times New Roman", 11, 400, 11, "Normal"}, {"Times New Roman", 10.5, 400, 10.5, "Normal"},
        {"Times New Roman", 9, 500, 9, "Bold"},     {"Times New Roman", 9, 499, 9, "Normal"},
        {"Times New Roman", 13, 700, 13, "Bold"},   {"Courier 12cpi", 8, 400, 10, "Normal"},
        {"Courier 12 CPI", 8, 400, 10, "Normal"},   {"Courier 10CPI", 8, 400, 12, "Normal"},
        {"Draft 17CPI", 20, 700, 12, "Bold"},       {"Letter Gothic 10CPI", 9, 400, 12, "Normal"},
        {"Roman CPI", 9, 400, 9, "Normal"},         {"XCPI", 9, 400, 9, "Normal"},
        {"Draft 0 CPI", 9, 400, 9, "Normal"},
    };
    for (const auto& c : cases) {
        const ReportFont f = fontFromChoice(QString::fromLatin1(c.family), c.points, c.weight);
        EXPECT_EQ(f.name, QString::fromLatin1(c.family));
        EXPECT_EQ(f.size, c.size) << c.family;
        EXPECT_EQ(f.weight, QString::fromLatin1(c.style)) << c.family;
        EXPECT_EQ(f.bold(), f.weight == QLatin1String("Bold"));
    }
    EXPECT_EQ(pitchPointSize(QStringLiteral("Arial")), std::nullopt);
    EXPECT_EQ(pitchPointSize(QStringLiteral("Courier 12 CPI")), 10.0);
}
