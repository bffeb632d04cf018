#pragma once

#include <QString>

namespace rs {

// The please-wait meter and the preview's status bar, driven while a report is composed.
class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    virtual void setMeter(double value, const QString& caption) = 0;
    virtual void setMessage(const QString& message) = 0;
};

// The preview window's side of a composition.
class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    // The page-range boxes "from" and "to".
    virtual void setPageRange(const QString& from, const QString& to) = 0;
    // No printer: Print and the printer, font and page setup buttons off, printer label
    // "(no printer found)".
    virtual void printerMissing() = 0;
    // The report has no notes: the notes box is cleared and disabled.
    virtual void notesUnavailable() {}
};

class NullReportProgress final : public ReportProgress {
public:
    void setMeter(double, const QString&) override {}
    void setMessage(const QString&) override {}
};

class NullReportWindow final : public ReportWindow {
public:
    void setPageRange(const QString&, const QString&) override {}
    void printerMissing() override {}
};

} // namespace rs
