/*
 * Shows the records in a grid with a detail pane under it and keeps grid row, current record and
 * detail boxes together. A move in the grid reaches onRowColChange, which stores the row,
 * positions the record set and refills the boxes; a record moved from elsewhere reaches the boxes
 * through a queued refresh. Grid rows count the heading as row 0, so grid row n is model row and
 * record position n - 1. The shared state's busy and skipRowChange flags keep moves made by the
 * program from being handled as the user's.
 */
#include "browse/ui/BrowsePanel.h"

#include "browse/BrowseGridModel.h"
#include "browse/BrowseMessages.h"
#include "browse/DisplayText.h"
#include "common/ProcessState.h"
#include "common/Twips.h"
#include "engine/Engine.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace rs {

namespace {

constexpr int kLabelInset = 75; // twips between a count label's right edge and its bar's
constexpr int kLastShownColumn = 5;

QFont gridFont(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

// The detail boxes are of two widget classes with different setters; a box of another class would
// be left unchanged.
void setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        multi->setPlainText(text);
}

QString boxText(const QWidget* box)
{
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (auto* multi = qobject_cast<const QPlainTextEdit*>(box))
        return multi->toPlainText();
    return {};
}

} // namespace

BrowsePanel::BrowsePanel(ProcessState& state, DataSource& data1, QWidget* parent)
    : QWidget(parent), m_state(state), m_data1(data1)
{
    // Parented to the panel, like the widgets below, so Qt deletes it with the panel.
    m_model = new BrowseGridModel(data1, this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    outer->addWidget(makeDividerBar(0, QStringLiteral(" · Browse Records ·"), QString(), false));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("flxGrid1"));
    m_grid->setModel(m_model);
    m_grid->setFont(gridFont(false));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->setWordWrap(false);
    m_grid->setAlternatingRowColors(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Taken from the grid's own font, so it has to follow setFont.
    m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_grid->font()).height() + 4);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->setAccessibleName(QStringLiteral("Browse Records"));
    m_grid->setWhatsThis(msg::gridHelpText());
    m_grid->installEventFilter(this);
    // GridResize waits for the viewport's own resize: only then does it know how many rows show.
    m_grid->viewport()->installEventFilter(this);
    outer->addWidget(m_grid, 3);

    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("vseDetail"));
    auto* detailOuter = new QVBoxLayout(detail);
    detailOuter->setContentsMargins(0, 0, 0, 0);
    detailOuter->setSpacing(2);
    detailOuter->addWidget(makeDividerBar(1, QStringLiteral(" · Record Detail (selected record) ·"),
                                          QStringLiteral("(Click the Actions | Edit Current Record button to edit)"),
                                          true));

    auto* fields = new QGridLayout;
    fields->setContentsMargins(4, 2, 4, 2);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(3);
    QPalette locked = palette();
    // Gives the read-only boxes the button colour as background, so they do not look open for
    // typing.
    locked.setColor(QPalette::Base, locked.color(QPalette::Button));
    const std::array<QString, 8> captions{QStringLiteral("Title:"),    QStringLiteral("Star(s):"),
                                          QStringLiteral("Category:"), QStringLiteral("Media Type:"),
                                          QStringLiteral("Volume #:"), QStringLiteral("Location:"),
                                          QStringLiteral("Notes:"),    QStringLiteral("RecID:")};
    std::array<QLabel*, 8> labels{};
    for (int i = 0; i < 8; ++i) {
        QWidget* box = nullptr;
        // Star(s) and Notes can run over several lines.
        if (i == 1 || i == 6) {
            auto* multi = new QPlainTextEdit(detail);
            multi->setReadOnly(true);
            multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            multi->setTabChangesFocus(true);
            box = multi;
        } else {
            auto* line = new QLineEdit(detail);
            line->setReadOnly(true);
            box = line;
        }
        box->setObjectName(QStringLiteral("txtDetail_%1").arg(i));
        box->setFont(gridFont(true));
        box->setPalette(locked);
        box->setAccessibleName(captions[static_cast<std::size_t>(i)]);
        // Not on the Tab chain: a box hands the focus back to the grid, so Tab would never leave it.
        box->setFocusPolicy(Qt::ClickFocus);
        box->installEventFilter(this);
        // The index is also the record set's field number in updateDetails, so captions, boxes and
        // fields must keep the same order.
        m_details[static_cast<std::size_t>(i)] = box;
        auto* label = new QLabel(captions[static_cast<std::size_t>(i)], detail);
        labels[static_cast<std::size_t>(i)] = label;
        label->setBuddy(box);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The RecID box stays hidden but is filled like the others, so detailText(7) can still
        // read it.
        if (i == 7) {
            box->hide();
            label->hide();
        }
    }
    // Title, stars and notes on the left; volume, category, media and location on the right.
    auto place = [&](int i, int row, int col, int rowSpan) {
        fields->addWidget(labels[static_cast<std::size_t>(i)], row, col);
        fields->addWidget(m_details[static_cast<std::size_t>(i)], row, col + 1, rowSpan, 1);
    };
    place(0, 0, 0, 1);
    place(4, 0, 2, 1);
    // The box spans rows 1 and 2, beside Category and Media Type, which take one row each.
    place(1, 1, 0, 2);
    place(2, 1, 2, 1);
    place(3, 2, 2, 1);
    place(6, 3, 0, 2);
    place(5, 3, 2, 1);
    // Columns 1 and 3 hold the boxes, so spare width is shared 3 to 1 between the left and right
    // side.
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 1);
    detailOuter->addLayout(fields, 1);
    outer->addWidget(detail, 2);

    // setModel gives the view a new selection model, so this connection has to come after it and
    // would be lost if the model were set again.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &BrowsePanel::onRowColChange);
    connect(&m_data1, &DataSource::currentChanged, this, &BrowsePanel::onCurrentRecordChanged);
    connect(&m_data1, &DataSource::recordsetReset, this, &BrowsePanel::onCurrentRecordChanged);

    // Styles the bars stored by makeDividerBar, so both must exist by now.
    setHighColor(true);
    setColumnWidthsTwips(BrowseGridModel::kEmptyVolWidth, 1.0);
    m_grid->setColumnHidden(6, true);
    m_grid->setColumnHidden(7, true);
}

