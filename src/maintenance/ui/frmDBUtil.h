#pragma once

#include "common/Services.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace rs {

class Engine;
class DbUtilProcedures;
class HoldItHost;

// The compact and repair dialog. In the catalogue program it picks a file for one action and hands
// the path back in its tag; in the database utilities program it is the whole program: a procedure
// chooser, the file lists and the procedures themselves.
class frmDBUtil final : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Catalogue, Utility };

    struct Setup {
        Mode mode = Mode::Catalogue;
        QString startFolder; // the default data folder, or the program folder when blank
        QString programFolder;
        bool showToolTips = true;            // catalogue program: its "Show Tool Tips" option
        QString currentFile;                 // catalogue program: the file open in the main window
        std::function<bool(int topic)> help; // F1; false when no help is available
        Engine* engine = nullptr;            // utilities program: runs the procedures itself
    };

    frmDBUtil(const Services& services, Setup setup, QWidget* parent = nullptr);
    ~frmDBUtil() override;

    // The hidden label lblAction: "COMPACT" or "REPAIR".
    void setAction(const QString& action);
    QString action() const;
    // The result: the chosen file's full path, "CANCEL", or empty after the close box.
    QString tag() const { return m_tag; }

    void SetUpForm();
    void NewProcedure();

    // The file list's folder and its selection.
    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);
    void selectFile(const QString& name);
    QString selectedFile() const;
    QString lastProcessed() const { return m_lastProcessed; }

    // The buttons cmdDBUtil(0..3), as their handlers run them.
    void cmdDBUtil_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildChooser();
    void fillFolders();
    void fillFiles();
    void fillDrives();
    void driveChanged();
    void startInCatalogue();
    void startInUtility();
    void chooserOk();
    void applyToolTips(const QString& startTag);
    void focusFileList();

    Services m_services;
    Setup m_setup;
    QString m_tag;
    QString m_folder;
    QString m_lastProcessed;
    bool m_setUp = false;
    bool m_loading = false;
    std::unique_ptr<HoldItHost> m_wait;
    std::unique_ptr<DbUtilProcedures> m_procedures;

    QLabel* lblHeader = nullptr;
    QLabel* lblExplain = nullptr;
    QPlainTextEdit* txtExplain = nullptr;
    QListWidget* lstFiles = nullptr;
    QListWidget* lstFolders = nullptr;
    QComboBox* cboDrive = nullptr;
    QLabel* lblAction = nullptr;
    std::array<QPushButton*, 4> cmdDBUtil{};
    QStackedWidget* m_listsOrChooser = nullptr;
    QWidget* m_lists = nullptr;
    QFrame* vseWhich = nullptr;
    std::array<QRadioButton*, 2> optWhich{};
};

} // namespace rs
