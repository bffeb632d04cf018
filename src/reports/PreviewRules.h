#pragma once

#include "reports/ReportRequest.h"

#include <QString>
#include <optional>

namespace rs {

class PageEngine;
struct Prefs;

// The preview window's rules that need no window: label texts, zoom captions, the defaults
// comparison, the output probe, the font dialog's pitch rule and the export name checks.

// Twips as inches, "#0.##" with a final "." dropped and an inch mark: 12240 gives 8.5".
QString ToInches(double twips);

// "Current zoom level = ..." for the engine's zoom mode and percent.
QString zoomCaption(int mode, double percent);

// Device " - " port, or "(no printer found)".
QString printerLabel(const PageEngine& engine);
// Sheet width " x " height " - " "Portrait"/"Landscape"; 8.5 by 11 inches without a printer.
QString paperLabel(const PageEngine& engine);

// The top margin box's text after it loses the focus: the trimmed numeric value ("1.50" -> "1.5",
// "0.5" -> ".5", "" -> "0").
QString normalizedMargin(const QString& text);
// Its value in inches.
double marginInches(const QString& text);

// The device part of dprtr (before the first comma); empty for a blank value.
QString defaultPrinterDevice(const QString& dprtr);

// What ChkPrtDefaults compares with the defaults.
struct PreviewSettings {
    QString device;
    int orientation = 0;
    int paperSize = 1;
    ReportFont font;
    QString topMargin; // the box's text
    bool notesIncluded = false;
};
// True when "Reset Defaults" should be enabled.
bool differsFromDefaults(const PreviewSettings& now, const Prefs& prefs);

// A paper size code the engine may take: 1..68 and 256, else Letter.
int sanePaperSize(int code);

// The page range to print: from at least 1, to at most the page count, from not past to.
struct PageRange {
    int from = 1;
    int to = 1;
};
PageRange clampPageRange(int from, int to, int pageCount);
// Copies as the box may hold them: 1 to 100.
int clampCopies(int copies);

// What the output probe found the printer can do, and how the boxes stand afterwards.
struct OutputOptions {
    bool copiesEnabled = false;
    bool collateEnabled = false;
    bool twoSidedEnabled = false;
    bool twoSidedChecked = false;
};
// Probes copies, collate and duplex on the engine and leaves the engine's duplex at the result.
// keepPrevious puts the previous copies and collate back (UpdatePreview); otherwise copies 1 and
// collate 0 (SetDefaults).
OutputOptions probeOutput(PageEngine& engine, bool twoSidedChecked, bool collateChecked, bool keepPrevious);

// Export file names. kind is "RTF" or "HTML", ext "rtf" or "html".
QString exportExtension(const QString& kind);
// The dialog's answer completed: no "." at all gets "." + ext, a first "." that is the last
// character gets ext.
QString completedExportName(const QString& name, const QString& ext);
// The name ends in the kind, letter case ignored.
bool endsWithKind(const QString& name, const QString& kind);
// The name holds "." + ext in lower case.
bool hasLowerExtension(const QString& name, const QString& ext);
// The proposed name: the data file's name up to its last "." followed by ext, else "*." + ext.
QString proposedExportName(const QString& dataFile, const QString& ext);

} // namespace rs
