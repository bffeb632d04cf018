#pragma once

#include "app/Icons.h"

#include <QString>
#include <QVector>

namespace rs {

class ListBar;

struct SideBarItem {
    QString folderKey;
    QString key;
    QString caption; // CR LF breaks it into two lines
    Picture picture;
    QString toolTip;
};

struct SideBarFolder {
    QString key;
    QString caption;
};

const QVector<SideBarFolder>& sideBarFolders();
const QVector<SideBarItem>& sideBarItems();

// Builds the four folders and their items (ProgInit at start-up).
void buildSideBar(ListBar& bar);

} // namespace rs
