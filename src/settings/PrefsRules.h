#pragma once

#include "common/ProcessState.h"
#include "common/ReportFont.h"

#include <QString>

namespace rs {

class Prompt;

ReportFont runningFont(const Prefs& prefs);
void setRunningFont(Prefs& prefs, const ReportFont& font);

// Cancel puts the font at opening back whenever the running font differs from it at all, so a
// size or weight changed through the font dialog does not outlive Cancel.
bool cancelRestoresFont(const ReportFont& atOpening, const ReportFont& running);

// The margin box: digits, Backspace and one decimal point.
bool marginKeyAccepted(const QString& text, QChar key);
// The text the margin box shows: its leading number followed by the inch mark.
QString marginText(const QString& typed);
QString marginText(double inches);

// The values the dialog saves, as the user left them.
struct PrefsChoice {
    bool showToolTips = true;
    bool autoload = false;
    int zoom = 3; // the selected option's code, 3 when none
    QString sortField;
    QString searchField;
    QString criterion;
    QString drive;     // working drive, two characters
    QString folder;    // working folder
    ReportFont font;   // the running report font
    QString printer;   // working printer
    int paperSize = 1; // the engine's paper size code
    QString margin;    // the margin box's text
    int style = 0;
    QString userName; // as typed
    bool printUserName = false;
};

// Writes the choice to the settings file in its fixed order: Prefs dver, dtips; Files autol;
// Prefs dzoom, dsort, dsrch, dcrit, ddrv, ddir, dfont, dbold, dsize, dprtr, dpgsz, dmrg1, dstyl,
// dnam1, dftr. Stops at the first failed write (those before it stay written) and returns false.
bool SavePrefsChoice(const PrefsChoice& choice, const QString& settingsFile, Prompt& prompt);

// Puts a saved choice into effect in the running program's preferences.
void AssignNewPrefs(const PrefsChoice& choice, Prefs& prefs, bool& autoload);

// The program's original defaults, as Reset offers them.
struct OriginalDefaults {
    static constexpr bool showToolTips = true;
    static constexpr bool autoload = true;
    static constexpr int zoom = 3;
    static inline const QString field = QStringLiteral("Video Title");
    static inline const QString criterion = QStringLiteral("Contains");
    static constexpr int style = 0;
    static inline const QString userName = QStringLiteral("YOUR NAME GOES HERE");
    static constexpr bool printUserName = true;
};
// The part of Reset that changes the running program at once: tool tips on, zoom 3, sort and
// search field "Video Title", condition "Contains".
void ResetRunningDefaults(Prefs& prefs);

// A printer setting that names no printer: blank, "0" or ",,".
bool namesNoPrinter(const QString& printer);

// The text a number is stored as: no trailing zeros, decimals kept ("12", "10.5").
QString storedNumber(double value);

} // namespace rs
