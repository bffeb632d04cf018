// The main window's part in editing: what the edit commands see of the grid and detail panel.

#include "app/frmVideoDB.h"

#include "browse/BrowseGridModel.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "common/ProcessState.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace rs {

QString frmVideoDB::detailText(int index) { return m_browse->detailText(index); }

void frmVideoDB::reloadGridRows(int count)
{
    // The total is one above the record count and at least 2: 0 or 1 records give 2, and 5 give 6.
    m_browse->setGridRows(std::max(count + 1, 2));
    // Rows shown before may now hold other records: read again as they are painted.
    m_browse->model()->reloadRows();
}

void frmVideoDB::showGridRow(int row)
{
    m_browse->setGridCurrentRow(row);
    // Grid rows run one ahead of the model's, so row 1 is model row 0; row 0 gives an invalid
    // index and skips the scrolling.
    const QModelIndex index = m_browse->model()->index(row - 1, 0);
    if (index.isValid() && !m_browse->isRowVisible(row))
        m_browse->grid()->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_browse->selectRow(row);
    m_browse->focusGrid();
}

void frmVideoDB::setGridRepaint(bool on)
{
    QTableView* grid = m_browse->grid();
    grid->setUpdatesEnabled(on);
    if (on)
        grid->viewport()->update();
}

void frmVideoDB::typeListReloaded(const QString& listWord)
{
    const bool categories = listWord == QLatin1String("Categories");
    // The values in box 2 belong to the field chosen in box 0, so a reload matters only while that
    // field uses the same list. Any word but "Categories" counts as media.
    if (m_sortSearch->cboSrch(0)->currentText()
        != (categories ? QStringLiteral("Category Type") : QStringLiteral("Media Type")))
        return;
    setBusyCursor(true);
    QComboBox* pick = m_sortSearch->cboSrch(2);
    {
        // Signals stay blocked so that refilling does not pass for a choice by the user.
        const QSignalBlocker quiet(pick);
        pick->clear();
        for (const QString& item : categories ? m_state.categories : m_state.media)
            SortSearchBar::addSorted(pick, item);
        pick->setCurrentIndex(-1);
    }
    // No value is picked after the refill, so there is nothing to search for yet.
    for (int i = 0; i < 3; ++i)
        m_sortSearch->cmdSrch(i)->setEnabled(false);
    setBusyCursor(false);
}

} // namespace rs
