/*
 * Computes the preview window's texts and decisions from plain values, preferences and the page
 * engine's state, without touching a widget. Most functions only read their arguments; probeOutput
 * is the exception, since it finds out what the printer can do by changing engine settings and
 * reading them back. The margin box's text is read in one place, marginInches, which both the
 * tidied text and the comparison with the defaults rely on.
 */
#include "reports/PreviewRules.h"

#include "common/PaperSizes.h"
#include "common/ProcessState.h"
#include "reports/PageEngine.h"

#include <QRegularExpression>
#include <cmath>

namespace rs {

QString ToInches(double twips)
{
    const double inches = std::round(twips / 1440.0 * 100.0) / 100.0;
    QString text = QString::number(inches, 'f', 2);
    // Only zeros after the point are dropped, as the loop stops at the point itself: 14400 twips
    // go from "10.00" to "10." and then to "10".
    while (text.contains(u'.') && text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text + u'"';
}

QString zoomCaption(int mode, double percent)
{
    const QString lead = QStringLiteral("Current zoom level = ");
    switch (mode) {
    case 0: {
        // "##0.0#": one decimal at least, two at most.
        QString p = QString::number(std::round(percent * 100.0) / 100.0, 'f', 2);
        // At most one zero goes, which keeps the first decimal: 75 shows as "75.0%", 66.666 as
        // "66.67%".
        if (p.endsWith(u'0'))
            p.chop(1);
        return lead + p + u'%';
    }
    case 1: return lead + QStringLiteral("Thumbnails");
    case 2: return lead + QStringLiteral("Two Pages");
    case 3: return lead + QStringLiteral("Whole Page");
    case 4: return lead + QStringLiteral("Page Width");
    default: return lead + QStringLiteral("Stretched to Screen");
    }
}

QString printerLabel(const PageEngine& engine)
{
    if (!engine.hasPrinter())
        return QStringLiteral("(no printer found)");
    return engine.device() + QStringLiteral(" - ") + engine.port();
}

QString paperLabel(const PageEngine& engine)
{
    const bool printer = engine.hasPrinter();
    // Without a printer the size is fixed, but the orientation word still comes from the engine.
    const double w = printer ? engine.pageWidth() : 12240;
    const double h = printer ? engine.pageHeight() : 15840;
    return ToInches(w) + QStringLiteral(" x ") + ToInches(h) + QStringLiteral(" - ")
           + (engine.orientation() == 0 ? QStringLiteral("Portrait") : QStringLiteral("Landscape"));
}

// Text after the number is ignored and text without one gives 0: "1.5in" is 1.5, while "-2", "."
// and an empty box are 0.
double marginInches(const QString& text)
{
    // Leading digits and one point, as a numeric reading of the box does.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d*\\.?\\d*)"));
    const QString digits = number.match(text).captured(1);
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

QString normalizedMargin(const QString& text)
{
    // Fifteen significant digits keep binary rounding noise out of the box, so 1.1 stays "1.1". A
    // plain "0" has no point and keeps its zero.
    QString out = QString::number(marginInches(text), 'g', 15);
    if (out.startsWith(QLatin1String("0.")))
        out.remove(0, 1);
    return out;
}

QString defaultPrinterDevice(const QString& dprtr)
{
    if (dprtr.trimmed().isEmpty())
        return QString();
    return dprtr.section(u',', 0, 0);
}

// The defaults for orientation and notes are fixed at 0 and off; the rest come from the
// preferences. Weights count as equal when bold() agrees, and the margin is compared as a number,
// so "1.50" matches 1.5.
bool differsFromDefaults(const PreviewSettings& now, const Prefs& prefs)
{
    const ReportFont defaults{prefs.fontName, prefs.fontSize, prefs.fontWeight};
    return now.device != defaultPrinterDevice(prefs.printer) || now.orientation != 0 || now.paperSize != prefs.paperSize
           || now.font.name != defaults.name || now.font.size != defaults.size || now.font.bold() != defaults.bold()
           || marginInches(now.topMargin) != prefs.firstPageTopMargin || now.notesIncluded;
}

int sanePaperSize(int code) { return isValidPaperCode(code) ? code : 1; }

PageRange clampPageRange(int from, int to, int pageCount)
{
    // At least 1 even for an empty document, because std::clamp needs its lower bound not above
    // its upper one.
    const int last = std::max(1, pageCount);
    PageRange r;
    r.from = std::clamp(from, 1, last);
    r.to = std::clamp(to, 1, last);
    // A reversed range is not swapped: 5 to 3 of 10 pages becomes 5 to 5.
    if (r.from > r.to)
        r.to = r.from;
    return r;
}

int clampCopies(int copies) { return std::clamp(copies, 1, 100); }

OutputOptions probeOutput(PageEngine& engine, bool twoSidedChecked, bool collateChecked, bool keepPrevious)
{
    OutputOptions out;
    // Read before the probe, which overwrites both.
    const int copies = engine.copies();
    const int collate = engine.collate();
    // A setting counts as supported when the engine still reports the value just given to it.
    engine.setCopies(2);
    out.copiesEnabled = engine.copies() == 2;
    engine.setCopies(keepPrevious ? copies : 1);
    engine.setCollate(1);
    out.collateEnabled = engine.collate() == 1;
    engine.setCollate(keepPrevious ? collate : 0);
    // The collate box is cleared by the probe.
    collateChecked = false;
    // One-sided unless a branch below settles on two-sided printing; this value is what the engine
    // is left with.
    int duplex = 1;
    if (engine.duplex() == 2) {
        out.twoSidedEnabled = true;
        out.twoSidedChecked = !collateChecked;
        duplex = out.twoSidedChecked ? 2 : 1;
    } else {
        // The engine wasn't on two-sided, so it is tried. If accepted with the box unticked, the
        // option is enabled but duplex goes back to 1.
        engine.setDuplex(2);
        if (engine.duplex() == 2) {
            out.twoSidedEnabled = true;
            out.twoSidedChecked = twoSidedChecked && !collateChecked;
            duplex = out.twoSidedChecked ? 2 : 1;
        } else {
            out.twoSidedEnabled = false;
            out.twoSidedChecked = false;
        }
    }
    engine.setDuplex(duplex);
    return out;
}

// An empty kind counts as RTF.
QString exportExtension(const QString& kind) { return kind.isEmpty() ? QStringLiteral("rtf") : kind.toLower(); }

// Only the first point is looked at: "list" and "list." both become "list.rtf", while "a.b." stays
// as it is.
QString completedExportName(const QString& name, const QString& ext)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return name + u'.' + ext;
    if (dot == name.size() - 1)
        return name + ext;
    return name;
}

bool endsWithKind(const QString& name, const QString& kind) { return name.endsWith(kind, Qt::CaseInsensitive); }

// The name itself is not lowered and the match may be anywhere: "list.rtf.bak" passes, "LIST.RTF"
// doesn't.
bool hasLowerExtension(const QString& name, const QString& ext) { return name.contains(u'.' + ext.toLower()); }

QString proposedExportName(const QString& dataFile, const QString& ext)
{
    const qsizetype dot = dataFile.lastIndexOf(u'.');
    if (dataFile.isEmpty() || dot < 0)
        return QStringLiteral("*.") + ext;
    // The point is kept from the data file's name: "films.v2.mdb" with "rtf" gives "films.v2.rtf".
    return dataFile.left(dot + 1) + ext;
}

} // namespace rs