BrowsePanel::~BrowsePanel() = default;

// Builds a caption bar with a smaller label at its right end and stores both under the index. Bar
// 0's label starts empty and later takes the record count; bar 1's keeps its hint.
QLabel* BrowsePanel::makeDividerBar(int index, const QString& caption, const QString& hint, bool italicHint)
{
    auto* bar = new QLabel(caption, this);
    bar->setObjectName(QStringLiteral("pnlDivideBar_%1").arg(index));
    QFont barFont = bar->font();
    barFont.setBold(true);
    bar->setFont(barFont);
    bar->setMinimumHeight(QFontMetrics(barFont).height() + 6);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, twipsToPixels(kLabelInset), 0);
    // The stretch takes the free width and pushes the label to the right edge.
    row->addStretch(1);
    auto* label = new QLabel(hint, bar);
    label->setObjectName(QStringLiteral("lblGridRecs_%1").arg(index));
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    small.setBold(!italicHint);
    small.setItalic(italicHint);
    label->setFont(small);
    row->addWidget(label);
    m_bars[static_cast<std::size_t>(index)] = bar;
    m_barLabels[static_cast<std::size_t>(index)] = label;
    return bar;
}

void BrowsePanel::setHighColor(bool on)
{
    const QString look = on ? QStringLiteral("QLabel#%1 { color: white; background: qlineargradient(x1:0, y1:0, "
                                             "x2:1, y2:0, stop:0 #0a246a, stop:1 #a6caf0); }")
                            : QStringLiteral("QLabel#%1 { color: white; background: #000080; }");
    // The bar's style sheet also reaches the label inside it. The rule naming the bar is the more
    // specific one, so the bar keeps its background while the inner label turns transparent.
    for (QLabel* bar : m_bars)
        bar->setStyleSheet(look.arg(bar->objectName())
                           + QStringLiteral(" QLabel { color: white; background: transparent; }"));
}

