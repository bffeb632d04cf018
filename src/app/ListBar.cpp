/*
 * Shows named folders of picture buttons as the pages of a QToolBox and reports clicks as a folder
 * key with an item number. m_folders runs parallel to the toolbox pages, so one index serves both;
 * folders should be added and removed only through addFolder() and clearFolders(). A folder must
 * exist before items are added to it. Item numbers start at 1, and unknown keys or numbers are
 * ignored or answered with an empty value.
 */
#include "app/ListBar.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace rs {

ListBar::ListBar(QWidget* parent) : QToolBox(parent)
{
    setObjectName(QStringLiteral("ListBar1"));
    setFrameShape(QFrame::StyledPanel);
}

// The first match wins, so a second folder with the same key could not be reached by key.
int ListBar::folderIndex(const QString& key) const
{
    for (int i = 0; i < m_folders.size(); ++i)
        if (m_folders[i].key == key)
            return i;
    return -1;
}

void ListBar::clearFolders()
{
    while (count() > 0) {
        QWidget* page = widget(0);
        // removeItem() only takes the page out of the toolbox, so it is deleted separately, and
        // its buttons go with it as children.
        removeItem(0);
        delete page;
    }
    m_folders.clear();
}

void ListBar::addFolder(const QString& key, const QString& caption)
{
    Folder folder;
    folder.key = key;
    folder.page = new QWidget(this);
    folder.page->setObjectName(QStringLiteral("ListBar1_folder_") + key);
    folder.page->setBackgroundRole(QPalette::Dark);
    folder.page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(folder.page);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(6);
    // The stretch stays last in the layout and pushes the buttons to the top.
    layout->addStretch(1);
    // The base class is named because this class's own addItem() hides it.
    QToolBox::addItem(folder.page, caption);
    m_folders.append(folder);
}

void ListBar::addItem(const QString& folderKey, const QString& key, const QString& caption, const QIcon& picture,
                      const QString& toolTip)
{
    const int f = folderIndex(folderKey);
    if (f < 0)
        return;
    Folder& folder = m_folders[f];
    auto* button = new QToolButton(folder.page);
    button->setObjectName(QStringLiteral("ListBar1_") + folderKey + QLatin1Char('_') + key);
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    button->setText(text);
    button->setIcon(picture);
    button->setIconSize(QSize(32, 32));
    button->setToolTip(toolTip);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // The bar is narrow: a compact face, and buttons that take the folder's width, never more.
    QFont compact = button->font();
    compact.setPointSizeF(8.25);
    button->setFont(compact);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The hint depends on text, icon, style and font, so this has to come after all of them are
    // set.
    button->setMinimumHeight(button->sizeHint().height());
    button->setForegroundRole(QPalette::BrightText);
    // Taken before the button is appended, so the first gets 1. The number stays right because
    // items are only appended, or removed all together.
    const int index = static_cast<int>(folder.items.size()) + 1;
    connect(button, &QToolButton::clicked, this, [this, folderKey, index] { emit itemClick(folderKey, index); });
    auto* layout = static_cast<QVBoxLayout*>(folder.page->layout());
    // Goes in just before the stretch: with two buttons the layout counts 3, so the new one lands
    // at position 2.
    layout->insertWidget(layout->count() - 1, button);
    folder.items.append(button);
}

QString ListBar::folderCaption(const QString& folderKey) const
{
    const int f = folderIndex(folderKey);
    return f < 0 ? QString() : itemText(f);
}

int ListBar::itemCount(const QString& folderKey) const
{
    const int f = folderIndex(folderKey);
    return f < 0 ? 0 : static_cast<int>(m_folders[f].items.size());
}

// Valid numbers run from 1 to the item count; 0 gives null, as does an unknown folder.
QToolButton* ListBar::item(const QString& folderKey, int index) const
{
    const int f = folderIndex(folderKey);
    if (f < 0 || index < 1 || index > m_folders[f].items.size())
        return nullptr;
    return m_folders[f].items[index - 1];
}

void ListBar::setFolderEnabled(const QString& folderKey, bool enabled)
{
    const int f = folderIndex(folderKey);
    if (f >= 0)
        QToolBox::setItemEnabled(f, enabled);
}

bool ListBar::folderEnabled(const QString& folderKey) const
{
    const int f = folderIndex(folderKey);
    return f >= 0 && isItemEnabled(f);
}

void ListBar::setItemEnabled(const QString& folderKey, int index, bool enabled)
{
    if (QToolButton* b = item(folderKey, index))
        b->setEnabled(enabled);
}

bool ListBar::itemEnabled(const QString& folderKey, int index) const
{
    const QToolButton* b = item(folderKey, index);
    return b && b->isEnabled();
}

void ListBar::setActiveFolder(const QString& folderKey)
{
    const int f = folderIndex(folderKey);
    if (f >= 0)
        setCurrentIndex(f);
}

QString ListBar::activeFolder() const
{
    const int f = currentIndex();
    // The upper bound matters while addFolder() runs: the toolbox already has the new page, and
    // may announce it as current, before m_folders has its entry.
    return f < 0 || f >= m_folders.size() ? QString() : m_folders[f].key;
}

} // namespace rs
