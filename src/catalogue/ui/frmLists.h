#pragma once

#include "catalogue/ListStore.h"
#include "common/Services.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace rs {

class Database;

// The list editor for the category types or the media types of the open file: tick to keep,
// untick to drop, add new entries; entries in use by a title are kept. The result word
// ("Refresh" after a save) is its tag; wasSaved() tells whether any save happened at all.
class frmLists final : public QDialog {
    Q_OBJECT
public:
    frmLists(const QString& listWord, std::shared_ptr<Database> db, const Services& services, bool toolTips,
             std::function<void(int)> showHelp, QWidget* parent = nullptr);

    QString resultWord() const { return m_resultWord; }
    bool wasSaved() const { return m_saved; }
    bool isChanged() const { return m_changed; }

    void LoadList();
    void SaveChanges();
    void cmdList_Click(int index);

    QListWidget* lstItems() const { return m_items; }
    QLineEdit* txtNewItem() const { return m_newItem; }
    QPushButton* cmdList(int index) const { return m_buttons[size_t(index)]; }
    // The entries as shown, with their ticks.
    QList<ListEntry> entries() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void addItem(const QString& text);
    void setButtons(bool add, bool save, bool undo);
    // Finished and the close box: asks about unsaved changes first.
    void finish();

    ListStore m_store;
    Services m_services;
    std::function<void(int)> m_showHelp;
    QListWidget* m_items = nullptr;
    QLineEdit* m_newItem = nullptr;
    std::array<QPushButton*, 4> m_buttons{};
    bool m_loading = false;
    bool m_changed = false;
    bool m_saved = false;
    bool m_finishing = false;
    QString m_resultWord;
};

} // namespace rs
