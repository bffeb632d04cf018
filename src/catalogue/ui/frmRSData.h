#pragma once

#include "catalogue/TitleBuffer.h"
#include "common/Services.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace rs {

class Database;

// The title editor: adds a title, adds a volume of titles, or edits the current title. It works
// on the title buffer it is given and stores through TitleStore on the open file. The result word
// ("REFRESH", "CANCEL" or empty) is its tag, read by the main window after it closed, together
// with the RecIDs of the titles it stored.
class frmRSData final : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString mode;                      // "AddTitle", "AddVolume" or "EditTitle"
        QStringList categories;            // the category list, in stored order
        QStringList media;                 // the media type list (shown alphabetically)
        bool toolTips = true;              // the main window's tool tip switch
        bool highColor = true;             // gradient heading bar (the high-colour display setting)
        std::function<void(int)> showHelp; // opens a help topic
    };

    frmRSData(const Setup& setup, TitleBuffer& buffer, std::shared_ptr<Database> db, const Services& services,
              QWidget* parent = nullptr);
    ~frmRSData() override;

    QString resultWord() const { return m_resultWord; }
    const std::vector<qint64>& savedKeys() const { return m_savedKeys; }

    // The editor's procedures.
    void PopVidRec(int action);
    bool ChkReqFlds();
    bool SaveVidRec(int kind, bool showErrors, int* errorNumber = nullptr);

    // Button handlers.
    void cmdData_Click(int index);
    void cmdNewVol_Click(int index);

    // Controls by their names, for the main window and the tests.
    QLineEdit* txtDetail(int index) const;
    QWidget* detailBox(int index) const { return m_boxes[size_t(index)]; }
    QComboBox* cboCategory() const { return m_category; }
    QComboBox* cboMedia() const { return m_media; }
    QPushButton* cmdData(int index) const { return m_cmdData[size_t(index)]; }
    QPushButton* cmdNewVol(int index) const { return m_cmdNewVol[size_t(index)]; }
    QLineEdit* txtNewVol() const { return m_newVol; }
    QWidget* vseVolNo() const { return m_vseVolNo; }
    QWidget* fieldPanel() const { return m_fields; }
    QString statusText() const;
    bool isChanged() const { return m_buffer.changed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void fillCombos();
    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);
    int indexOfBox(const QObject* w) const;
    void onFocusIn(QWidget* w);
    void onTyped(int index);
    void onPicked(int index);
    void leaveField(int index);
    void collectFields();
    void enableSaveCancel();
    void enableImdb();
    void focusTitle();
    bool refuse(QChar c);
    // Takes refused characters out of text that reached a box another way (pasting, dropping).
    void scrubBox(int index);
    // Finished, and the close box: false while the window is to stay open.
    bool mayClose();
    void closeEditor();

    Setup m_setup;
    TitleBuffer& m_buffer;
    std::shared_ptr<Database> m_db;
    Services m_services;

    std::array<QWidget*, 7> m_boxes{}; // 0 title .. 6 notes; 2 and 3 are the two lists
    QComboBox* m_category = nullptr;
    QComboBox* m_media = nullptr;
    std::array<QPushButton*, 4> m_cmdData{};
    std::array<QPushButton*, 2> m_cmdNewVol{};
    QLineEdit* m_newVol = nullptr;
    QWidget* m_vseVolNo = nullptr;
    QWidget* m_fields = nullptr;
    QLabel* m_status = nullptr;

    bool m_loading = false;
    bool m_firstPaint = true;
    bool m_scrubbing = false;
    bool m_closing = false;
    QString m_focusText;
    int m_focusIndex = -1;
    QWidget* m_lastField = nullptr;
    QString m_resultWord;
    std::vector<qint64> m_savedKeys;
    // The media type and location locked after the first save of a volume.
    QString m_lockedMedia;
    QString m_lockedLocation;
    bool m_locked = false;
};

} // namespace rs
