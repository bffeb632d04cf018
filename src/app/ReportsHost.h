#pragma once

#include "reports/ReportCommands.h"
#include "reports/ReportComposer.h"
#include "reports/ReportSinks.h"

#include <memory>

namespace rs {

class frmVideoDB;
class PreviewLauncher;

// The main window's side of the report commands: its browse view and frame as the commands see
// them, the please-wait box as the preview's meter, the grid's rows as shown for the grid report,
// and the launcher of the preview window.
class ReportsHost final : public ReportBrowseView,
                          public ReportWindowFrame,
                          public ReportProgress,
                          public GridRowSource {
public:
    explicit ReportsHost(frmVideoDB& window);
    ~ReportsHost() override;

    ReportCommands& commands() { return *m_commands; }
    // The two reports over a dialog: the dialog runs modally here, the command does the rest.
    void customReport();
    void individualStarReport();

    // ReportBrowseView
    bool fileOpen() const override;
    bool filterInEffect() const override;
    bool showingAll() const override;
    int recordCount() const override;
    QString sortField() const override;
    QString recordSource() const override;
    int recordPosition() const override;
    void setRecordPosition(int position) override;
    void switchRecordSource(const QString& source) override;
    int countRecords() override;
    void restoreSortSource() override;
    void freezeGrid(bool frozen) override;
    void focusGrid() override;
    // ReportWindowFrame
    void resetStatusCaption() override;
    void setBusyCursor(bool busy) override;
    void showHoldIt(const QString& message, bool meter) override;
    void closeHoldIt() override;
    void bringToFront() override;
    // ReportProgress: the please-wait box while the preview composes at load.
    void setMeter(double value, const QString& caption) override;
    void setMessage(const QString& message) override;
    // GridRowSource: read through the grid's model, which keeps only a window of rows.
    int rowCount() const override;
    QString cellText(int gridRow, int column) const override;

private:
    frmVideoDB& m_window;
    std::unique_ptr<PreviewLauncher> m_launcher;
    std::unique_ptr<ReportCommands> m_commands;
};

} // namespace rs
