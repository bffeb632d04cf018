/*
 * Runs the window in which a title is added or edited, or several titles are added for one new
 * volume, as m_setup.mode selects. Leaving a field or pressing a button moves the text of the
 * boxes into m_buffer.current; a difference from m_buffer.saved raises m_buffer.changed, which
 * drives the Save and Cancel buttons and the question on closing. SaveVidRec() hands the buffer to
 * TitleStore. PopVidRec() goes the other way, from buffer to boxes, with m_loading raised so that
 * the change handlers ignore the program's own writes.
 */
#include "catalogue/ui/frmRSData.h"

#include "catalogue/CatalogueMessages.h"
#include "catalogue/EditorRules.h"
#include "catalogue/TitleStore.h"
#include "common/HelpTopics.h"
#include "common/Prompt.h"
#include "common/Shell.h"
#include "common/TerminationSignals.h"
#include "common/WebAddresses.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/WindowHelpers.h"
#include "engine/Engine.h"
#include "engine/JetDialect.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace rs {

namespace {

// Label before the bar, status-bar help after it.
const std::array<QString, 7>
    kTags{QStringLiteral("Video Title:  *|Enter the title for the current record (50 chars. max.)"),
          QStringLiteral(
              "Star(s):|Enter the star(s), subject(s), or primary cast members in the current title (100 chars. max.)"),
          QStringLiteral("Category:  *|Select a 'category' type from the drop-down list"),
          QStringLiteral("Media Type:  *|Select a media 'type' from the drop-down list"),
          QStringLiteral("Volume Number:  *|Enter the volume number that contains this title (5 chars. max.)"),
          QStringLiteral("Location:|Enter the area, cabinet, rack, etc. where this volume is stored (15 chars. max.)"),
          QStringLiteral("Notes:|Enter any notes, description, comments, etc. for the current title (optional)")};

// The position is the number given to cmdData_Click(): 0 saves, 1 looks the title up, 2 resets and
// 3 closes.
const std::array<QString, 4> kButtons{QStringLiteral("&Save this Title"), QStringLiteral("Check &IMDB for Info"),
                                      QStringLiteral("&Cancel (reset all fields)"),
                                      QStringLiteral("&Finished (close this window)")};
const std::array<QString, 4> kButtonTags{QStringLiteral("Save the current video title data to the file"),
                                         QStringLiteral("Search the Internet Movie Database for this Title"),
                                         QStringLiteral("Discard any new/changed data"),
                                         QStringLiteral("Close this window and return to the main form")};
const QString kNewVolTag =
    QStringLiteral("Enter the volume number that will contain the Video Title(s) you'll be adding (5 chars. max.)");
const std::array<QString, 2> kNewVolButtonTags{QStringLiteral("Start adding Titles for this Volume"),
                                               QStringLiteral("Cancel this procedure and return to the main form")};

// Takes what follows the first bar, so "Notes:|Enter any notes" gives "Enter any notes". build()
// cuts the label from the part before it.
QString afterBar(const QString& tag) { return tag.section(QLatin1Char('|'), 1); }

bool isList(int index) { return index == CategoryType || index == MediaType; }

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

frmRSData::frmRSData(const Setup& setup, TitleBuffer& buffer, std::shared_ptr<Database> db, const Services& services,
                     QWidget* parent)
    : QDialog(parent), m_setup(setup), m_buffer(buffer), m_db(std::move(db)), m_services(services)
{
    setObjectName(QStringLiteral("frmRSData"));
    setModal(true);
    build();

    // Load.
    m_loading = true;
    // The lists are filled before PopVidRec(), because setBoxText() can select only an entry that
    // is already there.
    fillCombos();
    const bool add = m_setup.mode.startsWith(QLatin1String("Add"));
    PopVidRec(add ? 0 : 1);
    enableImdb();
    m_loading = false;

    // What the main window sets before showing it.
    setWindowTitle(add ? QStringLiteral("Reel Shelf - Add New Video Title")
                       : QStringLiteral("Reel Shelf - Edit Existing Video Title"));
    // A new volume starts with the prompt: the fields and the Save, Cancel and Finished buttons
    // are off until cmdNewVol_Click() has taken the volume number. This follows PopVidRec(), which
    // sets Save and Cancel by its own rule.
    const bool volume = m_setup.mode == QLatin1String("AddVolume");
    m_vseVolNo->setVisible(volume);
    m_fields->setEnabled(!volume);
    if (volume) {
        m_cmdData[0]->setEnabled(false);
        m_cmdData[2]->setEnabled(false);
        m_cmdData[3]->setEnabled(false);
    }
    setProperty("tag", QString());
    WhatsThisFromTags(*this);
    // The main window's handler says so itself when there is no help.
    InstallHelpKey(*this, help::topicOf(objectName()),
                   [this](int topic) {
                       if (m_setup.showHelp)
                           m_setup.showHelp(topic);
                       return true;
                   },
                   {});
}

frmRSData::~frmRSData() = default;

void frmRSData::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral(" \u00b7 Record Detail \u00b7"), this);
    heading->setObjectName(QStringLiteral("pnlHeading"));
    heading->setStyleSheet(
        m_setup.highColor ? QStringLiteral("QLabel { color: white; font-weight: bold; background: qlineargradient("
                                           "x1:0, y1:0, x2:1, y2:0, stop:0 #0a246a, stop:1 #a6caf0); padding: 3px; }")
                          : QStringLiteral("QLabel { color: white; font-weight: bold; background: #000080; "
                                           "padding: 3px; }"));
    outer->addWidget(heading);

    // The new-volume prompt.
    m_vseVolNo = new QWidget(this);
    m_vseVolNo->setObjectName(QStringLiteral("vseVolNo"));
    auto* prompt = new QGridLayout(m_vseVolNo);
    auto* text = new QLabel(QStringLiteral("Before entering the individual video titles for this new volume you must "
                                           "enter the Volume # for the tape, DVD, etc. that contains those titles..."),
                            m_vseVolNo);
    text->setWordWrap(true);
    prompt->addWidget(text, 0, 0, 1, 4);
    m_newVol = new QLineEdit(m_vseVolNo);
    m_newVol->setObjectName(QStringLiteral("txtNewVol"));
    m_newVol->setMaxLength(5);
    m_newVol->setProperty("tag", kNewVolTag);
    auto* newVolLabel = new QLabel(QStringLiteral("New Volume Number (5 chars. max.):"), m_vseVolNo);
    newVolLabel->setBuddy(m_newVol);
    prompt->addWidget(newVolLabel, 1, 0);
    prompt->addWidget(m_newVol, 1, 1);
    const std::array<QString, 2> newVolCaptions{QStringLiteral("&Okay"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(newVolCaptions[size_t(i)], m_vseVolNo);
        b->setObjectName(QStringLiteral("cmdNewVol_%1").arg(i));
        b->setProperty("tag", kNewVolButtonTags[size_t(i)]);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        prompt->addWidget(b, 1, 2 + i);
        m_cmdNewVol[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdNewVol_Click(i); });
    }
    m_cmdNewVol[0]->setEnabled(false);
    m_newVol->installEventFilter(this);
    connect(m_newVol, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Putting the cleaned text back fires this handler a second time, and that pass sets the
        // Okay button, so the first one can return.
        const QString clean = withoutRefusedCharacters(t);
        if (clean != t) {
            m_newVol->setText(clean);
            return;
        }
        // Blanks alone are no volume number: the volume box it fills is locked afterwards.
        m_cmdNewVol[0]->setEnabled(!t.trimmed().isEmpty());
    });
    outer->addWidget(m_vseVolNo);

    // The fields.
    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("fraDetail"));
    auto* grid = new QGridLayout(m_fields);
    // The loop index is the field number shared by kTags, titleFieldLimits, m_boxes and the title
    // record, so a new or moved field must keep all of them in one order.
    for (int i = 0; i < 7; ++i) {
        QWidget* box = nullptr;
        if (i == CategoryType || i == MediaType) {
            auto* combo = new QComboBox(m_fields);
            combo->setObjectName(i == CategoryType ? QStringLiteral("cboCategory") : QStringLiteral("cboMedia"));
            (i == CategoryType ? m_category : m_media) = combo;
            // activated is sent for a choice by the user and not for setCurrentIndex(), but also
            // when the same entry is picked again; onPicked() sorts that case out.
            connect(combo, &QComboBox::activated, this, [this, i] { onPicked(i); });
            box = combo;
        } else if (i == Stars || i == Notes) {
            // QPlainTextEdit has no maximum length of its own, so scrubBox() cuts these two
            // fields; the line edits below get their limit from setMaxLength().
            auto* multi = new QPlainTextEdit(m_fields);
            multi->setObjectName(QStringLiteral("txtDetail_%1").arg(i));
            multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab moves to the next field here instead of putting a tab character into the text.
            multi->setTabChangesFocus(true);
            multi->setFixedHeight(multi->fontMetrics().height() * (i == Stars ? 3 : 4) + 10);
            connect(multi, &QPlainTextEdit::textChanged, this, [this, i] { onTyped(i); });
            box = multi;
        } else {
            auto* line = new QLineEdit(m_fields);
            line->setObjectName(QStringLiteral("txtDetail_%1").arg(i));
            line->setMaxLength(titleFieldLimits[size_t(i)]);
            connect(line, &QLineEdit::textChanged, this, [this, i] { onTyped(i); });
            box = line;
        }
        box->setProperty("tag", kTags[size_t(i)]);
        box->installEventFilter(this);
        m_boxes[size_t(i)] = box;
        auto* label = new QLabel(kTags[size_t(i)].section(QLatin1Char('|'), 0, 0), m_fields);
        label->setObjectName(QStringLiteral("lblDetail_%1").arg(i));
        label->setBuddy(box);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
    }
    auto* note = new QLabel(QStringLiteral("Required fields are marked with an asterisk (*)"), m_fields);
    note->setObjectName(QStringLiteral("lblRequired"));
    grid->addWidget(note, 7, 1);
    grid->setColumnStretch(1, 1);
    outer->addWidget(m_fields, 1);

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(kButtons[size_t(i)], this);
        b->setObjectName(QStringLiteral("cmdData_%1").arg(i));
        b->setProperty("tag", kButtonTags[size_t(i)]);
        b->setToolTip(m_setup.toolTips ? kButtonTags[size_t(i)] : QString());
        b->setAutoDefault(false);
        b->installEventFilter(this);
        buttons->addWidget(b);
        m_cmdData[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdData_Click(i); });
    }
    for (int i = 0; i < 2; ++i)
        m_cmdNewVol[size_t(i)]->setToolTip(m_setup.toolTips ? kNewVolButtonTags[size_t(i)] : QString());
    outer->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("pnlStatus"));
    m_status->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(m_status);
    resize(560, 460);
}

