/*
 * Collects up to six search conditions in a modal form and turns them into one filter statement
 * for the caller. The constructor builds the rows in a loop, and the row number 0 to 5 ties
 * together caption, help text, input and full-word box. Edits switch Okay on or off; clicking it
 * sends the values through lines() into SetupFilter(), and the result is kept in a hidden label
 * that statement() reads. The caller should therefore read tag() and statement() after the dialog
 * has closed. An event filter on the inputs remembers the last one focused and makes Enter move on
 * instead of closing the form.
 */
#include "browse/ui/frmFilter.h"

#include "browse/BrowseMessages.h"
#include "common/HelpTopics.h"
#include "common/Prompt.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/WindowHelpers.h"
#include "settings/SettingsMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace rs {

namespace {
const char* const kCaptions[6] = {"Video Title:", "Star(s):",       "Category Type:",
                                  "Media Type:",  "Volume Number:", "Location"};
const char* const kInputHelp[6] = {"Show only the titles whose video title holds this text",
                                   "Show only the titles whose star(s) hold this text",
                                   "Show only the titles of this category type",
                                   "Show only the titles of this media type",
                                   "Show only the titles of this volume number",
                                   "Show only the titles whose location holds this text"};
} // namespace

frmFilter::frmFilter(const QStringList& categories, const QStringList& media, Prompt& prompt,
                     std::function<bool(int)> showHelp, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_showHelp(std::move(showHelp))
{
    // The name has to be set before InstallHelpKey below, since the help topic is looked up from
    // objectName().
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("Set Custom Filter"));

    auto* heading =
        new QLabel(QStringLiteral(
                       "Complete ONLY the fields to be included in this filter (blank fields will be ignored)"),
                   this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_allTrue =
        new QCheckBox(QStringLiteral("ALL of the following must be 'True' (... AND ... AND ,,,) for a match "), this);
    m_allTrue->setObjectName(QStringLiteral("chkAllTrue"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kCaptions[i]), this);
        label->setObjectName(QStringLiteral("lblFilter_%1").arg(i));
        label->setProperty("tag", filterFieldName(i));
        QWidget* input = nullptr;
        if (isFilterListLine(i)) {
            auto* box = new QComboBox(this);
            box->setObjectName(i == 2 ? QStringLiteral("cboCatType") : QStringLiteral("cboMedType"));
            // Entry 0 is a blank one, so a user can take back a choice. Together with the -1 set
            // below, an index of 0 or less means no condition, and lines() relies on that.
            box->addItem(QString());
            box->addItems(i == 2 ? categories : media);
            box->setCurrentIndex(-1);
            (i == 2 ? m_cats : m_media) = box;
            // activated comes only from a choice by the user, not from setCurrentIndex. The lambda
            // can thus name m_buttons[0] although the buttons are created further down.
            connect(box, &QComboBox::activated, this, [this](int index) { m_buttons[0]->setEnabled(index > 0); });
            input = box;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("txtFilter_%1").arg(i));
            // While the user types, only this line decides about Okay; the editingFinished handler
            // below then looks at the whole form. textEdited is not sent for setText, so the
            // trimming there does not come back here.
            connect(edit, &QLineEdit::textEdited, this,
                    [this](const QString& text) { m_buttons[0]->setEnabled(!trimBlanks(text).isEmpty()); });
            connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
                const QString trimmed = trimBlanks(edit->text());
                if (trimmed != edit->text())
                    edit->setText(trimmed);
                m_buttons[0]->setEnabled(ChkEntries());
            });
            m_text[static_cast<size_t>(i)] = edit;
            input = edit;
        }
        input->installEventFilter(this);
        input->setWhatsThis(QString::fromLatin1(kInputHelp[i]));
        label->setBuddy(input);
        auto* full = new QCheckBox(QStringLiteral("Full word (exact) match"), this);
        full->setObjectName(QStringLiteral("chkFullWord_%1").arg(i));
        // The two list rows and the volume number (row 4) match only as whole values: their box is
        // checked and locked. For rows 0, 1 and 5 the user chooses, starting from a partial match.
        const bool fixed = isFilterListLine(i) || i == 4;
        full->setChecked(fixed);
        full->setEnabled(!fixed);
        full->installEventFilter(this);
        full->setWhatsThis(QStringLiteral("Mark to match the whole field exactly, not a part of it"));
        m_fullWord[static_cast<size_t>(i)] = full;
        grid->addWidget(label, i, 0);
        grid->addWidget(input, i, 1);
        grid->addWidget(full, i, 2);
    }
    grid->setColumnStretch(1, 1);
    m_allTrue->installEventFilter(this);
    m_allTrue->setWhatsThis(QStringLiteral("Mark to show only the titles that match every line filled in; unmarked, "
                                           "a title that matches any one line is shown"));

    const char* captions[3] = {"&Okay", "&Help", "&Cancel"};
    const char* tags[3] = {"Accept entries and filter the records displayed",
                           "Display applicable Help topic for this window",
                           "Close this window without processing/setting a records filter"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdFilter_%1").arg(i));
        b->setProperty("tag", QString::fromLatin1(tags[i]));
        b->setToolTip(QString::fromLatin1(tags[i]));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        m_buttons[static_cast<size_t>(i)] = b;
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdFilter_Click(i); });
    }
    // No line is filled in yet, so Okay has to wait for the first entry.
    m_buttons[0]->setEnabled(false);

    m_sql = new QLabel(this);
    m_sql->setObjectName(QStringLiteral("lblSQL"));
    m_sql->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_allTrue);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(560);
    WhatsThisFromTags(*this);
    InstallHelpKey(*this, help::topicOf(objectName()),
                   [this](int) {
                       this->showHelp();
                       return true;
                   },
                   {});
}

