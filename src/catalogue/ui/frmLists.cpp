/*
 * Lets the user edit one saved list of the catalogue as a set of ticked entries. LoadList() fills
 * the window from m_store, ticks and additions change only the widgets, and SaveChanges() hands
 * the entries with their ticks back to m_store and loads again. m_changed records unsaved edits
 * and decides whether undoing and closing ask first. m_loading is raised around the program's own
 * changes so that the signal handlers do not take them for edits. Every way of closing runs
 * through finish().
 */
#include "catalogue/ui/frmLists.h"

#include "catalogue/CatalogueMessages.h"
#include "common/HelpTopics.h"
#include "common/Prompt.h"
#include "common/TerminationSignals.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/WindowHelpers.h"
#include "engine/Engine.h"
#include "engine/JetDialect.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rs {

namespace {
// The position in both arrays is the button's number in m_buttons and in cmdList_Click(): 0 adds,
// 1 saves, 2 undoes and 3 finishes.
const std::array<QString, 4> kCaptions{QStringLiteral("&Add to List"), QStringLiteral("&Save changes"),
                                       QStringLiteral("&Undo changes"), QStringLiteral("&Finished")};
const std::array<QString, 4> kTags{QStringLiteral("Add the new item (above) to the list"),
                                   QStringLiteral("Save the checked items as your new list"),
                                   QStringLiteral("Discard all changes since your last save"),
                                   QStringLiteral("Close this window and return to the main form")};
constexpr int kItemLimit = 50;
} // namespace

frmLists::frmLists(const QString& listWord, std::shared_ptr<Database> db, const Services& services, bool toolTips,
                   std::function<void(int)> showHelp, QWidget* parent)
    : QDialog(parent), m_store(std::move(db), listWord), m_services(services), m_showHelp(std::move(showHelp))
{
    setObjectName(QStringLiteral("frmLists"));
    setModal(true);
    setWindowTitle(QStringLiteral("Edit Saved ") + listWord + QStringLiteral(" List"));

    auto* outer = new QVBoxLayout(this);
    auto* help = new QLabel(QStringLiteral("Check or uncheck items in the list below ... only the checked items will "
                                           "be saved when you click the Save Changes button.  To add an item to your "
                                           "list enter the description in the 'New Item' field and click the Add to "
                                           "List button (new item will automatically be checked)"),
                            this);
    help->setObjectName(QStringLiteral("lblInstruct"));
    help->setWordWrap(true);
    outer->addWidget(help);

    m_items = new QListWidget(this);
    m_items->setObjectName(QStringLiteral("lstItems"));
    m_items->setSortingEnabled(true);
    m_items->setAccessibleName(QStringLiteral("Edit Saved ") + listWord + QStringLiteral(" List"));
    m_items->setWhatsThis(QStringLiteral("Only the checked items are saved: uncheck an item to drop it from the list"));
    outer->addWidget(m_items, 1);
    // Ticking or unticking an entry arrives here. The handler uses m_buttons, which is filled
    // further down; that works because no entry exists until LoadList() runs at the end of the
    // constructor.
    connect(m_items, &QListWidget::itemChanged, this, [this] {
        if (m_loading)
            return;
        m_changed = true;
        m_buttons[1]->setEnabled(true);
        m_buttons[2]->setEnabled(true);
    });

    auto* row = new QHBoxLayout;
    m_newItem = new QLineEdit(this);
    m_newItem->setObjectName(QStringLiteral("txtNewItem"));
    m_newItem->setMaxLength(kItemLimit);
    m_newItem->installEventFilter(this);
    m_newItem->setWhatsThis(QStringLiteral("A new item for the list: type it, then click Add to List"));
    auto* label = new QLabel(QStringLiteral("&New Item: "), this);
    label->setBuddy(m_newItem);
    row->addWidget(label);
    row->addWidget(m_newItem, 1);
    outer->addLayout(row);
    connect(m_newItem, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading)
            m_buttons[0]->setEnabled(!t.trimmed().isEmpty());
    });

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(kCaptions[size_t(i)], this);
        b->setObjectName(QStringLiteral("cmdList_%1").arg(i));
        b->setProperty("tag", kTags[size_t(i)]);
        b->setToolTip(toolTips ? kTags[size_t(i)] : QString());
        // A push button in a dialog is otherwise an auto-default button, which Enter could press
        // from another widget.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        m_buttons[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdList_Click(i); });
    }
    outer->addLayout(buttons);
    resize(380, 420);

    m_loading = true;
    LoadList();
    m_loading = false;
    setProperty("tag", QString());
    WhatsThisFromTags(*this);
    // The main window's handler says so itself when there is no help.
    InstallHelpKey(*this, help::topicOf(objectName()),
                   [this](int topic) {
                       if (m_showHelp)
                           m_showHelp(topic);
                       return true;
                   },
                   {});
}

void frmLists::setButtons(bool add, bool save, bool undo)
{
    m_buttons[0]->setEnabled(add);
    m_buttons[1]->setEnabled(save);
    m_buttons[2]->setEnabled(undo);
}

namespace {

// The list keeps the catalogue's own text order (case ignored, accents beside their letter), not
// character codes: "Digital File" after "DVD" would put upper case before lower.
class ListItem final : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override { return jet::compareText(text(), other.text()) < 0; }
};

} // namespace

