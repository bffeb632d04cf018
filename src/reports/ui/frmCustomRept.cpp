/*
 * Collects a custom report's design: up to four search rows joined by AND or OR, the fields to
 * print and the sort field. The rows open in order, since a complete row enables the connector
 * below it, and the connector enables the next row. The Continue button's enabled state doubles as
 * the mark that the first row is complete, and the pick handlers test it before they accept
 * anything in a later row. Nothing is stored as a design while the user works; design() reads it
 * from the controls on each call. Continue checks the first row and the marked fields again before
 * the dialog is accepted.
 */
#include "reports/ui/frmCustomRept.h"

#include "common/HelpTopics.h"
#include "common/Prompt.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/WindowHelpers.h"
#include "reports/ReportMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace rs {

namespace {

const QString kFieldTag = QStringLiteral("Select the data field to be searched from the drop-down list");
const QString kConditionTag = QStringLiteral("Select the search criteria to be used from the drop-down list");
const QString kValueTag = QStringLiteral("Enter the text or phrase (full or partial) you'd like to search for");
const QString kPickTag = QStringLiteral("Select the 'type' you'd like to search for");
const QString kSortTag = QStringLiteral("Select the 'Browse Reords' sort field from the drop-down list");

// The property keeps the text for later reading, as showEvent does for the buttons' tool tips; the
// status tip shows the same text.
void setTag(QWidget* w, const QString& tag)
{
    w->setProperty("tag", tag);
    w->setStatusTip(tag);
}

// Selects without signals, so no handler takes it for a change by the user. A text that is not in
// the list gives index -1 and leaves the box with no selection.
void selectEntry(QComboBox* box, const QString& text)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findText(text));
}

// The characters the value boxes refuse: they would end or widen the query's quoted values.
QChar refusedCharacter(const QString& text)
{
    // Returns the first refused character, which the message then names: "Don't" gives the
    // apostrophe. A null character means the text passes.
    for (const QChar c : text)
        if (QStringView(u"'\"*?#[!").contains(c))
            return c;
    return {};
}

} // namespace

