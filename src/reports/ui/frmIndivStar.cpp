/*
 * Asks whether a report should use the current title's star text or a typed name with a condition.
 * setCurrentStars supplies the first, and tag() and choice() give the outcome once a button has
 * closed the window. Option 1 governs the condition list and the text box: optStar_Click switches
 * them on or off, and the event filter handles their focus and keys. Refused characters are looked
 * for in two places, per key in the filter and per edit in the textEdited handler.
 * cmdIndivStar_Click checks the input and sets the tag before it closes the dialog.
 */
#include "reports/ui/frmIndivStar.h"

#include "browse/BrowseMessages.h"
#include "browse/SearchRules.h"
#include "common/HelpTopics.h"
#include "common/Prompt.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/WindowHelpers.h"
#include "reports/ReportMessages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace rs {

namespace {

// The text is kept twice: as a dynamic property that can be read by name, and as the status tip.
void setTag(QWidget* w, const QString& tag)
{
    w->setProperty("tag", tag);
    w->setStatusTip(tag);
}

} // namespace

frmIndivStar::frmIndivStar(Prompt& prompt, std::function<bool(int)> showHelp, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_showHelp(std::move(showHelp))
{
    // helpRequested and the InstallHelpKey call both derive the help topic from this name, so
    // changing it changes the topic asked for.
    setObjectName(QStringLiteral("frmIndivStar"));
    setWindowTitle(QStringLiteral("List of Titles for Individual Star(s)"));

    const char* captions[2] = {"Currently selected star(s):    [records must contain all names as they appear below] ",
                               "Star name(s) matching the following criteria..."};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(captions[i]), this);
        option->setObjectName(QStringLiteral("optStar_%1").arg(i));
        option->setWhatsThis(
            i == 0 ? QStringLiteral("List the titles whose Star(s) field contains the current title's star(s) as shown")
                   : QStringLiteral("List the titles whose Star(s) field matches the name typed below"));
        m_options[size_t(i)] = option;
        // clicked comes from the user's action and not from setChecked, so code that checks an
        // option itself must also call optStar_Click.
        connect(option, &QRadioButton::clicked, this, [this, i] { optStar_Click(i); });
    }
    m_selected = new QLabel(QStringLiteral("(none)"), this);
    m_selected->setObjectName(QStringLiteral("lblSelected"));
    m_selected->setFrameShape(QFrame::Panel);
    m_selected->setFrameShadow(QFrame::Sunken);
    m_selected->setMinimumHeight(24);
    // Plain text keeps markup characters in a name literal, so the label shows exactly the text
    // that choice() later reads from it.
    m_selected->setTextFormat(Qt::PlainText);
    auto* orLabel = new QLabel(QStringLiteral("- OR -"), this);
    orLabel->setObjectName(QStringLiteral("lblOr"));
    orLabel->setAlignment(Qt::AlignCenter);

    auto* starLabel = new QLabel(QStringLiteral("Star(s)"), this);
    starLabel->setObjectName(QStringLiteral("lblStar"));
    m_condition = new QComboBox(this);
    m_condition->setObjectName(QStringLiteral("cboSrch"));
    m_condition->addItems({QStringLiteral("Contains"), QStringLiteral("Equals"), QStringLiteral("Starts with")});
    m_condition->setCurrentIndex(0);
    m_condition->setAccessibleName(QStringLiteral("Star(s) condition"));
    setTag(m_condition, QStringLiteral("Select the search criteria to be used from the drop-down list"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtSrch"));
    setTag(m_text, QStringLiteral("Enter the text or phrase (full or partial) you'd like to search for"));
    starLabel->setBuddy(m_text);
    // Matches option 0, which the constructor checks at its end.
    m_condition->setEnabled(false);
    m_text->setEnabled(false);
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Pasted text passes the same test as typed keys.
        if (const QChar c = refusedSearchCharacter(text); !c.isNull()) {
            // setText raises no textEdited, so this handler cannot call itself; the blocker also
            // holds back textChanged.
            const QSignalBlocker quiet(m_text);
            m_text->setText(m_textAtFocus);
            m_prompt.beep();
            m_prompt.message(msg::refusedSearchCharacter(c));
        }
    });

    auto* typed = new QHBoxLayout;
    typed->setContentsMargins(24, 0, 0, 0);
    typed->addWidget(starLabel);
    typed->addWidget(m_condition);
    typed->addWidget(m_text, 1);

    const char* buttonCaptions[2] = {"C&ontinue...", "&Cancel"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        b->setObjectName(QStringLiteral("cmdIndivStar_%1").arg(i));
        b->setWhatsThis(i == 0 ? QStringLiteral("Accept the choice and compose the report")
                               : QStringLiteral("Cancel the report and close this window"));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another
        // control could then press one.
        b->setAutoDefault(false);
        m_buttons[size_t(i)] = b;
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdIndivStar_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_options[0]);
    auto* selectedRow = new QHBoxLayout;
    selectedRow->setContentsMargins(24, 0, 0, 0);
    selectedRow->addWidget(m_selected);
    layout->addLayout(selectedRow);
    layout->addWidget(orLabel);
    layout->addWidget(m_options[1]);
    layout->addLayout(typed);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    // Runs after the controls are created, because findChildren sees only those that exist by now.
    // Labels have no focus policy and are left out.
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
    // Both options share one parent, so Qt keeps them exclusive and checking one clears the other.
    m_options[0]->setChecked(true);
}

