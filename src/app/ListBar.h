#pragma once

#include <QIcon>
#include <QToolBox>
#include <QVector>

class QToolButton;

namespace rs {

// The side bar: folders of picture items with captions, tool tips and enabled flags, one active
// folder, a free tag, and an item-click notice (folder key and the item's 1-based index).
class ListBar final : public QToolBox {
    Q_OBJECT
public:
    explicit ListBar(QWidget* parent = nullptr);

    void clearFolders();
    void addFolder(const QString& key, const QString& caption);
    // The caption may hold CR LF to break it into two lines.
    void addItem(const QString& folderKey, const QString& key, const QString& caption, const QIcon& picture,
                 const QString& toolTip);

    int folderCount() const { return static_cast<int>(m_folders.size()); }
    QString folderCaption(const QString& folderKey) const;
    int itemCount(const QString& folderKey) const;
    QToolButton* item(const QString& folderKey, int index) const; // index from 1

    void setFolderEnabled(const QString& folderKey, bool enabled);
    bool folderEnabled(const QString& folderKey) const;
    void setItemEnabled(const QString& folderKey, int index, bool enabled);
    bool itemEnabled(const QString& folderKey, int index) const;

    void setActiveFolder(const QString& folderKey);
    QString activeFolder() const;

    QString tag;

signals:
    void itemClick(const QString& folderKey, int index);

private:
    struct Folder {
        QString key;
        QWidget* page = nullptr;
        QVector<QToolButton*> items;
    };
    int folderIndex(const QString& key) const;

    QVector<Folder> m_folders;
};

} // namespace rs