frmCustomRept::frmCustomRept(Prompt& prompt, Host host, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_host(std::move(host))
{
    setObjectName(QStringLiteral("frmCustomRept"));
    setWindowTitle(QStringLiteral("Custom Report"));

    // A. The criteria rows and their connectors.
    auto* criteria =
        new QGroupBox(QStringLiteral("A.  Design the records 'selection criteria' for this report: "), this);
    criteria->setObjectName(QStringLiteral("fraCriteria"));
    auto* rowsGrid = new QGridLayout;
    rowsGrid->setHorizontalSpacing(6);
    for (int r = 0; r < 4; ++r) {
        auto* number = new QLabel(QStringLiteral("&%1.").arg(r + 1), criteria);
        number->setObjectName(QStringLiteral("lblRow_%1").arg(r));
        for (int i = 0; i < 3; ++i) {
            auto* list = new QComboBox(criteria);
            list->setObjectName(QStringLiteral("cboSrch%1_%2").arg(r).arg(i));
            m_lists[size_t(r)][size_t(i)] = list;
        }
        QComboBox* field = cboSrch(r, 0);
        QComboBox* condition = cboSrch(r, 1);
        QComboBox* pick = cboSrch(r, 2);
        field->addItems(criteriaFields());
        condition->addItems(criteriaConditions());
        // Filling an empty combo box selects its first entry, so the selection is taken off again
        // to show that nothing is chosen.
        field->setCurrentIndex(-1);
        condition->setCurrentIndex(-1);
        setTag(field, kFieldTag);
        setTag(condition, kConditionTag);
        setTag(pick, kPickTag);
        field->setAccessibleName(QStringLiteral("Criteria %1 field").arg(r + 1));
        condition->setAccessibleName(QStringLiteral("Criteria %1 condition").arg(r + 1));
        pick->setAccessibleName(QStringLiteral("Criteria %1 type").arg(r + 1));
        auto* value = new QLineEdit(criteria);
        value->setObjectName(QStringLiteral("txtSrch_%1").arg(r));
        value->setAccessibleName(QStringLiteral("Criteria %1 text").arg(r + 1));
        setTag(value, kValueTag);
        m_values[size_t(r)] = value;
        // The label's shortcut goes to the row's field list, so Alt+1 reaches the first row.
        number->setBuddy(field);

        // The activated signal comes only from a choice by the user, so ClearCriteria and the
        // handlers can set the lists without starting these calls.
        connect(field, &QComboBox::activated, this, [this, r] { fieldPicked(r); });
        connect(condition, &QComboBox::activated, this, [this, r] { conditionPicked(r); });
        connect(pick, &QComboBox::activated, this, [this, r] { typePicked(r); });
        connect(value, &QLineEdit::textEdited, this, [this, r, value](const QString& text) {
            // Pasted text passes the same test as typed keys.
            if (const QChar c = refusedCharacter(text); !c.isNull()) {
                const QSignalBlocker quiet(value);
                // The whole text goes back to the last accepted one, not just the bad character:
                // with "abc" accepted, pasting "*" at its end leaves "abc". The text put back then
                // goes through valueTyped as usual.
                value->setText(m_accepted[size_t(r)]);
                m_prompt.beep();
                m_prompt.message(reportmsg::selectionCharacterRefused(c));
            }
            valueTyped(r);
        });

        const int line = r * 2;
        rowsGrid->addWidget(number, line, 0);
        rowsGrid->addWidget(field, line, 1);
        rowsGrid->addWidget(condition, line, 2);
        // The pick list stands in the value box's place, at its width.
        rowsGrid->addWidget(value, line, 3);
        rowsGrid->addWidget(pick, line, 3);
        if (r < 3) {
            // Each pair has a panel of its own because radio buttons exclude each other within one
            // parent. On a shared parent only one of the six could be checked.
            auto* panel = new QWidget(criteria);
            panel->setObjectName(QStringLiteral("pnlAndOr_%1").arg(r));
            auto* h = new QHBoxLayout(panel);
            h->setContentsMargins(0, 0, 0, 0);
            const char* captions[2] = {"... AND ...", "... OR ..."};
            for (int k = 0; k < 2; ++k) {
                auto* option = new QRadioButton(QString::fromLatin1(captions[k]), panel);
                option->setObjectName(QStringLiteral("optAndOr%1_%2").arg(r).arg(k));
                option->setWhatsThis(
                    k == 0 ? QStringLiteral("Both the criteria above and below this choice must be true")
                           : QStringLiteral("Either the criteria above or below this choice may be true"));
                m_joins[size_t(r)][size_t(k)] = option;
                h->addWidget(option);
            }
            h->addStretch(1);
            m_joins[size_t(r)][0]->setChecked(true);
            m_joinPanels[size_t(r)] = panel;
            rowsGrid->addWidget(panel, line + 1, 1, 1, 3);
        }
    }
    rowsGrid->setColumnStretch(3, 1);
    auto* explanation =
        new QLabel(QStringLiteral(
                       "Select up to four criteria for records that should appear in your report.  Use the 'AND' "
                       "modifier to indicate that multiple criteria must ALL be true for a record to match ... use "
                       "the 'OR' modifier to indicate that EITHER (or any) of the criteria will produce a match."),
                   criteria);
    explanation->setObjectName(QStringLiteral("lblExplain"));
    explanation->setWordWrap(true);
    explanation->setFixedWidth(190);
    auto* criteriaLayout = new QHBoxLayout(criteria);
    criteriaLayout->addLayout(rowsGrid, 1);
    criteriaLayout->addWidget(explanation);

    // B. The fields to print.
    auto* fields = new QGroupBox(QStringLiteral("B.  Mark the fields to be included/printed on this report: "), this);
    fields->setObjectName(QStringLiteral("fraFields"));
    auto* fieldsGrid = new QGridLayout(fields);
    const QStringList captions = customFieldCaptions();
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(captions[i], fields);
        box->setObjectName(QStringLiteral("chkFields_%1").arg(i));
        box->setWhatsThis(QStringLiteral("Mark to print the '%1' field as a column of the report").arg(captions[i]));
        m_fields[size_t(i)] = box;
        // Three boxes to a line: index 4 goes to the second line, second column.
        fieldsGrid->addWidget(box, i / 3, i % 3);
    }
    auto* note = new QLabel(QStringLiteral("Only 'checked' fields will appear on report. (Use the 'Include Notes...' "
                                           "option on Print Preview screen to display that field)"),
                            fields);
    note->setObjectName(QStringLiteral("lblFieldsNote"));
    note->setWordWrap(true);
    fieldsGrid->addWidget(note, 2, 0, 1, 3);

    // The sort field and the buttons.
    auto* sortLabel = new QLabel(QStringLiteral("&Sort the report's records using this field:"), this);
    sortLabel->setObjectName(QStringLiteral("lblSort"));
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("cboSort"));
    m_sort->addItems(customSortFields());
    setTag(m_sort, kSortTag);
    sortLabel->setBuddy(m_sort);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(sortLabel);
    sortRow->addWidget(m_sort);
    sortRow->addStretch(1);

    const char* buttonCaptions[3] = {"C&ontinue...", "&Help", "&Cancel"};
    const char* buttonTags[3] = {"Accept selections and compose the report", "View help for designing a custom report",
                                 "Cancel the custom report and close this window"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        b->setObjectName(QStringLiteral("cmdCustRept_%1").arg(i));
        setTag(b, QString::fromLatin1(buttonTags[i]));
        // Keeps Qt from making one of these buttons the default, which Enter in another control
        // would press.
        b->setAutoDefault(false);
        m_buttons[size_t(i)] = b;
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdCustRept_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addWidget(fields);
    layout->addLayout(sortRow);
    layout->addLayout(buttons);

    // Must follow the creation of the controls, since only children that exist now are found. Each
    // one that can take the focus gets this dialog's key handling.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    WhatsThisFromTags(*this);
    // Installed last, so F1 reaches it before the controls' own key handling.
    InstallHelpKey(*this, help::topicOf(objectName()),
                   [this](int) {
                       helpRequested();
                       return true;
                   },
                   {});
    // Comes last because it touches the rows, connectors, buttons, field boxes and sort list,
    // which must all exist.
    ClearCriteria();
}

