/*
 * Lays out one row of sort, filter and search controls and turns the user's actions on them into
 * signals. The same controls are read and set from outside through the overridden methods, which
 * block the control's signals while they change a selection or the text, so a program change
 * doesn't come back as a user action. Typed text goes through onTextEdited, which either records
 * it as the accepted text or puts the last accepted text back. The type pick list and the text box
 * share one place in the row, and showPickList decides which of them is seen.
 */
#include "browse/ui/SortSearchBar.h"

#include "common/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace rs {

namespace {

// Widest the search text box (or the type pick list in its place) grows, in twips.
constexpr int kSearchBoxMaxWidth = 2880;

void setTag(QWidget* w, const QString& text) { w->setProperty("tag", text); }

// Besides the visible caption, the buddy gets the caption without its colon as accessible name:
// "Sort by:" becomes "Sort by". The label belongs to the given parent; placing or hiding it is
// left to the caller.
QLabel* buddyLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    // A list is announced by its value; the name and the label relation say what it is.
    buddy->setAccessibleName(QString(text).remove(QLatin1Char(':')));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

QString SortSearchBar::searchButtonHelp(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Find the 1st record matching the specified criteria");
    case 1: return QStringLiteral("Find the next record matching the specified criteria");
    case 2: return QStringLiteral("Clear the current search criteria");
    default: return {};
    }
}