void frmLists::addItem(const QString& text)
{
    // The flag and the tick are set before the item joins the list, so they cause no itemChanged
    // signal. Since the list has sorting on, addItem() places the item by ListItem's comparison
    // rather than at the end.
    auto* item = new ListItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    m_items->addItem(item);
}

// Unticked entries are included: the save needs them to know what to drop, and the duplicate check
// in cmdList_Click() must see them too.
QList<ListEntry> frmLists::entries() const
{
    QList<ListEntry> list;
    for (int i = 0; i < m_items->count(); ++i)
        list.append({m_items->item(i)->text(), m_items->item(i)->checkState() == Qt::Checked});
    return list;
}

// Replaces what is shown with the stored list and counts that as the unchanged state. If loading
// fails, the error is shown and the window stays usable with the entries read so far, if there are
// any.
void frmLists::LoadList()
{
    // The earlier value is restored at the end instead of false, because callers may have raised
    // the flag themselves.
    const bool wasLoading = m_loading;
    m_loading = true;
    m_items->clear();
    try {
        for (const QString& item : m_store.load())
            addItem(item);
    } catch (const EngineError& e) {
        m_services.prompt->message(msg::listNotSaved(e.number(), e.description()));
    }
    if (m_items->count() > 0)
        m_items->setCurrentRow(0);
    m_changed = false;
    // Text typed but not yet added is dropped as well, so the Add button can go off with the other
    // two.
    m_newItem->clear();
    setButtons(false, false, false);
    m_loading = wasLoading;
}

void frmLists::SaveChanges()
{
    QList<ListEntry> list = entries();
    try {
        // save() returns the unticked entries that had to stay because a title still uses them;
        // each gets its own message.
        const QStringList kept = m_store.save(list);
        m_saved = true;
        for (const QString& item : kept)
            m_services.prompt->message(msg::itemInUse(m_store.listWord(), item));
    } catch (const EngineError& e) {
        // The save is one transaction: nothing of it was stored.
        m_services.prompt->beep();
        m_services.prompt->message(msg::listNotSaved(e.number(), e.description()));
    }
    // Loading again shows the list as stored: dropped entries disappear, and those kept because
    // they are in use come back ticked.
    m_loading = true;
    LoadList();
    m_loading = false;
}

void frmLists::cmdList_Click(int index)
{
    switch (index) {
    case 0: {
        const QString text = m_newItem->text().trimmed();
        if (text.isEmpty())
            return;
        // The whole list is searched, unticked entries included, with the store's own idea of
        // equality. A match leaves the typed text selected, so typing replaces it.
        for (const ListEntry& e : entries()) {
            if (ListStore::sameItem(e.item, text)) {
                m_services.prompt->message(msg::itemAlreadyListed(e.item));
                m_newItem->setFocus(Qt::OtherFocusReason);
                m_newItem->selectAll();
                return;
            }
        }
        // Clearing the box would otherwise run its textChanged handler; the change is recorded by
        // hand just below, and Add goes off because the box is now empty.
        m_loading = true;
        addItem(text);
        m_newItem->clear();
        m_loading = false;
        m_changed = true;
        setButtons(false, true, true);
        break;
    }
    case 1:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SaveChanges();
        m_resultWord = QStringLiteral("Refresh");
        setProperty("tag", m_resultWord);
        QApplication::restoreOverrideCursor();
        m_items->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        // The button is off when nothing has changed, but this method is public and can be called
        // directly.
        if (!m_changed) {
            m_services.prompt->message(msg::nothingToUndo());
            m_items->setFocus(Qt::OtherFocusReason);
            m_buttons[2]->setEnabled(false);
            break;
        }
        if (m_services.prompt->message(msg::confirmUndo()) == MsgAnswer::Yes) {
            m_loading = true;
            LoadList();
            m_loading = false;
            m_changed = false;
            setButtons(false, false, false);
        }
        m_items->setFocus(Qt::OtherFocusReason);
        break;
    case 3: finish(); break;
    default: break;
    }
}

// An answer of Yes saves through cmdList_Click(1), so the result word is set on this route too;
// another answer closes without saving.
void frmLists::finish()
{
    // Asked to end from outside, the changes go unsaved: nobody may be there to answer.
    if (m_changed && !processEnding() && m_services.prompt->message(msg::listClosing()) == MsgAnswer::Yes)
        cmdList_Click(1);
    // Raised before done() so that a reject() or close event from here on does not start finish()
    // again.
    m_finishing = true;
    done(QDialog::Accepted);
}

void frmLists::reject()
{
    if (!m_finishing)
        finish();
}

// The close box is refused and passed to finish(), so it asks the same question as the Finished
// button. Once m_finishing is set, the event goes on to QDialog.
void frmLists::closeEvent(QCloseEvent* event)
{
    if (!m_finishing) {
        event->ignore();
        finish();
        return;
    }
    QDialog::closeEvent(event);
}

bool frmLists::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_newItem) {
        if (event->type() == QEvent::FocusOut) {
            // Outer blanks go when the box loses the focus: "  VHS " becomes "VHS". A box holding
            // only blanks becomes empty, and Add stays off.
            m_newItem->setText(m_newItem->text().trimmed());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter moves on instead of acting on the dialog. With text typed, the next stop is
            // the Add button, since the buttons were created after this box and disabled ones are
            // skipped.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rs