// ---- State ------------------------------------------------------------------------------------

void frmCustomRept::ClearCriteria()
{
    // The second to fourth rows start empty and disabled. The text box is shown again in case a
    // type field had put the pick list in its place.
    for (int r = 1; r < 4; ++r) {
        for (int i = 0; i < 3; ++i) {
            QComboBox* list = cboSrch(r, i);
            const QSignalBlocker quiet(list);
            list->setCurrentIndex(-1);
            list->setEnabled(false);
        }
        QLineEdit* value = txtSrch(r);
        value->setEnabled(false);
        value->show();
        value->clear();
    }
    for (int c = 0; c < 3; ++c)
        setJoinEnabled(c, false);
    for (int r = 0; r < 4; ++r) {
        cboSrch(r, 2)->hide();
        // Forgetting which field the pick list was filled for makes fieldPicked fill it again the
        // next time.
        m_pickFor[size_t(r)].clear();
        m_accepted[size_t(r)].clear();
    }
    // The first row starts with field and condition chosen, so only the text is missing. Continue
    // therefore stays disabled until something is typed.
    selectEntry(cboSrch(0, 0), QStringLiteral("Video Title"));
    selectEntry(cboSrch(0, 1), QStringLiteral("Contains"));
    cboSrch(0, 0)->setEnabled(true);
    cboSrch(0, 1)->setEnabled(true);
    cboSrch(0, 2)->setEnabled(true);
    txtSrch(0)->clear();
    txtSrch(0)->setEnabled(true);
    m_buttons[0]->setEnabled(false);
    for (QCheckBox* box : m_fields)
        box->setChecked(true);
    selectEntry(m_sort, QStringLiteral("Video Title"));
}

bool frmCustomRept::rowComplete(int row) const { return design().rows[size_t(row)].complete(); }

// The button's state is read elsewhere as "the first row is complete", so changing when it is
// enabled also changes which rows accept input.
void frmCustomRept::Chk4Continue() { m_buttons[0]->setEnabled(rowComplete(0)); }

CustomDesign frmCustomRept::design() const
{
    CustomDesign d;
    for (int r = 0; r < 4; ++r) {
        CriteriaRow& row = d.rows[size_t(r)];
        const QComboBox* field = cboSrch(r, 0);
        const QComboBox* condition = cboSrch(r, 1);
        const QComboBox* pick = cboSrch(r, 2);
        // A list without a selection gives an empty string, so an untouched row reads as empty.
        row.field = field->currentIndex() >= 0 ? field->currentText() : QString();
        row.condition = condition->currentIndex() >= 0 ? condition->currentText() : QString();
        // Asks isHidden and not isVisible, because a child is not visible while its window is
        // closed. The design thus reads the same before and after the dialog is shown.
        row.usesPick = !pick->isHidden();
        row.picked = row.usesPick && pick->currentIndex() >= 0;
        // The value comes from whichever control the row uses. A pick list with nothing chosen
        // gives an empty value, not the text of the hidden box.
        row.value = row.usesPick ? (row.picked ? pick->currentText() : QString()) : txtSrch(r)->text();
    }
    // True stands for AND and false for OR, as the two options exclude each other.
    for (int c = 0; c < 3; ++c)
        d.joinAnd[size_t(c)] = m_joins[size_t(c)][0]->isChecked();
    for (int i = 0; i < 6; ++i)
        d.fields[size_t(i)] = m_fields[size_t(i)]->isChecked();
    d.sortField = m_sort->currentText();
    return d;
}