// Text made only of spaces counts as blank: option 0 is disabled and the dialog moves to option 1.
// With other text option 0 becomes available again, but the option already checked stays as it is.
void frmIndivStar::setCurrentStars(const QString& stars)
{
    m_selected->setText(starLabelText(stars));
    const bool blank = QString(stars).remove(u' ').isEmpty();
    m_options[0]->setEnabled(!blank);
    if (blank) {
        m_options[1]->setChecked(true);
        // setChecked alone would leave the condition list and the text box disabled.
        optStar_Click(1);
    }
}

StarChoice frmIndivStar::choice() const
{
    StarChoice c;
    c.option = m_options[1]->isChecked() ? 1 : 0;
    c.condition = m_condition->currentText();
    // For option 0 the text comes from the label, so it is what starLabelText returned, not the
    // string given to setCurrentStars. The condition is filled in for both options.
    c.text = c.option == 1 ? m_text->text() : m_selected->text();
    return c;
}

void frmIndivStar::optStar_Click(int index)
{
    // Testing the button as well as the index keeps the fields off when this is called with 1
    // while option 1 is not checked.
    const bool typed = index == 1 && m_options[1]->isChecked();
    m_condition->setEnabled(typed);
    m_text->setEnabled(typed);
}

void frmIndivStar::cmdIndivStar_Click(int index)
{
    if (index == 1) {
        m_tag = QStringLiteral("CANCEL");
        reject();
        return;
    }
    // -9 stands for neither option being checked; choice() reports 0 in that case.
    const int result = m_options[0]->isChecked() ? 0 : (m_options[1]->isChecked() ? 1 : -9);
    // A name of spaces only, such as "   ", is refused like an empty one. The dialog stays open
    // and the tag keeps its earlier value.
    if (result == 1 && QString(m_text->text()).remove(u' ').isEmpty()) {
        m_prompt.message(reportmsg::starTextRequired());
        m_text->setFocus();
        return;
    }
    // Set before accept(), so the tag is already in place when the dialog's finished signals are
    // raised.
    m_tag = QString::number(result);
    accept();
}

void frmIndivStar::helpRequested()
{
    // The first test matters because calling an empty std::function throws.
    if (!m_showHelp || !m_showHelp(help::topicOf(objectName())))
        m_prompt.message(reportmsg::helpMissing(windowTitle()));
}

bool frmIndivStar::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && (w == m_condition || w == m_text)) {
        // Setting the option from code with setChecked runs no optStar_Click, so these fields can
        // still be enabled, and take focus, while option 0 is checked.
        if (!m_options[1]->isChecked()) {
            // The typed name belongs to option 1 only.
            m_prompt.beep();
            w->setEnabled(false);
            m_options[0]->setFocus();
            return false;
        }
        if (w == m_text) {
            m_textAtFocus = m_text->text();
            // Delayed until the event loop runs again, since the mouse press that gave the focus
            // would otherwise place the cursor and clear the selection.
            QTimer::singleShot(0, m_text, &QLineEdit::selectAll);
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter moves the focus on instead of closing the dialog. From option 0 it jumps over the
        // typed-name fields straight to Continue.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (w == m_options[0]) {
                m_buttons[0]->setFocus();
                return true;
            }
            if (w == m_options[1] || w == m_text || w == m_condition) {
                // Follows the tab order, which is the order of creation: option 1, condition,
                // text, Continue.
                focusNextChild();
                return true;
            }
        }
        if (w == m_text) {
            if (key->key() == Qt::Key_Escape) {
                // Takes back what was typed since the box got the focus. Returning true matters,
                // because an Escape that reached QDialog would close the window.
                m_text->setText(m_textAtFocus);
                m_text->selectAll();
                return true;
            }
            // Consuming the key stops the character before it enters the box, so the text needs no
            // restoring here.
            if (const QChar c = refusedSearchCharacter(key->text()); !c.isNull()) {
                m_prompt.beep();
                m_prompt.message(msg::refusedSearchCharacter(c));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rs