// The rs:: prefix reaches the free function, which the member's own name hides.
int BrowsePanel::twipsToPixels(int twips) const { return rs::twipsToPixels(twips, logicalDpiX()); }

int BrowsePanel::pixelsToTwips(int pixels) const { return rs::pixelsToTwips(pixels, logicalDpiX()); }

QTableView* BrowsePanel::grid() const { return m_grid; }

int BrowsePanel::gridRows() const { return m_model->gridRows(); }

void BrowsePanel::setGridRows(int rows) { m_model->setGridRows(rows); }

// Returns the row counted from 1, or 0 when the grid has no current cell.
int BrowsePanel::gridCurrentRow() const
{
    const QModelIndex current = m_grid->selectionModel()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void BrowsePanel::setGridCurrentRow(int row, int col)
{
    const QModelIndex index = m_model->index(row - 1, col);
    if (!index.isValid())
        return;
    // When the cell differs from the current one, this reports the move to onRowColChange before
    // it returns, so state that handler reads must be set first.
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void BrowsePanel::selectRow(int row)
{
    // The whole row, hidden columns too, so the row reads as selected (also to a screen reader);
    // only columns 0 to 5 show.
    const QModelIndex first = m_model->index(row - 1, 0);
    if (first.isValid())
        m_grid->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool BrowsePanel::isRowVisible(int row) const
{
    // Rows run from 1 to gridRows() - 1, because the count includes the heading.
    if (row < 1 || row >= gridRows())
        return false;
    // The whole row: one cut off at the bottom edge does not show its title.
    const int top = m_grid->rowViewportPosition(row - 1);
    // A negative top means the row begins above the visible area.
    return top >= 0 && top + m_grid->rowHeight(row - 1) <= m_grid->viewport()->height();
}

void BrowsePanel::setTopRow(int row)
{
    const QModelIndex index = m_model->index(row - 1, 0);
    if (index.isValid())
        m_grid->scrollTo(index, QAbstractItemView::PositionAtTop);
}

int BrowsePanel::columnWidthTwips(int column) const
{
    // Answers 0 for a hidden column without asking the view for its width.
    if (m_grid->isColumnHidden(column))
        return 0;
    return pixelsToTwips(m_grid->columnWidth(column));
}

// Scales in twips and rounds once before turning to pixels: a base of 1000 with factor 1.5 becomes
// 1500 twips. Only the volume column takes its base from the caller, as it has a different width
// in an empty grid.
void BrowsePanel::setColumnWidthsTwips(int volWidth, double factor)
{
    for (int c = 0; c <= kLastShownColumn; ++c) {
        const int base =
            c == BrowseGridModel::kVolColumn ? volWidth : BrowseGridModel::kBaseWidths[static_cast<std::size_t>(c)];
        m_grid->setColumnWidth(c, twipsToPixels(static_cast<int>(std::lround(base * factor))));
    }
    m_grid->setColumnHidden(6, true);
    m_grid->setColumnHidden(7, true);
}

// Puts the grid back to its empty state of a heading and one blank row, with row 1 current.
void BrowsePanel::InitGrid()
{
    m_model->clear(2);
    {
        // Row 0 is the heading: no cell of the view stands for it.
        const QSignalBlocker quiet(m_grid->selectionModel());
        m_grid->selectionModel()->clearCurrentIndex();
    }
    setColumnWidthsTwips(BrowseGridModel::kEmptyVolWidth, 1.0);
    // The blocked signals do not reach the view either, so it is told to repaint.
    m_grid->viewport()->update();
    setGridCurrentRow(1, 0);
}

// Fits rows and columns to the state's recordCount and makes row 1 current, so the count has to be
// right before the call. Without an open file the widths are left alone and one blank row remains.
void BrowsePanel::FixGridCols()
{
    // onRowColChange tests busy first and leaves this flag standing, so it lasts past the busy
    // period unless cleared, as RecordSourceSwitch does when it ends.
    if (m_state.busy)
        m_state.skipRowChange = true;
    const bool fileOpen = !m_state.currentFile.isEmpty();
    if (fileOpen) {
        // Holds back painting so the steps in between are not seen.
        m_grid->setUpdatesEnabled(false);
        if (m_state.recordCount <= 0)
            m_model->setGridRows(1);
        {
            const QSignalBlocker quiet(m_grid->selectionModel());
            // Cleared without a signal, so making row 1 current below is a change even when row 1
            // was current before.
            m_grid->selectionModel()->clearCurrentIndex();
        }
        setColumnWidthsTwips(BrowseGridModel::kBaseWidths[BrowseGridModel::kVolColumn], 1.0);
        m_grid->setUpdatesEnabled(true);
        m_grid->viewport()->update();
    }
    if (fileOpen && m_state.recordCount > 0) {
        // One more for the heading: 3 records need 4 grid rows.
        m_model->setGridRows(m_state.recordCount + 1);
    } else {
        // The blank row has no record behind it, so the move to it is not to be handled as a
        // choice.
        m_state.skipRowChange = true;
        m_model->setGridRows(2);
    }
    setGridCurrentRow(1, 0);
    // The widths above fit the design width; once the panel has laid out again the columns
    // follow the grid's own width, as after any resize. Only the widths: row 1 is current and in
    // sight, and the current grid row may not have caught up yet when the refit ran busy.
    if (fileOpen && !m_resizeQueued) {
        // Several calls before the event loop runs again share one queued refit. The timer is tied
        // to the panel and does not fire once the panel is gone.
        m_resizeQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_resizeQueued = false;
            fitColumnsToGrid();
        });
    }
}

void BrowsePanel::fitColumnsToGrid()
{
    const int width = pixelsToTwips(m_grid->width());
    // The columns grow with the grid but never shrink below their base: a grid 1.5 times the
    // design width gives a factor of 1.5, a narrower one gives 1.0.
    const double factor = width > BrowseGridModel::kDesignWidth ? double(width) / BrowseGridModel::kDesignWidth : 1.0;
    setColumnWidthsTwips(BrowseGridModel::kBaseWidths[BrowseGridModel::kVolColumn], factor);
}

// Refits the columns, then makes sure the current row is still in sight. It goes by the state's
// currentGridRow, which may differ from the row the grid itself has current.
void BrowsePanel::GridResize()
{
    fitColumnsToGrid();

    const int rows = gridRows();
    // Only the heading is there, so no row can be made current.
    if (rows < 2)
        return;
    const int current = m_state.currentGridRow;
    // A stored row outside the grid falls back to row 1, and that move is handled like any other.
    if (current <= 0 || current >= rows) {
        setGridCurrentRow(1, 0);
    } else if (!isRowVisible(current)) {
        // The row stays the same record: only the view scrolls. A move the grid reports is
        // swallowed once.
        if (gridCurrentRow() != current)
            m_state.skipRowChange = true;
        setTopRow(current);
        setGridCurrentRow(current, m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0);
    }
    // Brings the current cell back to column 0. A change of column is reported too, but
    // onRowColChange drops it when the row is already the stored one.
    const int row = gridCurrentRow();
    if (row >= 1 && m_grid->currentIndex().column() != 0)
        setGridCurrentRow(row, 0);
}

void BrowsePanel::onRowColChange()
{
    // Tested before the skip flag, so a move made while busy does not use that flag up.
    if (m_state.busy)
        return;
    // Good for one report only; the next move is handled again.
    if (m_state.skipRowChange) {
        m_state.skipRowChange = false;
        return;
    }
    const int rows = gridRows();
    int row = gridCurrentRow();
    if (rows < 2 || row == m_state.currentGridRow)
        return;
    if (row <= 0 || row >= rows) {
        // The handler is entered again from inside this call. Row 1 exists because rows is at
        // least 2, so the nested run goes no deeper.
        setGridCurrentRow(1, 0); // reported again, and handled, as its own move
        return;
    }
    // Stored before the record moves, because showCurrentRowRecord takes its row from the state.
    m_state.currentGridRow = row;
    showCurrentRowRecord();
}

// Moves the record set to the stored row's record and refills the boxes. If the move fails, the
// boxes follow whatever record the set is on.
void BrowsePanel::showCurrentRowRecord()
{
    const int row = m_state.currentGridRow;
    if (row < 1 || m_state.currentFile.isEmpty() || m_state.recordCount <= 0)
        return;
    if (Recordset* records = m_data1.recordset()) {
        try {
            records->setAbsolutePosition(row - 1);
        } catch (const EngineError&) {
        }
    }
    // Refills at once and clears the pending flag, so a refresh queued by the move above finds
    // nothing left to do.
    updateDetails();
}

void BrowsePanel::onCurrentRecordChanged()
{
    // Follows the record once control returns to the event loop, so a caller walking every
    // record (a report) does not refill the boxes for each one.
    if (m_detailsPending)
        return;
    // One queued refresh serves any number of moves: a walk over 500 records refills the boxes
    // once. The flag is tested again when the timer fires, because updateDetails or clearDetails
    // may have run in between.
    m_detailsPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_detailsPending)
            updateDetails();
    });
}