void frmCustomRept::setRowEnabled(int row, bool on)
{
    for (int i = 0; i < 3; ++i)
        cboSrch(row, i)->setEnabled(on);
    txtSrch(row)->setEnabled(on);
}

void frmCustomRept::setJoinEnabled(int connector, bool on)
{
    // Panel and options are switched together, because joinEnabled reads the first option's state.
    m_joinPanels[size_t(connector)]->setEnabled(on);
    for (QRadioButton* option : m_joins[size_t(connector)])
        option->setEnabled(on);
}

bool frmCustomRept::joinEnabled(int connector) const { return m_joins[size_t(connector)][0]->isEnabled(); }

// ---- Picks and typing -------------------------------------------------------------------------

void frmCustomRept::afterRowOnePick()
{
    // The order matters: the button is judged first, the connector follows the button, and the
    // second row follows the connector. If the first row becomes incomplete, all three are
    // disabled, but what the second row holds is kept.
    Chk4Continue();
    setJoinEnabled(0, m_buttons[0]->isEnabled());
    setRowEnabled(1, joinEnabled(0));
}

void frmCustomRept::fieldPicked(int row)
{
    QComboBox* field = cboSrch(row, 0);
    if (row > 0 && !m_buttons[0]->isEnabled()) {
        // Row 1 comes first: the pick does not count.
        const QSignalBlocker quiet(field);
        field->setCurrentIndex(-1);
        m_prompt.beep();
        cboSrch(0, 0)->setFocus();
        return;
    }
    QComboBox* condition = cboSrch(row, 1);
    QComboBox* pick = cboSrch(row, 2);
    QLineEdit* value = txtSrch(row);
    const QString name = field->currentText();
    // An ordinary field takes free text: the condition is open to choice and the text box replaces
    // the pick list.
    if (!isTypeField(name)) {
        condition->setEnabled(true);
        pick->hide();
        value->show();
        value->setEnabled(true);
    } else {
        // A type field is matched against a fixed list, so its condition is set to "Equals" and
        // locked.
        selectEntry(condition, QStringLiteral("Equals"));
        condition->setEnabled(false);
        // The list is filled only when the field differs from the one it was filled for. Choosing
        // "Category Type" twice in a row keeps the entry already picked.
        if (name != m_pickFor[size_t(row)]) {
            m_pickFor[size_t(row)] = name;
            const QSignalBlocker quiet(pick);
            pick->clear();
            pick->addItems(name == QLatin1String("Category Type") ? m_host.categories : m_host.media);
            // Filling the cleared list selects its first entry, which would count as a pick the
            // user never made.
            pick->setCurrentIndex(-1);
        }
        pick->show();
        value->hide();
        // Cleared so that old text does not come back when the row returns to an ordinary field.
        value->clear();
    }
    // The first row also governs the Continue button, so it has its own path. The fourth row has
    // no connector after it and needs nothing more.
    if (row == 0)
        afterRowOnePick();
    else if (row < 3)
        setJoinEnabled(row, rowComplete(row));
}

void frmCustomRept::conditionPicked(int row)
{
    // The same rule as in fieldPicked: until the first row is complete, a choice in a later row is
    // taken back and the focus goes to the first row.
    if (row > 0 && !m_buttons[0]->isEnabled()) {
        QComboBox* condition = cboSrch(row, 1);
        const QSignalBlocker quiet(condition);
        condition->setCurrentIndex(-1);
        m_prompt.beep();
        cboSrch(0, 0)->setFocus();
        return;
    }
    // A new condition can complete the row or leave it incomplete, so the connector below is
    // judged again.
    if (row == 0)
        afterRowOnePick();
    else if (row < 3)
        setJoinEnabled(row, rowComplete(row));
}

void frmCustomRept::typePicked(int row)
{
    // A pick in a later row is undone without signals while the first row is incomplete.
    if (row > 0 && !m_buttons[0]->isEnabled()) {
        QComboBox* pick = cboSrch(row, 2);
        const QSignalBlocker quiet(pick);
        pick->setCurrentIndex(-1);
        m_prompt.beep();
        cboSrch(0, 0)->setFocus();
        return;
    }
    if (row == 0) {
        afterRowOnePick();
    } else if (row < 3) {
        // The connector must be set before the next row, which takes its state from it. Picking a
        // type in the second row can so open the third.
        setJoinEnabled(row, rowComplete(row));
        setRowEnabled(row + 1, joinEnabled(row));
    }
}

