#pragma once

#include "backup/ArchiveReading.h"
#include "backup/BackupRules.h"
#include "backup/ZipWriter.h"
#include "common/Services.h"
#include "common/ui/HelpViewer.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace rs {

// Where the utility runs: its folder, settings file, the root restores write below, and the seams.
struct BackupContext {
    QString programFolder;
    QString settingsFile; // the program folder's Reelshlf.ini, whether or not it exists
    QString restoreRoot;  // root of the program's drive
    Services services;
};

// The utility's window: the backup tab and the restore tab.
class frmBakup final : public QWidget {
    Q_OBJECT
public:
    explicit frmBakup(BackupContext ctx, QWidget* parent = nullptr);
    ~frmBakup() override;

    // The start-up sequence: fills both tabs, shows the window, then any notice.
    void Load();

    // Backup tab.
    void LoadDefaults();
    void GetFileCount();
    void BrowseArchive();
    void BrowseAdditional();
    void BackupGo();
    void ClearAll();

    // Restore tab.
    void ShowArchive();
    void BrowseRestore();
    void RestoreGo();

    // The help topic of the window ("Help" on either tab and F1); says so when there are no help pages.
    void ShowHelp();

    QString settingsPath() const { return m_settingsPath; }
    bool replaceFlag() const { return m_replaceFlag; }
    const ArchiveReading& reading() const { return m_reading; }
    frmHelp* helpWindow() const { return m_help.window(); }

    QTabWidget* vsTab = nullptr;
    std::array<QLabel*, 2> pnlStatus{};
    QLineEdit* txtBkupPath = nullptr;
    std::array<QPushButton*, 2> cmdBrowse{};
    QListWidget* lstDefaultFiles = nullptr;
    QListWidget* lstAddlFiles = nullptr;
    QLineEdit* txtNbrOfFiles = nullptr;
    std::array<QPushButton*, 4> cmdBkup{};
    QLineEdit* ZipFName = nullptr;
    QPushButton* cmdSearchZfile = nullptr;
    QPlainTextEdit* MsgOut = nullptr;
    std::array<QPushButton*, 3> cmdRstor{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The archive dialog, asked again until the name ends ".zip" (wrongExtension says why, with the
    // file's name) and accept agrees to the path; nothing when the user cancels.
    std::optional<QString> chooseArchive(const QString& title, const QString& current,
                                         Message (*wrongExtension)(const QString&),
                                         const std::function<bool(const QString&)>& accept);
    QWidget* buildBackupTab();
    QWidget* buildRestoreTab();
    void watch(QWidget* control, const QString& tag, int tab);
    void watchEntry(QLineEdit* box);
    void runBackup();
    ArchiveReading::Outcome readerRun(const QString& archive, bool listRun);
    void appendLastBackupLine(const QString& archive);
    QList<ListedFile> listed(const QListWidget* list) const;
    void addListed(QListWidget* list, const QString& text);
    void setStatus(int tab, const QString& text);
    void setInfo(const QString& text);
    QString info() const;
    void freshWriter();

    BackupContext m_ctx;
    QString m_settingsPath;
    QString m_defaultFolder;
    bool m_loading = false;
    bool m_replaceFlag = false;
    std::unique_ptr<ZipWriter> m_goZip;
    ArchiveReading m_reading;
    QString m_entryText; // the text an entry box had when it got the focus
    HelpViewer m_help;
};

} // namespace rs
