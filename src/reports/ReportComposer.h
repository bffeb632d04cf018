#pragma once

#include "reports/PageEngine.h"
#include "reports/ReportRequest.h"
#include "reports/ReportSinks.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace rs {

class Prompt;
class Clock;
class DataSource;
class Recordset;

// Everything a composition reads besides the records.
struct ReportSettings {
    ReportRequest request;
    ReportFont font;               // may be changed by the font fallback
    int style = 0;                 // 0..2
    bool includeNotes = false;     // chkInclNotes
    bool printUserName = false;    // dftr
    QString userName;              // dnam1
    double firstPageTopMargin = 1; // inches, txtTopMargin
    QString dataFilePath;          // shown in the heading block
};

// The browse grid as the main window shows it, read a row at a time while the report is composed.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    // Rows under the heading row.
    virtual int rowCount() const = 0;
    // Text of a cell as shown: gridRow from 1, column 0 (Video Title) to 5 (Location).
    virtual QString cellText(int gridRow, int column) const = 0;
};

// Where a report's rows come from: Data1's record source (kinds 0-3, 5), the grid as shown (4).
struct ReportInput {
    DataSource* data1 = nullptr;
    const GridRowSource* grid = nullptr;
};

class ReportComposer;
// One report kind's composition; the compositions are values in one table by kind.
using Composition = void (*)(ReportComposer& composer, ReportInput& input);
// The composition of a kind, or null when there is none.
Composition compositionFor(ReportKind kind);

// Composes the reports on the page engine and answers its page events with the page frame:
// first-page top margin, page rules, and the "Printed ..."/"Page n of m" stamps on pages 2+.
class ReportComposer : public PageEvents {
public:
    ReportComposer(PageEngine& engine, ReportSettings& settings, Prompt& prompt, const Clock& clock,
                   ReportProgress& progress, ReportWindow& window);

    // Full listings, kinds 0-3, from the first record of Data1's record source to the end. Runs
    // between the engine's startDoc() and endDoc(), with this object as the engine's listener.
    void ComposeFullRept(DataSource& Data1);
    void ComposeFullRept(Recordset& records);
    // The grid as shown, kind 4: one row per grid row, in the grid's order, read as the table
    // flows onto pages.
    void ComposeGrid(const GridRowSource& grid);
    // The custom report, kind 5: the request's field codes as columns, its criteria in the heading.
    void ComposeCustom(DataSource& Data1);
    void ComposeCustom(Recordset& records);

    // Starts a document, composes by kind and ends it, with this object listening.
    void composeDocument(DataSource& Data1);
    // Composes the request's kind inside the engine's open document; false when the kind has no
    // composition.
    bool compose(ReportInput& input);
    // killDoc, startDoc, compose, endDoc with this object listening; false when the engine refused
    // the document (its error tells why) or the kind has no composition. A record source that
    // fails on the way leaves no document and rethrows.
    bool composeDocument(ReportInput& input);

    void pageStarted(int page) override;
    void pageEnded(int page) override;
    void documentCompleted() override;

    int recordCounter() const { return m_records; }
    double normalTopMargin() const { return m_normalTop; }

    // The step-4 message when the printer refuses the report font.

    // The page frame every report kind shares.
    struct FrameTexts {
        QString headingTitle; // heading block, row 1 left
        QString secondLine;   // heading block, row 2 left
        QString footerLeft;
        QString headingFormat; // "<_4.5in|>_3in¨" for the full listings
    };
    // Margins, font repairs, engine set-up, printer check and heading block; the body table
    // starts at the current y afterwards. A refused font falls back to Arial 8 points.
    void pageFrame(const FrameTexts& texts);
    // The closing line with the record counter, then the page-range boxes.
    void closingLine();
    // Ends a body table of this many rows: the meter full, the last rows laid out under
    // "Resolving data layout ...", then the closing line.
    void finishBodyTable(int rows);
    // Appends a notes row to the body table and returns its row number; the composition knows it
    // as a notes row by that number, never by its text. Its cells are empty but column
    // textColumn (1-based), which holds "Notes: " and the notes, spans spanColumns columns and
    // stands left and top; with textColumn above 1 the first cell of the row above spans both
    // rows. The row is italic, one point under the report size.
    int appendNotesRow(const QString& notes, int textColumn, int spanColumns);
    void setRecordCounter(int records) { m_records = records; }
    // Advances the meter; only whole-percent changes reach the sink.
    void meter(double value);

private:
    void applyReportFont();

    PageEngine& m_engine;
    ReportSettings& m_settings;
    Prompt& m_prompt;
    const Clock& m_clock;
    ReportProgress& m_progress;
    ReportWindow& m_window;
    double m_normalTop = 1440;
    int m_records = 0;
    QString m_lastCaption;
};

} // namespace rs
