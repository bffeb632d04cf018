#pragma once

#include <QString>
#include <optional>

namespace rs {

// The report font, as the preferences keep it and the preview window uses it. Sizes stay in
// points: never round-tripped through screen pixels.
struct ReportFont {
    QString name = QStringLiteral("Arial");
    double size = 10;
    QString weight = QStringLiteral("Normal"); // "Bold" or "Normal"

    bool bold() const { return weight == QLatin1String("Bold"); }
    bool operator==(const ReportFont&) const = default;
};

// What a choice in the font dialog becomes: "Bold" at weight 500 and above (Qt's 100..900 scale),
// else "Normal"; a printer font carrying its pitch before "CPI" gets the size of that pitch.
ReportFont fontFromChoice(const QString& family, double pointSize, int weight);

// The point size a printer font named "... 12 CPI" (or "12CPI", any letter case) stands for: 10 for
// a pitch of 12, 12 for any other pitch above 0; nullopt when the name carries no pitch.
std::optional<double> pitchPointSize(const QString& fontName);

// The two windows that show the report font write it differently.
enum class FontLabel {
    Preview,     // "Arial, 10pt., Bold"
    Preferences, // "Arial - 10 pt. - Bold"
};
QString fontLabel(const ReportFont& font, FontLabel form);

} // namespace rs