void frmCustomRept::valueTyped(int row)
{
    // Keeps this text as the one to return to when a later paste is refused.
    m_accepted[size_t(row)] = txtSrch(row)->text();
    // Blank means spaces only, as the rows' completeness counts it.
    const bool any = !QString(txtSrch(row)->text()).remove(u' ').isEmpty();
    if (row == 0) {
        // Here text alone decides, for quick response while typing; cmdCustRept_Click makes the
        // full test of the row.
        m_buttons[0]->setEnabled(any);
        setJoinEnabled(0, any);
    } else if (row < 3 && m_buttons[0]->isEnabled()) {
        setJoinEnabled(row, any);
    }
    // Reads the connector just set above. Emptying a row's text thus disables both the connector
    // and the row below it.
    if (row < 3 && m_buttons[0]->isEnabled())
        setRowEnabled(row + 1, joinEnabled(row));
}

// ---- Buttons, keys, help ----------------------------------------------------------------------

void frmCustomRept::cmdCustRept_Click(int index)
{
    switch (index) {
    case 0: {
        // The first row is tested in full here, because valueTyped enables the button on text
        // alone, even if no field or condition is chosen.
        Chk4Continue();
        if (!m_buttons[0]->isEnabled()) {
            m_prompt.message(reportmsg::criteriaLineOneIncomplete());
            cboSrch(0, 0)->setFocus();
            return;
        }
        bool any = false;
        // A report needs at least one column, so the dialog stays open with the focus on the first
        // box until a field is marked.
        for (QCheckBox* box : m_fields)
            any = any || box->isChecked();
        if (!any) {
            m_prompt.message(reportmsg::noFieldsMarked());
            m_fields[0]->setFocus();
            return;
        }
        // Set before accept, so the tag is already in place for whatever runs when the dialog
        // closes.
        m_tag = QStringLiteral("GO");
        accept();
        return;
    }
    case 1: helpRequested(); return;
    case 2:
        m_tag = QStringLiteral("CANCEL");
        reject();
        return;
    default: return;
    }
}

void frmCustomRept::helpRequested()
{
    // The function is tested before it is called, since calling an empty one would throw. No
    // function and a false result both end in the same message.
    if (!m_host.showHelp || !m_host.showHelp(help::topicOf(objectName())))
        m_prompt.message(reportmsg::helpMissing(windowTitle()));
}

void frmCustomRept::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Read at each showing, so a changed tool tip setting takes effect the next time the window
    // opens. When it is off, an empty text removes the tips.
    const bool on = m_host.toolTipsOn && m_host.toolTipsOn();
    for (QPushButton* b : m_buttons)
        b->setToolTip(on ? QLatin1Char(' ') + b->property("tag").toString() + QLatin1Char(' ') : QString());
}

bool frmCustomRept::refuseKey(const QString& typed)
{
    // Keys without text, such as the arrows, hold no refused character and pass.
    const QChar c = refusedCharacter(typed);
    if (c.isNull())
        return false;
    m_prompt.beep();
    m_prompt.message(reportmsg::selectionCharacterRefused(c));
    return true;
}

bool frmCustomRept::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    auto* value = qobject_cast<QLineEdit*>(w);
    // The index tells three cases apart: 0 to 3 is a value box, 4 is a line edit that is not one
    // of them, and -1 is no line edit at all. This is why the uses below test both value and row <
    // 4.
    const int row = value ? int(std::find(m_values.begin(), m_values.end(), value) - m_values.begin()) : -1;
    if (event->type() == QEvent::FocusIn && value && row < 4) {
        m_textAtFocus[size_t(row)] = value->text();
        // The zero timer selects the text after the current event is done, so a mouse press that
        // gave the focus does not undo it.
        QTimer::singleShot(0, value, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool button = qobject_cast<QPushButton*>(w) != nullptr;
        // Enter moves to the next control, except on a button, which handles the key itself.
        if (!button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
        if (value && row < 4) {
            if (key->key() == Qt::Key_Escape) {
                // Escape restores the text the box had on entry. Because setText does not emit
                // textEdited, valueTyped is called by hand to bring the connectors and rows up to
                // date. The key is consumed so that it does not close the dialog.
                value->setText(m_textAtFocus[size_t(row)]);
                value->selectAll();
                valueTyped(row);
                return true;
            }
            // Typed characters are stopped before they reach the box; pasted text does not pass
            // here and is caught by the textEdited handler.
            if (refuseKey(key->text()))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rs