// The controls are created in the order they stand in the row, since Qt takes creation order as
// the default Tab order and the Enter key handling in eventFilter follows it.
SortSearchBar::SortSearchBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlSortSrch"));
    // A compact face, so the whole bar fits the standard 12000-twip window in one row.
    QFont compact(QStringLiteral("Arial"));
    compact.setPointSizeF(8.25);
    setFont(compact);

    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("cboSort"));
    for (const char* name : {"Category Type", "Location", "Media Type", "Star(s)", "Video Title", "Volume #"})
        addSorted(m_sort, QString::fromLatin1(name));
    // Sizes the list by the minimum length set next and not by its longest entry, so refilling it
    // doesn't widen the bar.
    m_sort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_sort->setMinimumContentsLength(7);
    setTag(m_sort, QStringLiteral("Select the 'Browse Reords' sort field from the drop-down list"));

    m_view = new QComboBox(this);
    m_view->setObjectName(QStringLiteral("cboViewRecs"));
    m_view->addItems(titleLetterEntries());
    m_view->setMaxVisibleItems(28);
    m_view->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_view->setMinimumContentsLength(5);
    setTag(m_view, QStringLiteral("Select the 'Browse Records' filter from the drop-down list"));

    for (int i = 0; i < 3; ++i) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("cboSrch_%1").arg(i));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(7);
        m_srch[static_cast<size_t>(i)] = box;
    }
    for (const char* name : {"Category Type", "Location", "Media Type", "Notes", "Star(s)", "Video Title", "Volume #"})
        addSorted(m_srch[0], QString::fromLatin1(name));
    setTag(m_srch[0], QStringLiteral("Select the data field to be searched from the drop-down list"));
    m_srch[1]->addItems({QStringLiteral("Contains"), QStringLiteral("Equals"), QStringLiteral("Equal/greater than"),
                         QStringLiteral("Equal/less than"), QStringLiteral("Greater than"), QStringLiteral("Less than"),
                         QStringLiteral("Starts with")});
    setTag(m_srch[1], QStringLiteral("Select the search criteria to be used from the drop-down list"));
    // The bar starts with the text box in view; showPickList swaps the two.
    m_srch[2]->setVisible(false);
    setTag(m_srch[2], QStringLiteral("Select the 'type' you'd like to search for"));

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtSrch"));
    m_text->setMinimumWidth(40);
    // Room for a title's words, not the whole width of a wide window.
    m_text->setMaximumWidth(twipsToPixels(kSearchBoxMaxWidth, logicalDpiX()));
    // The same limit as the text box, so swapping them doesn't shift the row further than the box
    // could. At 96 DPI, 2880 twips are 192 pixels.
    m_srch[2]->setMaximumWidth(twipsToPixels(kSearchBoxMaxWidth, logicalDpiX()));
    setTag(m_text, QStringLiteral("Enter the text or phrase (full or partial) you'd like to search for"));

    const char* captions[3] = {"Find First", "Find Next", "Reset"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdSrch_%1").arg(i));
        // Disabled until setSearchButtonEnabled turns the button on.
        b->setEnabled(false);
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 4px; }"));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setTag(b, searchButtonHelp(i));
        m_buttons[static_cast<size_t>(i)] = b;
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(3);
    layout->addWidget(buddyLabel(this, QStringLiteral("lblSortBy"), QStringLiteral("Sort by:"), m_sort));
    layout->addWidget(m_sort);
    layout->addSpacing(4);
    layout->addWidget(buddyLabel(this, QStringLiteral("lblViewTitles"), QStringLiteral("View Titles:"), m_view));
    layout->addWidget(m_view);
    layout->addSpacing(4);
    layout->addWidget(buddyLabel(this, QStringLiteral("lblSearch"), QStringLiteral("Search:"), m_srch[0]));
    layout->addWidget(m_srch[0]);
    layout->addWidget(m_srch[1]);
    layout->addWidget(m_srch[2], 1);
    layout->addWidget(m_text, 1);
    for (auto* b : m_buttons)
        layout->addWidget(b);
    // Shares the spare width with the text box or pick list, and takes what is left once that one
    // reaches its maximum, which keeps the controls to the left.
    layout->addStretch(1);
    // The criterion list, the type pick list and the text box stand under "Search:" with the
    // field list; each gets a label of its own for a screen reader, not shown.
    const struct {
        const char* name;
        const char* text;
        QWidget* buddy;
    } unseen[] = {{"lblSrchCrit", "Search criterion:", m_srch[1]},
                  {"lblSrchType", "Search type:", m_srch[2]},
                  {"lblSrchText", "Search text:", m_text}};
    // These labels are not in the layout, so without hide() they would show in the bar's top left
    // corner, over the other controls.
    for (const auto& u : unseen)
        buddyLabel(this, QString::fromLatin1(u.name), QString::fromLatin1(u.text), u.buddy)->hide();

    // activated comes only from a user's choice, unlike currentIndexChanged. It also comes when
    // the entry already selected is picked again, so handlers can't assume a change.
    connect(m_sort, &QComboBox::activated, this, [this] { emit sortPicked(); });
    connect(m_view, &QComboBox::activated, this, [this](int index) { emit viewPicked(index); });
    connect(m_srch[0], &QComboBox::activated, this, [this] { emit searchFieldPicked(); });
    connect(m_srch[1], &QComboBox::activated, this, [this] { emit criterionPicked(); });
    connect(m_srch[2], &QComboBox::activated, this, [this] { emit typePicked(); });
    // textEdited is not sent for setText, so text set by the program doesn't pass through the
    // check.
    connect(m_text, &QLineEdit::textEdited, this, &SortSearchBar::onTextEdited);
    for (int i = 0; i < 3; ++i)
        connect(m_buttons[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { emit searchButtonClicked(i); });
    // The sort and title-letter lists are left out, so Enter keeps its normal effect there.
    for (QWidget* w :
         {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_srch[0]), static_cast<QWidget*>(m_srch[1]),
          static_cast<QWidget*>(m_srch[2]), static_cast<QWidget*>(m_buttons[0]), static_cast<QWidget*>(m_buttons[1]),
          static_cast<QWidget*>(m_buttons[2])})
        w->installEventFilter(this);
}

// Without a check function all text is accepted. A refused edit sends no searchTextChanged, so
// listeners only hear of accepted text.
void SortSearchBar::onTextEdited(const QString& text)
{
    if (m_textCheck && !m_textCheck(text)) {
        // Moves the cursor back by the length the edit added. With "12" accepted and "x" typed at
        // the end, the cursor is at 3 and the text grew by 1, so it returns to 2.
        const int cursor = m_text->cursorPosition() - int(text.size() - m_acceptedText.size());
        const QSignalBlocker block(m_text);
        m_text->setText(m_acceptedText);
        m_text->setCursorPosition(std::max(0, cursor));
        return;
    }
    // Stored before the signal goes out, so a handler that calls setSearchText has the last word
    // on the accepted text.
    m_acceptedText = text;
    emit searchTextChanged();
}