QString frmFilter::statement() const { return m_sql->text(); }

// Takes a snapshot of the form in row order. Rows 2 and 3 have no text box, so m_text holds null
// there and the lists must be read instead; the constructor's choice through isFilterListLine has
// to agree with these two numbers.
FilterLines frmFilter::lines() const
{
    FilterLines out;
    for (int i = 0; i < 6; ++i) {
        FilterLine& line = out[static_cast<size_t>(i)];
        if (i == 2 || i == 3) {
            const QComboBox* box = i == 2 ? m_cats : m_media;
            // Index -1 (nothing chosen) and index 0 (the blank entry) both give an empty value;
            // the first real entry has index 1.
            line.value = box->currentIndex() > 0 ? box->currentText() : QString();
        } else {
            line.value = m_text[static_cast<size_t>(i)]->text();
        }
        line.fullWord = m_fullWord[static_cast<size_t>(i)]->isChecked();
    }
    return out;
}

// The full-word and ALL boxes do not count: a form with only those marked has no condition.
bool frmFilter::ChkEntries() const
{
    for (const FilterLine& line : lines())
        if (!trimBlanks(line.value).isEmpty())
            return true;
    return false;
}

// Only computes the statement from the current widgets. Storing it in the hidden label is left to
// cmdFilter_Click.
QString frmFilter::SetupFilter() const { return buildFilterStatement(lines(), m_allTrue->isChecked()); }

void frmFilter::cmdFilter_Click(int index)
{
    switch (index) {
    case 0: {
        // Checked again because this method is public and can be called while Okay is disabled.
        if (!ChkEntries()) {
            m_prompt.message(msg::noFilterConditionsCurrentlySet());
            m_buttons[0]->setEnabled(false);
            return;
        }
        // Cleared first, so a failed attempt leaves no earlier statement for statement() to
        // return.
        m_sql->clear();
        const QString statement = SetupFilter();
        // The builder can still come back with nothing. The dialog then stays open with the cursor
        // in the title line, and the tag is left as it was.
        if (statement.isEmpty()) {
            m_prompt.message(msg::noFilterConditionsSet());
            m_buttons[0]->setEnabled(false);
            m_text[0]->setFocus();
            return;
        }
        m_sql->setText(statement);
        // Tag and statement are set before accept(), so both are ready when the dialog reports its
        // result.
        m_tag = QStringLiteral("FILTER");
        accept();
        return;
    }
    case 1:
        // A click can move the focus to the Help button, so it goes back to the input the user was
        // in. The pointer is null until one of the filtered inputs has had the focus.
        if (m_lastFocused)
            m_lastFocused->setFocus();
        showHelp();
        return;
    case 2:
        m_tag.clear();
        reject();
        return;
    default: return;
    }
}

// Both a missing callback and one that returns false end in the message that there is no help,
// named after the window title.
void frmFilter::showHelp()
{
    if (!m_showHelp || !m_showHelp(help::topicOf(objectName())))
        m_prompt.message(msg::noHelpForProject(windowTitle()));
}

bool frmFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && w) {
        // The filter is installed on the inputs and check boxes but not on the buttons, so this
        // never points to a button.
        m_lastFocused = w;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress && w) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts like Tab. Returning true keeps the key from the line edit and the dialog;
            // the entry is still trimmed, since losing the focus also sends editingFinished.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rs
