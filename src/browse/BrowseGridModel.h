#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>
#include <array>

namespace rs {

class DataSource;

// The browse grid's rows, read through the browse data source's record set by position when the
// view asks for them; only a window of recently shown rows is kept. Grid row r (row 0 being the
// heading) is model row r - 1.
//
// Like the grid it stands for, the model has a row count of its own (gridRows(), heading
// included): a refresh of the data source sets it from the record count, and the grid routines
// set it directly. Rows beyond the record set, and every row while the grid is cleared, are blank.
class BrowseGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 8;
    // Base widths in twips for a grid 10035 twips wide; columns 6 and 7 are hidden.
    static constexpr std::array<int, kColumns> kBaseWidths{3630, 2760, 1185, 930, 470, 705, 0, 0};
    static constexpr int kDesignWidth = 10035;
    static constexpr int kEmptyVolWidth = 435; // column 4 in the empty state
    static constexpr int kVolColumn = 4;

    explicit BrowseGridModel(DataSource& data, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The grid's row count, heading row included (at least 1).
    int gridRows() const { return m_gridRows; }
    void setGridRows(int rows);
    // The empty state: blank cells until the data source is refreshed or rows are set again.
    void clear(int rows);
    bool isCleared() const { return m_cleared; }
    // Forgets the kept rows, for a record changed in place.
    void reloadRows();

    // Text of one cell as shown (cut for display), "" for a blank one (grid row numbering: 1 is
    // the first record).
    QString cellText(int gridRow, int column) const;

private:
    void onRecordsetReset();
    const QVector<QVariant>* rowAt(int pos) const;

    DataSource& m_data;
    int m_gridRows = 2;
    bool m_cleared = true;
    mutable QHash<int, QVector<QVariant>> m_cache;
};

} // namespace rs