void frmRSData::fillCombos()
{
    m_category->clear();
    m_category->addItems(m_setup.categories);
    QStringList media = m_setup.media;
    // Categories appear in the order given, while media types are sorted by the engine's text
    // comparison. The stable sort leaves types that compare equal in their given order.
    std::stable_sort(media.begin(), media.end(),
                     [](const QString& a, const QString& b) { return jet::compareText(a, b) < 0; });
    m_media->clear();
    m_media->addItems(media);
    // Adding entries to an empty combo box selects the first one. Setting -1 takes that back, so
    // ChkReqFlds() sees the field as missing until the user chooses.
    m_category->setCurrentIndex(-1);
    m_media->setCurrentIndex(-1);
}

QLineEdit* frmRSData::txtDetail(int index) const { return qobject_cast<QLineEdit*>(m_boxes[size_t(index)]); }

QString frmRSData::statusText() const { return m_status->text(); }

// Reads a field whatever kind of box holds it. A list without a choice gives an empty string, the
// same as an empty text box.
QString frmRSData::boxText(int index) const
{
    QWidget* box = m_boxes[size_t(index)];
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        return multi->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentIndex() >= 0 ? combo->currentText() : QString();
    return {};
}

// For a list, text that matches no entry gives -1 from findText(), which leaves the list without a
// choice. Text boxes send textChanged from here, so callers raise m_loading or m_scrubbing when
// that must not count as typing.
void frmRSData::setBoxText(int index, const QString& text)
{
    QWidget* box = m_boxes[size_t(index)];
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        multi->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

// Gives the field number of a box, or -1 for the buttons and txtNewVol, which share the same event
// filter.
int frmRSData::indexOfBox(const QObject* w) const
{
    for (int i = 0; i < 7; ++i)
        if (m_boxes[size_t(i)] == w)
            return i;
    return -1;
}

void frmRSData::enableSaveCancel()
{
    m_cmdData[0]->setEnabled(m_buffer.changed);
    m_cmdData[2]->setEnabled(m_buffer.changed);
}

void frmRSData::enableImdb() { m_cmdData[1]->setEnabled(!boxText(VideoTitle).trimmed().isEmpty()); }

void frmRSData::focusTitle() { m_boxes[VideoTitle]->setFocus(Qt::OtherFocusReason); }

// Fills the boxes from the buffer. Action 0 starts a blank title, 1 shows m_buffer.current, and 2
// first restores current from m_buffer.saved. All three finish with commit(), the buttons set to
// match and the focus in the title.
void frmRSData::PopVidRec(int action)
{
    const bool wasLoading = m_loading;
    m_loading = true;
    TitleRecord& cur = m_buffer.current;
    if (action == 0) {
        cur = {};
        for (int i : {int(VideoTitle), int(Stars), int(Location), int(Notes)})
            setBoxText(i, QString());
        // While a volume is being added its number carries over to the next title. It is read back
        // from the box, so cmdNewVol_Click() has to fill that box before it calls this.
        if (m_setup.mode == QLatin1String("AddVolume"))
            cur[VolumeNo] = boxText(VolumeNo);
        else
            setBoxText(VolumeNo, QString());
        m_category->setCurrentIndex(-1);
        m_media->setCurrentIndex(-1);
    } else {
        // The whole record is copied, RecID included, so a later save still finds the same title.
        if (action == 2)
            cur = m_buffer.saved;
        for (int i = 0; i < 7; ++i)
            setBoxText(i, cur[size_t(i)]);
    }
    m_buffer.commit();
    // The earlier value comes back rather than false: the constructor calls this with the flag
    // already raised and still needs it.
    m_loading = wasLoading;
    enableSaveCancel();
    enableImdb();
    focusTitle();
}

// Lists are judged by their index, not their text. When something is missing, one message names
// all the missing fields and the focus goes to the first of them.
bool frmRSData::ChkReqFlds()
{
    const RequiredCheck check = checkRequiredFields(boxText(VideoTitle), m_category->currentIndex() >= 0,
                                                    m_media->currentIndex() >= 0, boxText(VolumeNo));
    if (check.complete())
        return true;
    m_services.prompt->beep();
    m_services.prompt->message(msg::requiredFieldsMissing(check.lines));
    m_boxes[size_t(check.firstMissing)]->setFocus(Qt::OtherFocusReason);
    return false;
}

// Brings m_buffer.current up to date with the boxes. Saving, resetting and closing start with it,
// because a field still in focus has not been through leaveField().
void frmRSData::collectFields()
{
    // The focused field has not been left yet: take every field as it stands, trimmed.
    const bool wasLoading = m_loading;
    m_loading = true;
    for (int i = 0; i < 7; ++i) {
        QString value = boxText(i);
        if (!isList(i)) {
            value = value.trimmed();
            if (value != boxText(i))
                setBoxText(i, value);
        }
        // The flag is raised here but not cleared: with "Jaws" saved, "Jaws " is trimmed and makes
        // no difference, while "Jaws 2" does.
        if (value != m_buffer.saved[size_t(i)])
            m_buffer.changed = true;
        m_buffer.current[size_t(i)] = value;
    }
    m_loading = wasLoading;
}

// Stores m_buffer.current, as a new title when kind is 2 and over the existing one otherwise, and
// adds its RecID to m_savedKeys. It returns false on an engine error, with the number in
// errorNumber if the caller passed one; collecting and checking the fields is the caller's part.
bool frmRSData::SaveVidRec(int kind, bool showErrors, int* errorNumber)
{
    try {
        if (!m_db)
            throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
        TitleStore store(m_db);
        if (kind == 2) {
            const qint64 recId = store.add(m_buffer.current);
            m_buffer.current[RecID] = QString::number(recId);
            m_savedKeys.push_back(recId);
        } else {
            const qint64 recId = m_buffer.current[RecID].toLongLong();
            // An empty or unreadable RecID converts to 0, and since RecIDs start at 1 it cannot
            // stand for a stored title.
            if (recId <= 0)
                throw EngineError(err::NoCurrentRecord, QStringLiteral("No current record."));
            store.change(recId, m_buffer.current);
            m_savedKeys.push_back(recId);
        }
    } catch (const EngineError& e) {
        // Nothing was stored; the entries stay in the window for another try.
        if (errorNumber)
            *errorNumber = e.number();
        if (showErrors) {
            m_services.prompt->beep();
            m_services.prompt->message(msg::titleNotSaved(e.number(), e.description()));
        }
        return false;
    }
    return true;
}

// Handles the four main buttons. Cases that break end in enableSaveCancel(), which sets Save and
// Cancel from the changed flag; those that close the window return before it.
void frmRSData::cmdData_Click(int index)
{
    switch (index) {
    case 0: {
        collectFields();
        if (!ChkReqFlds())
            break;
        const bool edit = m_setup.mode.startsWith(QLatin1String("Edit"));
        if (!SaveVidRec(edit ? 1 : 2, true)) {
            // Keeps the flag up so that enableSaveCancel() below leaves Save available for another
            // try.
            m_buffer.changed = true;
            focusTitle();
            break;
        }
        // Reached only after the store accepted the title, so a failed save leaves the buffer's
        // saved values as they were.
        m_buffer.commit();
        m_resultWord = QStringLiteral("REFRESH");
        setProperty("tag", m_resultWord);
        if (edit) {
            // PopVidRec() puts the focus in the title, so the move to the Finished button has to
            // come after it.
            PopVidRec(1);
            m_services.prompt->message(msg::editSaved());
            m_cmdData[3]->setFocus(Qt::OtherFocusReason);
        } else if (m_setup.mode == QLatin1String("AddTitle")) {
            m_services.prompt->message(msg::titleAdded());
            closeEditor();
            return;
        } else {
            // Media type and location are taken from the boxes before PopVidRec(0) blanks them.
            // With "DVD" and "Shelf 2" on the first title, the next one opens with both filled in
            // and locked, and only the other fields are blank.
            m_lockedMedia = m_media->currentText();
            m_lockedLocation = boxText(Location);
            m_locked = true;
            m_services.prompt->message(msg::volumeTitleAdded());
            PopVidRec(0);
            m_loading = true;
            setBoxText(MediaType, m_lockedMedia);
            setBoxText(Location, m_lockedLocation);
            m_loading = false;
            m_media->setEnabled(false);
            m_boxes[Location]->setEnabled(false);
            // Both records need the locked values. collectFields() compares the boxes with saved,
            // so filling only current would make an untouched new title look changed.
            for (TitleRecord* r : {&m_buffer.current, &m_buffer.saved}) {
                (*r)[MediaType] = m_lockedMedia;
                (*r)[Location] = m_lockedLocation;
            }
            m_buffer.changed = false;
        }
        break;
    }
    case 1: {
        const QString title = boxText(VideoTitle).trimmed();
        if (title.isEmpty()) {
            m_services.prompt->beep();
            m_services.prompt->message(msg::imdbNeedsTitle());
            m_cmdData[1]->setEnabled(false);
            focusTitle();
            break;
        }
        // The click moved the focus to the button; this returns it to the text field last used
        // before the browser opens.
        if (m_lastField)
            m_lastField->setFocus(Qt::OtherFocusReason);
        if (!m_services.shell->openUrl(imdbAddress(title)))
            m_services.prompt->message(msg::browserFailed(web::homePage));
        break;
    }
    case 2:
        // Collecting first lets an edit in the current field count, so the question is asked when
        // that is the only change.
        collectFields();
        if (m_buffer.changed && m_services.prompt->message(msg::discardEntries()) != MsgAnswer::Yes) {
            focusTitle();
            break;
        }
        m_buffer.changed = false;
        if (m_setup.mode.startsWith(QLatin1String("Add"))) {
            PopVidRec(0);
            if (m_locked) {
                // The volume's media type and location stay as the first save locked them.
                m_loading = true;
                setBoxText(MediaType, m_lockedMedia);
                setBoxText(Location, m_lockedLocation);
                m_loading = false;
                for (TitleRecord* r : {&m_buffer.current, &m_buffer.saved}) {
                    (*r)[MediaType] = m_lockedMedia;
                    (*r)[Location] = m_lockedLocation;
                }
            }
        } else {
            // collectFields() has already overwritten current with the entries, so the stored
            // values must come from saved, which is action 2.
            PopVidRec(2);
        }
        break;
    case 3:
        if (mayClose())
            closeEditor();
        return;
    default: break;
    }
    enableSaveCancel();
}

// Button 1 gives up and leaves "CANCEL" as the result word. Button 0 accepts the number, opens the
// fields and hides the prompt.
void frmRSData::cmdNewVol_Click(int index)
{
    if (index == 1) {
        m_resultWord = QStringLiteral("CANCEL");
        setProperty("tag", m_resultWord);
        closeEditor();
        return;
    }
    m_buffer.changed = false;
    m_cmdData[2]->setEnabled(true);
    m_cmdData[3]->setEnabled(true);
    m_fields->setEnabled(true);
    m_loading = true;
    // The order matters: PopVidRec(0) below reads the number back from this box. The box is then
    // locked, so all titles entered in this window get the same volume.
    setBoxText(VolumeNo, m_newVol->text().trimmed());
    m_loading = false;
    m_boxes[VolumeNo]->setEnabled(false);
    PopVidRec(0);
    focusTitle();
    // From here on the close handlers no longer find the prompt visible, so closing goes through
    // mayClose().
    m_vseVolNo->hide();
}

// Tells whether the window may close, asking only if the collected fields differ or an earlier
// change was noted. Only No lets changed entries go; another answer saves nothing, brings the
// window forward and returns false.
bool frmRSData::mayClose()
{
    collectFields();
    if (!m_buffer.changed)
        return true;
    const MsgAnswer a = m_services.prompt->message(msg::editorClosing());
    if (a == MsgAnswer::No) {
        m_buffer.changed = false;
        return true;
    }
    raise();
    activateWindow();
    focusTitle();
    return false;
}

// Accepted is the result on every route through here, so a caller tells a cancelled volume or a
// save by the result word, not by the dialog code.
void frmRSData::closeEditor()
{
    m_closing = true;
    done(QDialog::Accepted);
}

// mayClose() stands last in the test because it may ask a question. With the volume prompt still
// open no title has been entered, so there is nothing to ask about.
void frmRSData::reject()
{
    // Escape outside the fields, and the close box.
    if (m_vseVolNo->isVisible() || processEnding() || mayClose())
        closeEditor();
}

void frmRSData::closeEvent(QCloseEvent* event)
{
    // Asked to end from outside, the entries go unsaved: nobody may be there to answer.
    if (m_closing || processEnding() || m_vseVolNo->isVisible() || mayClose()) {
        m_closing = true;
        event->accept();
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
}

void frmRSData::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The choice waits for the first showing, because a child widget does not report itself
    // visible before its window is shown. Later showings leave the focus where it was.
    if (m_firstPaint) {
        m_firstPaint = false;
        if (m_vseVolNo->isVisible())
            m_newVol->setFocus(Qt::OtherFocusReason);
        else
            focusTitle();
    }
}

// Prepares a widget that gains the focus: its help goes to the status line, and its present
// content to m_focusText, which Escape restores and the change handlers compare with. Buttons only
// show their tag.
void frmRSData::onFocusIn(QWidget* w)
{
    if (w == m_newVol) {
        m_focusText = m_newVol->text();
        m_status->setText(kNewVolTag);
        m_newVol->selectAll();
        return;
    }
    const int i = indexOfBox(w);
    if (i < 0) {
        m_status->setText(w->property("tag").toString());
        return;
    }
    m_focusIndex = i;
    m_status->setText(afterBar(kTags[size_t(i)]));
    if (isList(i)) {
        // For a list the index is kept as text, so "-1" stands for no choice and converts back
        // when Escape restores it.
        m_focusText = QString::number(qobject_cast<QComboBox*>(w)->currentIndex());
        return;
    }
    m_focusText = boxText(i);
    // Only text fields are remembered here; lists have returned above.
    m_lastField = w;
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        multi->selectAll();
}

// Cleans text that did not come in key by key, such as a paste, by removing refused characters and
// then cutting to the field's limit. Clean text returns early, without a beep or a lost cursor
// position.
void frmRSData::scrubBox(int index)
{
    const QString text = boxText(index);
    QString clean = withoutRefusedCharacters(text);
    // A limit of 0 means no limit. With a limit of 100, a paste of 120 accepted characters keeps
    // the first 100.
    const int limit = titleFieldLimits[size_t(index)];
    if (limit > 0 && clean.size() > limit)
        clean.truncate(limit);
    if (clean == text)
        return;
    // Looked up in the text as it was before cleaning. Text that was merely too long has no
    // refused character, so it gets the beep without a message.
    const std::optional<QChar> refused = firstRefusedCharacter(text);
    m_scrubbing = true;
    if (auto* multi = qobject_cast<QPlainTextEdit*>(m_boxes[size_t(index)])) {
        multi->setPlainText(clean);
        // setPlainText() puts the cursor at the start, and typing would go on there.
        multi->moveCursor(QTextCursor::End);
    } else {
        setBoxText(index, clean);
    }
    m_scrubbing = false;
    m_services.prompt->beep();
    if (refused)
        m_services.prompt->message(*msg::refusedCharacter(*refused));
}

void frmRSData::onTyped(int index)
{
    if (m_loading || m_scrubbing)
        return;
    scrubBox(index);
    // Outer blanks do not count: with "Jaws" at focus, "Jaws " is no change and "Jaws 2" is. Text
    // arriving in a box other than the focused one counts at once, since m_focusText belongs to
    // another field.
    if (boxText(index).trimmed() != m_focusText.trimmed() || index != m_focusIndex) {
        m_buffer.changed = true;
        enableSaveCancel();
    }
    if (index == VideoTitle)
        enableImdb();
}

// Picking the entry that was chosen when the list gained the focus is not a change.
void frmRSData::onPicked(int index)
{
    if (m_loading)
        return;
    auto* combo = qobject_cast<QComboBox*>(m_boxes[size_t(index)]);
    if (QString::number(combo->currentIndex()) != m_focusText) {
        m_buffer.changed = true;
        enableSaveCancel();
    }
}

// Moves one field into m_buffer.current as it loses the focus, trimmed unless it is a list. The
// trimmed text is written back under m_loading so that onTyped() does not treat it as typing.
void frmRSData::leaveField(int index)
{
    if (m_loading)
        return;
    QString value = boxText(index);
    if (!isList(index)) {
        const QString trimmed = value.trimmed();
        if (trimmed != value) {
            m_loading = true;
            setBoxText(index, trimmed);
            m_loading = false;
        }
        value = trimmed;
    }
    m_buffer.current[size_t(index)] = value;
    if (value != m_buffer.saved[size_t(index)])
        m_buffer.changed = true;
    enableSaveCancel();
}

// Returns true when the character has been refused, with a beep and its message, so the caller
// must swallow the key. A character without a message is accepted.
bool frmRSData::refuse(QChar c)
{
    const std::optional<Message> m = msg::refusedCharacter(c);
    if (!m)
        return false;
    m_services.prompt->beep();
    m_services.prompt->message(*m);
    return true;
}

// Watches the fields, the volume prompt and the buttons. Focus changes go to onFocusIn() and
// leaveField(), and keys get the window's own handling of Enter, Escape and refused characters.
// Returning true stops a key from reaching the widget.
bool frmRSData::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    const int index = indexOfBox(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (w)
            onFocusIn(w);
        break;
    case QEvent::FocusOut:
        if (index >= 0)
            leaveField(index);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Buttons keep their normal keys; the rules below apply to the seven fields and the new
        // volume box.
        if (index < 0 && watched != m_newVol)
            break;
        if (isEnter(key->key())) {
            // The save buttons follow Notes. leaveField() runs first so that a difference it finds
            // turns Save on before focusNextChild() looks for the next enabled widget.
            if (index == Notes && !m_buffer.changed)
                leaveField(Notes);
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape puts back what the widget held when it gained the focus. The key is
            // swallowed, so the dialog does not take it as a request to close.
            if (watched == m_newVol) {
                m_newVol->setText(m_focusText);
                m_newVol->selectAll();
            } else if (isList(index)) {
                qobject_cast<QComboBox*>(w)->setCurrentIndex(m_focusText.toInt());
            } else {
                // The restored text equals m_focusText, so onTyped() does not mark a change; a
                // change noted earlier stays noted.
                setBoxText(index, m_focusText);
                if (auto* line = qobject_cast<QLineEdit*>(w))
                    line->selectAll();
                else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
                    multi->selectAll();
            }
            return true;
        }
        // Stops a refused character before it is inserted. txtNewVol is covered too, since its
        // index of -1 is not a list; pasted text is left to the textChanged handlers.
        if (!isList(index) && key->text().size() == 1 && refuse(key->text().at(0)))
            return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rs
