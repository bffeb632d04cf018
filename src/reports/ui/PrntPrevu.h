#pragma once

#include "common/Services.h"
#include "reports/PageEngine.h"
#include "reports/PreviewRules.h"
#include "reports/ReportComposer.h"
#include "reports/ReportSinks.h"

#include <QDialog>
#include <QFont>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace rs {

struct Prefs;
class UserStore;
class PreviewWidget;

// The system font dialog, behind a seam so tests can choose.
class FontChooser {
public:
    virtual ~FontChooser() = default;
    // nullopt when cancelled.
    virtual std::optional<QFont> choose(const QFont& initial, QWidget* parent) = 0;
};

// What the preview window needs from the program around it.
struct PreviewContext {
    Services services;
    const Prefs* prefs = nullptr;
    QString dataFile; // the open data file, shown in the heading and proposed for exports
    QString programFolder;
    UserStore* store = nullptr; // placement store; null: none
    bool rememberPlacement = false;
    bool showToolTips = true;
    ReportProgress* holdIt = nullptr; // the please-wait box's meter and message
    std::function<void()> closeHoldIt;
    std::function<bool(int)> showHelp; // false when there is no help file
    ReportInput input;
    // Seams for tests; null selects the real printer, dialogs and font dialog.
    PageOutput* output = nullptr;
    PageSetupDialogs* setupDialogs = nullptr;
    FontChooser* fontChooser = nullptr;
};

// PrntPrevu: the modal print preview. Load() composes the report of the request; the window then
// shows it and offers setup, printing and export. The report command runs it through the Dialogs
// seam when Load() succeeded.
class PrntPrevu final : public QDialog, private ReportProgress, private ReportWindow, private PageEvents {
    Q_OBJECT
public:
    PrntPrevu(PreviewContext ctx, const ReportRequest& request, QWidget* parent = nullptr);
    ~PrntPrevu() override;

    // The load sequence; false when the printer refused the document (the window is not shown).
    bool Load();

    void SetDefaults();
    void UpdatePreview();
    void UpdtZoom();
    void RecomposeRept();
    void ChkPrtDefaults();
    bool FontSelect();
    void PrintRept();
    // "RTF", "HTML" or "PDF"; the chosen file name or "" when cancelled or failed.
    QString ExportAs(const QString& kind);
    void exportReport(const QString& kind);

    // Handlers.
    void cmdPrinterSetup_Click();
    void cmdFontSetup_Click();
    void cmdPageSetup_Click();
    void cmdStyle_Click();
    void cmdDefaults_Click();
    void chkInclNotes_Click();
    void cmdGoto_Click();
    void txtTopMargin_LostFocus();

    PageEngine& engine() { return m_engine; }
    PreviewWidget* preview() const { return m_preview; }
    const ReportSettings& settings() const { return m_settings; }
    int compositions() const { return m_compositions; }
    bool resetEnabled() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // F1 in this window or one of its dialogs: their help topic, or the message that there is none.
    void giveHelpKey(QWidget& window);
    // ReportProgress: the please-wait box at load, the status bar afterwards.
    void setMeter(double value, const QString& caption) override;
    void setMessage(const QString& message) override;
    // ReportWindow
    void setPageRange(const QString& from, const QString& to) override;
    void printerMissing() override;
    // PageEvents: the user zoomed the pages.
    void zoomChanged() override;
    void notesUnavailable() override;

    void buildWindow();
    QWidget* buildSetupFrame();
    QWidget* buildOutputFrame();
    void connectControls();
    void placeWindow();
    void selectPrinter(bool fromDefaults);
    bool composeNow();
    void setLabel(QLabel* label, const QString& text);
    void applyOutputOptions(const OutputOptions& o);
    void setToolTips();
    void placeStatusBar();
    void updateLogo();
    void showPrinterError(int code);
    void collateToggled(bool on);
    void twoSidedToggled(bool on);
    void pageBoxChanged();
    void copiesChanged();
    bool writeExport(const QString& kind, const QString& name);
    PreviewSettings currentSettings() const;

    PreviewContext m_ctx;
    ReportSettings m_settings;
    PageEngine m_engine;
    std::unique_ptr<PageOutput> m_ownOutput;
    std::unique_ptr<PageSetupDialogs> m_ownDialogs;
    std::unique_ptr<FontChooser> m_ownFonts;
    ReportComposer m_composer;
    QString m_printerName;
    bool m_pending = false;
    bool m_loading = false;
    bool m_fontChanged = false;
    bool m_sizing = false;
    bool m_inRecompose = false;
    int m_compositions = 0;
    QString m_remembered;

    QWidget* m_panel = nullptr;
    PreviewWidget* m_preview = nullptr;
    QFrame* m_status = nullptr;
    QLabel* m_statusText = nullptr;
    QProgressBar* m_statusMeter = nullptr;
    QLabel* m_lblPrinter = nullptr;
    QLabel* m_lblFont = nullptr;
    QLabel* m_lblPaper = nullptr;
    QPushButton* m_cmdPrinterSetup = nullptr;
    QPushButton* m_cmdFontSetup = nullptr;
    QPushButton* m_cmdPageSetup = nullptr;
    QLineEdit* m_txtTopMargin = nullptr;
    QCheckBox* m_chkInclNotes = nullptr;
    QPushButton* m_cmdStyle = nullptr;
    QPushButton* m_cmdDefaults = nullptr;
    std::array<QRadioButton*, 2> m_optPages{};
    std::array<QLineEdit*, 2> m_txtPgs{};
    QCheckBox* m_chk2SidedPrt = nullptr;
    QLineEdit* m_txtCopies = nullptr;
    QScrollBar* m_vsbCopies = nullptr;
    QCheckBox* m_chkColl = nullptr;
    QLabel* m_picCollated = nullptr;
    QLabel* m_picUncollated = nullptr;
    QPushButton* m_cmdPrint = nullptr;
    QPushButton* m_cmdRtf = nullptr;
    QPushButton* m_cmdHtml = nullptr;
    QPushButton* m_cmdPdf = nullptr;
    QPushButton* m_cmdGoto = nullptr;
    QPushButton* m_cmdWhatsThis = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QLabel* m_picLogo = nullptr;
};

} // namespace rs
