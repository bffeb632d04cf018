#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QTableView;

namespace rs {

struct ProcessState;
class DataSource;
class BrowseGridModel;

// The browse grid and the record detail panel under it, both following the browse data source.
// The grid (flxGrid1) is a view over BrowseGridModel; the eight locked detail boxes (txtDetail_0
// .. txtDetail_7) show the data source's current record. Grid rows are numbered as the grid
// routines number them: row 0 is the heading, row r shows the record at position r - 1.
class BrowsePanel : public QWidget {
    Q_OBJECT
public:
    BrowsePanel(ProcessState& state, DataSource& data1, QWidget* parent = nullptr);
    ~BrowsePanel() override;

    // The empty state: headings, one blank row, row 1 current.
    void InitGrid();
    // Fits the rows to the record count and puts back the base widths; row 1 current. Once
    // control is back in the event loop the widths follow the grid's width again.
    void FixGridCols();
    // Widens columns 0 to 5 with the grid (never below their base widths) and keeps the current
    // row in sight. Runs by itself whenever the grid is resized.
    void GridResize();

    void clearDetails();
    void selectFirstRow(); // row 1, columns 0 to 5
    void focusGrid();
    void setRecordCountLabel(const QString& text);
    QString recordCountLabel() const;
    QTableView* grid() const;
    BrowseGridModel* model() const { return m_model; }

    // The grid's row count (heading included), current row (0 when none) and row visibility.
    int gridRows() const;
    void setGridRows(int rows);
    int gridCurrentRow() const;
    // Makes a row current at column col; the row-change handler sees it as any other move.
    void setGridCurrentRow(int row, int col = 0);
    // Selects the whole row (columns 0 to 5 show; the hidden two go with them) without making
    // another row current.
    void selectRow(int row);
    bool isRowVisible(int row) const;
    void setTopRow(int row);
    int columnWidthTwips(int column) const;

    // Puts the data source back on the current grid row's record and refills the detail boxes,
    // for callers that walked the records without moving the grid (a report).
    void showCurrentRowRecord();
    // Text of a detail box, brought up to date with the current record first.
    QString detailText(int index);
    // Gradient (true) or flat backgrounds on the two divider bars.
    void setHighColor(bool on);
    // Twips to pixels with this widget's logical DPI, and back.
    int twipsToPixels(int twips) const;
    int pixelsToTwips(int pixels) const;

signals:
    void statusTextRequested(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onRowColChange();
    void onCurrentRecordChanged();
    void updateDetails();
    void setColumnWidthsTwips(int volWidth, double factor);
    // Columns 0 to 5 at their base widths times the grid's width over the design width (never below).
    void fitColumnsToGrid();
    QLabel* makeDividerBar(int index, const QString& caption, const QString& hint, bool italicHint);

    ProcessState& m_state;
    DataSource& m_data1;
    BrowseGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    std::array<QLabel*, 2> m_bars{};
    std::array<QLabel*, 2> m_barLabels{};
    std::array<QWidget*, 8> m_details{};
    bool m_detailsPending = false;
    bool m_resizeQueued = false;
    QSize m_gridSize; // the grid's size at the last GridResize
};

} // namespace rs
