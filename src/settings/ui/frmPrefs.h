#pragma once

#include "settings/PrefsRules.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace rs {

struct ProcessState;
struct Services;

// "Program Preferences (defaults)": shows the catalogue program's defaults, saves them to the
// settings file and puts them into effect. The caller runs it through Dialogs and unloads it
// after it hides.
class frmPrefs final : public QDialog {
    Q_OBJECT
public:
    // What the dialog needs from the main window: its "Show Tool Tips" tick, and the help viewer
    // (false when there is no help to show).
    struct Host {
        std::function<bool()> toolTipsOn;
        std::function<void(bool)> setToolTips;
        std::function<bool(int topic)> showHelp;
    };

    frmPrefs(ProcessState& state, const Services& services, Host host, int tab, QWidget* parent = nullptr);

    static constexpr int helpTopic = 40;

    // Commands, as the buttons and keys run them.
    void cmdSave_Click();
    void cmdReset_Click();
    void cmdCancel_Click();
    void cmdPrtrDefs_Click(int index);
    void cboSrch_Click(int index);
    void optStyle_Click(int index);
    void PopPaperSizes();
    void helpRequested();

    // Working values (tests read them).
    const QString& workingDrive() const { return m_drive; }
    const QString& workingFolder() const { return m_folder; }
    const QString& workingPrinter() const { return m_printer; }
    int workingStyle() const { return m_style; }
    const ReportFont& fontAtOpening() const { return m_fontAtOpening; }
    const QString& engineDevice() const { return m_device; }
    int enginePaperSize() const { return m_paperSize; }
    PrefsChoice choice() const;

    QTabWidget* vsTab;
    QCheckBox* chkTips;
    QCheckBox* chkAutoLoad;
    std::array<QRadioButton*, 4> optZoom{};
    QComboBox* cboSort;
    std::array<QComboBox*, 2> cboSrch{};
    QLabel* lblCurrPath;
    QComboBox* drvList;
    QLineEdit* dirList;
    QLabel* lblPrtrName;
    QLabel* lblFontName;
    std::array<QPushButton*, 2> cmdPrtrDefs{};
    QComboBox* cboPgSize;
    QLineEdit* txtTopMargin;
    std::array<QRadioButton*, 3> optStyle{};
    std::array<QLabel*, 3> picStyle{};
    QLineEdit* txtName;
    QCheckBox* chkFooter;
    QPushButton* cmdSave;
    QPushButton* cmdReset;
    QPushButton* cmdCancel;
    QLabel* pnlStatus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildStartupTab(QWidget* page);
    void buildFilesTab(QWidget* page);
    void buildReportsTab(QWidget* page);
    void setTag(QWidget* w, const QString& tag);
    void loadValues(int tab);
    void loadFolder();
    void loadPrinter();
    void showPrinter(const QString& printer);
    void showNoPrinter(const QString& fontText);
    void fillPaperAndMargin();
    void applyButtonTips(bool on);
    void setFolder(const QString& folder);
    void selectFont();
    void selectPrinter();

    ProcessState& m_state;
    const Services& m_services;
    Host m_host;
    bool m_loading = true;
    QString m_drive;
    QString m_folder;
    QString m_printer;
    ReportFont m_fontAtOpening;
    int m_style = 0;
    QString m_device; // the report engine's device
    int m_paperSize = 1;
    int m_rememberedPaper = 1;
    QString m_marginAtFocus;
};

} // namespace rs
