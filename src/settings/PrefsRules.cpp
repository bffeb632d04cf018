/*
 * Holds the preference rules that need no window: which keys the margin box takes, how numbers
 * become text, and how a finished choice reaches the settings file and the running program.
 * SavePrefsChoice writes a PrefsChoice out and AssignNewPrefs copies the same choice into Prefs.
 * Neither calls the other, so a caller that wants both effects has to run both.
 */
#include "settings/PrefsRules.h"

#include "common/VbConvert.h"
#include "settings/IniFile.h"

#include <cmath>

namespace rs {

ReportFont runningFont(const Prefs& prefs) { return {prefs.fontName, prefs.fontSize, prefs.fontWeight}; }

void setRunningFont(Prefs& prefs, const ReportFont& font)
{
    // Only the running font changes; the savedFont fields that LoadPrefs filled keep their values.
    prefs.fontName = font.name;
    prefs.fontSize = font.size;
    prefs.fontWeight = font.weight;
}

bool cancelRestoresFont(const ReportFont& atOpening, const ReportFont& running) { return !(atOpening == running); }

bool marginKeyAccepted(const QString& text, QChar key)
{
    if (key.isDigit() || key == QChar(8))
        return true;
    // With "10" in the box a point is accepted, with "10.5" a second one is refused.
    return key == QLatin1Char('.') && !text.contains(QLatin1Char('.'));
}

QString marginText(double inches) { return storedNumber(inches) + QLatin1Char('"'); }

QString marginText(const QString& typed) { return marginText(Val(typed)); }

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 is stored as "0.3"; the decimal
// sign is a point in any locale.
QString storedNumber(double value) { return QString::number(value, 'g', 15); }

bool namesNoPrinter(const QString& printer)
{
    const QString p = printer.trimmed();
    // LoadPrefs makes the same three comparisons itself, so a change here has to be repeated
    // there.
    return p.isEmpty() || p == QLatin1String("0") || p == QLatin1String(",,");
}

static QString truth(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

bool SavePrefsChoice(const PrefsChoice& c, const QString& file, Prompt& prompt)
{
    // AssignNewPrefs repeats this range rule, so file and running program agree: 3 or -1 becomes 0
    // in both.
    const int style = (c.style < 0 || c.style > 2) ? 0 : c.style;
    const struct {
        const char* section;
        const char* key;
        QString value;
    } keys[] = {
        {"Prefs", "dver", QString::number(RS_VERSION_MAJOR) + QLatin1Char('.') + QString::number(RS_VERSION_MINOR)},
        {"Prefs", "dtips", truth(c.showToolTips)},
        {"Files", "autol", truth(c.autoload)},
        {"Prefs", "dzoom", QString::number(c.zoom)},
        {"Prefs", "dsort", c.sortField},
        {"Prefs", "dsrch", c.searchField},
        {"Prefs", "dcrit", c.criterion},
        {"Prefs", "ddrv", c.drive},
        {"Prefs", "ddir", c.folder},
        {"Prefs", "dfont", c.font.name},
        {"Prefs", "dbold", c.font.weight},
        {"Prefs", "dsize", storedNumber(c.font.size)},
        {"Prefs", "dprtr", c.printer.trimmed()},
        {"Prefs", "dpgsz", QString::number(c.paperSize)},
        {"Prefs", "dmrg1", storedNumber(Val(c.margin))},
        {"Prefs", "dstyl", QString::number(style)},
        {"Prefs", "dnam1", c.userName},
        {"Prefs", "dftr", truth(c.printUserName)},
    };
    // Each call reads and rewrites the whole file, and a failing one has already shown its
    // message, so nothing more is reported here.
    for (const auto& k : keys)
        if (!WriteIniKey(QString::fromLatin1(k.section), QString::fromLatin1(k.key), k.value, file, prompt))
            return false;
    return true;
}

void AssignNewPrefs(const PrefsChoice& c, Prefs& prefs, bool& autoload)
{
    prefs.showToolTips = c.showToolTips;
    autoload = c.autoload;
    prefs.zoom = c.zoom;
    prefs.sortField = c.sortField;
    prefs.searchField = c.searchField;
    prefs.criterion = c.criterion;
    prefs.defaultDrive = c.drive;
    prefs.defaultDir = c.folder;
    prefs.printer = c.printer.trimmed();
    setRunningFont(prefs, c.font);
    prefs.paperSize = c.paperSize;
    // The running margin is a whole number, whereas SavePrefsChoice stores the decimals as well.
    prefs.firstPageTopMargin = static_cast<int>(RoundHalfEven(Val(c.margin)));
    prefs.reportStyle = (c.style < 0 || c.style > 2) ? 0 : c.style;
    prefs.userName = c.userName.trimmed();
    prefs.printUserName = c.printUserName;
}

void ResetRunningDefaults(Prefs& prefs)
{
    // The autoload, style and user name defaults are not applied here.
    prefs.showToolTips = OriginalDefaults::showToolTips;
    prefs.zoom = OriginalDefaults::zoom;
    prefs.sortField = OriginalDefaults::field;
    prefs.searchField = OriginalDefaults::field;
    prefs.criterion = OriginalDefaults::criterion;
}

} // namespace rs
