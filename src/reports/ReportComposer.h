#pragma once

#include "reports/PageEngine.h"
#include "reports/ReportRequest.h"
#include "reports/ReportSinks.h"

#include <QString>

namespace rs {

class Prompt;
class Clock;
class DataSource;
class Recordset;

// Everything a composition reads besides the records.
struct ReportSettings {
    ReportRequest request;
    ReportFont font;              // may be changed by the font fallback
    int style = 0;                // 0..2
    bool includeNotes = false;    // chkInclNotes
    bool printUserName = false;   // dftr
    QString userName;             // dnam1
    double firstPageTopMargin = 1; // inches, txtTopMargin
    QString dataFilePath;         // shown in the heading block
};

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

    // Starts a document, composes by kind and ends it, with this object listening.
    void composeDocument(DataSource& Data1);

    void pageStarted(int page) override;
    void pageEnded(int page) override;
    void documentCompleted() override;

    int recordCounter() const { return m_records; }
    double normalTopMargin() const { return m_normalTop; }

    // The step-4 message when the printer refuses the report font.
    static QString fontNotFoundText();

private:
    struct FrameTexts {
        QString headingTitle;
        QString secondLine;
        QString footerLeft;
        QString headingFormat;
    };
    // Page frame steps 1-5; false never: the report goes on in the fallback font.
    void pageFrame(const FrameTexts& texts);
    void closingLine();
    void meter(double value);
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
