/*
 * Feeds the grid's cells to Qt from the data source's record set, a row at a time. A request runs
 * from data() through cellText() to rowAt(), which looks in m_cache first and reads from the
 * engine on a miss; a null from rowAt() becomes a blank cell. A new row count, clear() and the
 * source's recordsetReset signal empty the cache inside a beginResetModel/endResetModel pair, so
 * that rows of an earlier record set are not served afterwards.
 */
#include "browse/BrowseGridModel.h"

#include "browse/DisplayText.h"
#include "engine/Engine.h"

#include <QStringList>

namespace rs {

namespace {
// Rows kept in memory; enough for several screens, small beside a million titles.
constexpr int kCacheLimit = 1024;
} // namespace

BrowseGridModel::BrowseGridModel(DataSource& data, QObject* parent) : QAbstractTableModel(parent), m_data(data)
{
    connect(&m_data, &DataSource::recordsetReset, this, &BrowseGridModel::onRecordsetReset);
}

// m_gridRows counts the heading, so its initial 2 gives one model row. The setters keep it at 1 or
// more, so the result is not negative.
int BrowseGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_gridRows - 1; }

int BrowseGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

// The pointer leads into m_cache and holds only until the next call, which may insert a row or
// clear the cache.
const QVector<QVariant>* BrowseGridModel::rowAt(int pos) const
{
    if (m_cleared || pos < 0)
        return nullptr;
    const Recordset* records = m_data.recordset();
    if (!records || pos >= records->recordCount())
        return nullptr;
    auto it = m_cache.constFind(pos);
    if (it != m_cache.constEnd())
        return &it.value();
    // A full cache is dropped whole: the miss that finds 1024 rows empties it, then adds its own
    // row.
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    try {
        // Kept as shown: a huge value from the file is neither laid out nor held more than once.
        QVector<QVariant> cells = records->row(pos);
        // Only strings over their field's limit are replaced: a title of 80 characters is cut to
        // 50, while numbers stay as read.
        for (int i = 0; i < cells.size(); ++i)
            if (cells.at(i).typeId() == QMetaType::QString && cells.at(i).toString().size() > shownLength(i))
                cells[i] = displayText(i, cells.at(i));
        return &m_cache.insert(pos, std::move(cells)).value();
    } catch (const EngineError&) {
        return nullptr; // a row that cannot be read shows blank; the grid raises no messages
    }
}

QString BrowseGridModel::cellText(int gridRow, int column) const
{
    if (column < 0 || column >= kColumns)
        return {};
    // The heading, grid row 0, becomes position -1, which rowAt() refuses.
    const QVector<QVariant>* row = rowAt(gridRow - 1);
    if (!row || column >= row->size())
        return {};
    return row->at(column).toString();
}

QVariant BrowseGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return cellText(index.row() + 1, index.column());
    case Qt::TextAlignmentRole:
        if (index.column() == kVolColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant BrowseGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The two empty names keep the list at kColumns entries, so at(section) stays in range for
    // hidden columns 6 and 7.
    static const QStringList headings{QStringLiteral("Title"),
                                      QStringLiteral("Star(s)"),
                                      QStringLiteral("Category Type"),
                                      QStringLiteral("Media Type"),
                                      QStringLiteral("Vol#"),
                                      QStringLiteral("Location"),
                                      QString(),
                                      QString()};
    if (role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return headings.at(section);
    // A screen reader lists the hidden columns too: they are named after their fields.
    if (role == Qt::AccessibleTextRole && section >= 0 && section < kColumns) {
        if (section == 6)
            return QStringLiteral("Notes");
        if (section == 7)
            return QStringLiteral("RecID");
        return headings.at(section);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment(section == kVolColumn ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void BrowseGridModel::setGridRows(int rows)
{
    rows = std::max(rows, 1);
    // An unchanged count skips the reset, which would cost the view its selection. After clear()
    // even the same count needs the reset, as the cells go from blank to data.
    if (rows == m_gridRows && !m_cleared)
        return;
    beginResetModel();
    m_gridRows = rows;
    m_cleared = false;
    m_cache.clear();
    endResetModel();
}

void BrowseGridModel::clear(int rows)
{
    beginResetModel();
    m_gridRows = std::max(rows, 1);
    m_cleared = true;
    m_cache.clear();
    endResetModel();
}

void BrowseGridModel::reloadRows()
{
    m_cache.clear();
    // The row count stays the same, so dataChanged is enough; with no rows there is no valid index
    // to send.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), {Qt::DisplayRole});
}

void BrowseGridModel::onRecordsetReset()
{
    const Recordset* records = m_data.recordset();
    const int count = records ? records->recordCount() : 0;
    beginResetModel();
    // One more than the records, for the heading, and at least 2: 500 records give 501; none, or
    // no record set, gives 2, which is a single blank row.
    m_gridRows = std::max(count + 1, 2);
    m_cleared = false;
    m_cache.clear();
    endResetModel();
}

} // namespace rs