bool SortSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    // Sent for any loss of focus, whatever its reason, including a switch to another window. The
    // event still goes on to the list.
    if (event->type() == QEvent::FocusOut && watched == m_srch[0])
        emit searchFieldLeft();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter acts like Tab in the lists and the text box, and on a button it asks for the grid
        // instead of clicking. Returning true keeps the key from the control itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (qobject_cast<QPushButton*>(watched))
                emit gridFocusRequested();
            else
                focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString SortSearchBar::searchField() const { return m_srch[0]->currentText(); }

// The column is the code stored with the entry. It is 0 for entries added without a code and also
// when nothing is selected.
int SortSearchBar::searchFieldColumn() const { return m_srch[0]->currentData().toInt(); }

// A field that isn't in the list leaves the selection as it was, and the caller isn't told.
void SortSearchBar::selectSearchField(const QString& field) { selectText(m_srch[0], field); }

QString SortSearchBar::criterion() const { return m_srch[1]->currentText(); }

int SortSearchBar::criterionIndex() const { return m_srch[1]->currentIndex(); }

void SortSearchBar::selectCriterion(const QString& entry) { selectText(m_srch[1], entry); }

void SortSearchBar::fillPickList(const QStringList& entries)
{
    const QSignalBlocker block(m_srch[2]);
    m_srch[2]->clear();
    for (const QString& e : entries)
        addSorted(m_srch[2], e);
    // Qt selects the first entry put into an empty list, so the selection has to be cleared after
    // filling.
    m_srch[2]->setCurrentIndex(-1);
}

QString SortSearchBar::pickedType() const
{
    return m_srch[2]->currentIndex() < 0 ? QString() : m_srch[2]->currentText();
}

int SortSearchBar::pickIndex() const { return m_srch[2]->currentIndex(); }

void SortSearchBar::showPickList(bool shown)
{
    m_srch[2]->setVisible(shown);
    m_text->setVisible(!shown);
}

QString SortSearchBar::searchText() const { return m_text->text(); }

// Skips the check and makes the text the accepted one; otherwise a later refused edit would bring
// back older text.
void SortSearchBar::setSearchText(const QString& text)
{
    m_acceptedText = text;
    const QSignalBlocker block(m_text);
    m_text->setText(text);
}

void SortSearchBar::focusSearchText() { m_text->setFocus(); }

void SortSearchBar::setSearchButtonEnabled(int index, bool enabled)
{
    // at() throws std::out_of_range for an index outside 0 to 2; a negative one becomes a huge
    // size_t and throws too.
    m_buttons.at(static_cast<size_t>(index))->setEnabled(enabled);
}

bool SortSearchBar::searchButtonEnabled(int index) const
{
    return m_buttons.at(static_cast<size_t>(index))->isEnabled();
}

// Relies on the list being in order already, as the scan stops at the first greater entry. Case is
// ignored and equal texts go after those present: "Media Type" added to "Location", "Notes" gets
// index 1.
int SortSearchBar::addSorted(QComboBox* box, const QString& text, int code)
{
    int at = 0;
    while (at < box->count() && QString::compare(box->itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    const QSignalBlocker block(box);
    box->insertItem(at, text, code);
    return at;
}

// Leaves nothing selected, so the caller has to select an entry again afterwards.
void SortSearchBar::fillSorted(QComboBox* box, const QVector<CodedEntry>& entries)
{
    const QSignalBlocker block(box);
    box->clear();
    for (const CodedEntry& e : entries)
        addSorted(box, e.text, e.code);
    box->setCurrentIndex(-1);
}

// When the text is absent the current selection stays. Among duplicates the first is taken.
bool SortSearchBar::selectText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchExactly);
    if (index < 0)
        return false;
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
    return true;
}

// An empty result means no selection, which keeps that case apart from a real code of 0.
std::optional<int> SortSearchBar::selectedSortCode() const
{
    if (m_sort->currentIndex() < 0)
        return std::nullopt;
    return m_sort->currentData().toInt();
}

bool SortSearchBar::selectSortField(const QString& text) { return selectText(m_sort, text); }

void SortSearchBar::setSortEnabled(bool enabled) { m_sort->setEnabled(enabled); }

int SortSearchBar::letterIndex() const { return m_view->currentIndex(); }

// An index of -1 clears the selection, and viewPicked is not sent.
void SortSearchBar::selectLetter(int index)
{
    const QSignalBlocker block(m_view);
    m_view->setCurrentIndex(index);
}

} // namespace rs