void BrowsePanel::updateDetails()
{
    m_detailsPending = false;
    const Recordset* records = m_data1.recordset();
    // Without a current record there is nothing to read, so the boxes are emptied and no stale
    // record stays in view.
    if (!records || records->eof() || records->bof() || records->absolutePosition() < 0) {
        clearDetails();
        return;
    }
    for (std::size_t i = 0; i < m_details.size(); ++i) {
        QString text;
        // Caught field by field: one that cannot be read leaves its own box empty and the rest are
        // still filled.
        try {
            text = displayText(static_cast<int>(i), records->field(static_cast<int>(i)));
        } catch (const EngineError&) {
        }
        setBoxText(m_details[i], text);
    }
}

QString BrowsePanel::detailText(int index)
{
    if (index < 0 || index >= static_cast<int>(m_details.size()))
        return {};
    // Carries out a waiting refresh first, so the caller gets the text of the current record and
    // not of the one before.
    if (m_detailsPending)
        updateDetails();
    return boxText(m_details[static_cast<std::size_t>(index)]);
}

void BrowsePanel::clearDetails()
{
    // Cancels a queued refresh, which would otherwise fill the boxes again after they were
    // emptied.
    m_detailsPending = false;
    for (QWidget* box : m_details)
        setBoxText(box, QString());
}

void BrowsePanel::selectFirstRow()
{
    // Fewer than 2 rows means the heading alone, with nothing to select.
    if (gridRows() < 2)
        return;
    setGridCurrentRow(1, 0);
    selectRow(1);
}

void BrowsePanel::focusGrid() { m_grid->setFocus(Qt::OtherFocusReason); }

void BrowsePanel::setRecordCountLabel(const QString& text) { m_barLabels[0]->setText(text); }

QString BrowsePanel::recordCountLabel() const { return m_barLabels[0]->text(); }

// Watches the grid, its viewport and the detail boxes. Only the Ctrl+Tab keys are consumed; the
// other events go on to their widget after any action taken here.
bool BrowsePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid) {
        if (event->type() == QEvent::FocusIn) {
            emit statusTextRequested(msg::gridHelpText());
        } else if (event->type() == QEvent::KeyPress) {
            // Ctrl+Tab and Ctrl+Shift+Tab leave the grid like Tab and Shift+Tab.
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && key->modifiers().testFlag(Qt::ControlModifier)) {
                // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier, so both count
                // as going back.
                const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
                focusNextPrevChild(!back);
                return true;
            }
        }
        return false;
    }
    // A resize of the grid, seen once its viewport has the new size (scroll bars coming and going
    // resize only the viewport, and move no row).
    if (watched == m_grid->viewport()) {
        // The last size handled is remembered, so a viewport resize with the grid itself unchanged
        // does not run GridResize.
        if (event->type() == QEvent::Resize && m_grid->size() != m_gridSize) {
            m_gridSize = m_grid->size();
            GridResize();
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        for (QWidget* box : m_details) {
            if (watched == box) {
                // A click in a detail box gives the focus back to the grid, so the keyboard keeps
                // moving through the records.
                m_grid->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rs
