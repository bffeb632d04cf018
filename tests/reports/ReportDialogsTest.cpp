/*
 * Operates the two report dialogs as a user would, by keys, picks and clicks, and checks which
 * controls are enabled, what messages appear and what the caller can read back. A dialog is never
 * run modally: its button handlers are called directly, and the result is its tag plus design() or
 * choice(). An empty tag means the dialog has not been finished. Most tests do not show the
 * window, so they ask isHidden(), which reflects a widget's own state, and not isVisible().
 */
#include "Fakes.h"
#include "reports/ui/frmCustomRept.h"
#include "reports/ui/frmIndivStar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace rs;

namespace {

// A pick in a list, as the user makes it.
void pick(QComboBox* box, const QString& text)
{
    const int at = box->findText(text);
    // findText() gives -1 for an entry that is not listed. A failed ASSERT leaves only this
    // helper, so the calling test runs on after reporting it.
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
    // Qt sends activated() for a user's choice but not for setCurrentIndex(), so it is emitted by
    // hand to reach code that listens for real picks.
    emit box->activated(at);
}

// Builds the custom report dialog with two entries in each type list. The callbacks read the
// fixture's fields when called, so a test can change tips or helpThere after the dialog exists.
struct Designer : ::testing::Test {
    Designer()
    {
        frmCustomRept::Host host;
        host.categories = {QStringLiteral("Action"), QStringLiteral("Children's")};
        host.media = {QStringLiteral("DVD"), QStringLiteral("VHS")};
        host.toolTipsOn = [this] { return tips; };
        host.showHelp = [this](int topic) {
            topics << topic;
            return helpThere;
        };
        dialog = std::make_unique<frmCustomRept>(prompt, std::move(host));
    }
    frmCustomRept& d() { return *dialog; }
    // True only if the row's three lists and its value box are all enabled.
    bool rowEnabled(int r) const
    {
        return dialog->cboSrch(r, 0)->isEnabled() && dialog->cboSrch(r, 1)->isEnabled()
               && dialog->cboSrch(r, 2)->isEnabled() && dialog->txtSrch(r)->isEnabled();
    }
    // Not the plain opposite of rowEnabled(), which would also be satisfied by a row with just one
    // control off.
    bool rowDisabled(int r) const
    {
        return !dialog->cboSrch(r, 0)->isEnabled() && !dialog->cboSrch(r, 1)->isEnabled()
               && !dialog->cboSrch(r, 2)->isEnabled() && !dialog->txtSrch(r)->isEnabled();
    }

    test::ScriptedPrompt prompt;
    bool tips = true;
    bool helpThere = true;
    QList<int> topics;
    // Declared last so that it is destroyed first, while the prompt and the fields its callbacks
    // use still exist.
    std::unique_ptr<frmCustomRept> dialog;
};

// Row one starts with a field and a condition and lacks only its value, so Continue is off. The
// other rows are disabled with nothing picked.
TEST_F(Designer, StartsWithRowOneOnTitleContainsAndEveryFieldTicked)
{
    EXPECT_EQ(d().windowTitle(), QStringLiteral("Custom Report"));
    EXPECT_EQ(d().cboSrch(0, 0)->currentText(), QStringLiteral("Video Title"));
    EXPECT_EQ(d().cboSrch(0, 1)->currentText(), QStringLiteral("Contains"));
    EXPECT_TRUE(d().txtSrch(0)->isEnabled());
    EXPECT_TRUE(d().txtSrch(0)->text().isEmpty());
    EXPECT_FALSE(d().cmdCustRept(0)->isEnabled());
    for (int r = 1; r < 4; ++r) {
        EXPECT_TRUE(rowDisabled(r)) << r;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d().cboSrch(r, i)->currentIndex(), -1) << r << i;
        EXPECT_FALSE(d().txtSrch(r)->isHidden());
    }
    // The third list of a row is for type fields only. Until one is picked it stays hidden and the
    // value box takes its place.
    for (int r = 0; r < 4; ++r)
        EXPECT_TRUE(d().cboSrch(r, 2)->isHidden());
    // Four rows have three connectors between them; connector c joins row c to row c + 1.
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(d().pnlAndOr(c)->isEnabled());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(d().chkFields(i)->isChecked());
    EXPECT_EQ(d().cboSort()->currentText(), QStringLiteral("Video Title"));
    const QStringList fields = {"Category Type", "Location",    "Media Type", "Notes",
                                "Star(s)",       "Video Title", "Volume #"};
    QStringList listed;
    for (int i = 0; i < d().cboSrch(2, 0)->count(); ++i)
        listed << d().cboSrch(2, 0)->itemText(i);
    EXPECT_EQ(listed, fields);
    // Help texts from the tags.
    EXPECT_EQ(d().txtSrch(1)->whatsThis(),
              QStringLiteral("Enter the text or phrase (full or partial) you'd like to search for"));
    EXPECT_EQ(d().cboSort()->whatsThis(),
              QStringLiteral("Select the 'Browse Reords' sort field from the drop-down list"));
    EXPECT_EQ(d().cboSrch(3, 2)->whatsThis(), QStringLiteral("Select the 'type' you'd like to search for"));
}

// Completing a row switches on the connector below it and the next row. The test walks down this
// chain, then empties row one to see it close again.
TEST_F(Designer, EachStepEnablesTheNext)
{
    QTest::keyClicks(d().txtSrch(0), QStringLiteral("war"));
    EXPECT_TRUE(d().cmdCustRept(0)->isEnabled());
    EXPECT_TRUE(d().pnlAndOr(0)->isEnabled());
    EXPECT_TRUE(rowEnabled(1));
    // Only one row opens at a time: row 2 waits for row 1 to be completed.
    EXPECT_TRUE(rowDisabled(2));

    // A type field forces Equals and offers its list in place of the value box.
    pick(d().cboSrch(1, 0), QStringLiteral("Media Type"));
    EXPECT_EQ(d().cboSrch(1, 1)->currentText(), QStringLiteral("Equals"));
    EXPECT_FALSE(d().cboSrch(1, 1)->isEnabled());
    EXPECT_FALSE(d().cboSrch(1, 2)->isHidden());
    EXPECT_TRUE(d().txtSrch(1)->isHidden());
    // The two entries are the host's media, so the list is filled to suit the field just picked.
    ASSERT_EQ(d().cboSrch(1, 2)->count(), 2);
    EXPECT_EQ(d().cboSrch(1, 2)->itemText(0), QStringLiteral("DVD"));
    // Picking the field does not complete a type row, even though the condition is filled in by
    // itself. It still needs a value from the list.
    EXPECT_FALSE(d().pnlAndOr(1)->isEnabled());
    pick(d().cboSrch(1, 2), QStringLiteral("VHS"));
    EXPECT_TRUE(d().pnlAndOr(1)->isEnabled());
    EXPECT_TRUE(rowEnabled(2));

    // Row 3 typed, row 4 follows; OR between rows 1 and 2.
    pick(d().cboSrch(2, 0), QStringLiteral("Star(s)"));
    pick(d().cboSrch(2, 1), QStringLiteral("Starts with"));
    QTest::keyClicks(d().txtSrch(2), QStringLiteral("Tom"));
    EXPECT_TRUE(d().pnlAndOr(2)->isEnabled());
    EXPECT_TRUE(rowEnabled(3));
    // Option 1 of a connector is OR. The second connector is left alone and comes out as AND in
    // the text below.
    d().optAndOr(0, 1)->setChecked(true);
    // Passing the design through the real builder checks the dialog's rows and connectors
    // together, in the form the report uses.
    const CustomCriteria c = buildCustomCriteria(d().design());
    EXPECT_EQ(c.text,
              QStringLiteral("([Video Title] LIKE '*war*') OR ([Media Type]  = 'VHS') AND ([Star(s)] LIKE 'Tom*')"));

    // A text field again: the condition can be chosen once more.
    pick(d().cboSrch(1, 0), QStringLiteral("Location"));
    EXPECT_TRUE(d().cboSrch(1, 1)->isEnabled());
    EXPECT_TRUE(d().cboSrch(1, 2)->isHidden());
    EXPECT_FALSE(d().txtSrch(1)->isHidden());
    EXPECT_TRUE(d().txtSrch(1)->isEnabled());

    // Row 1 emptied: Continue goes off, and a pick in row 2 is undone with a beep.
    d().txtSrch(0)->selectAll();
    // Sent as a key press because the dialog has to see an edit by the user; clearing the box from
    // code would not emit textEdited().
    QTest::keyClick(d().txtSrch(0), Qt::Key_Backspace);
    EXPECT_FALSE(d().cmdCustRept(0)->isEnabled());
    EXPECT_FALSE(d().pnlAndOr(0)->isEnabled());
    pick(d().cboSrch(1, 0), QStringLiteral("Notes"));
    // Row 2 depends on row one, so the pick is taken back to no selection and not kept for later.
    EXPECT_EQ(d().cboSrch(1, 0)->currentIndex(), -1);
    EXPECT_EQ(prompt.beeps, 1);
}

// Wildcards and quotes would change the meaning of the search pattern or end its literal, so each
// is refused with its own message and a beep.
TEST_F(Designer, ValueBoxesRefuseSevenCharacters)
{
    const struct {
        char key;
        const char* text;
    } cases[] = {
        {'\'', "The single quote (or apostrophe) character cannot be used in the selection text."},
        {'"', "The double-quote character cannot be used in the selection text."},
        {'*', "The ' * ' character cannot be used in the selection text."},
        {'?', "The ' ? ' character cannot be used in the selection text."},
        {'#', "The ' # ' character cannot be used in the selection text."},
        {'[', "The ' [ ' character cannot be used in the selection text."},
        {'!', "The ' ! ' character cannot be used in the selection text."},
    };
    QLineEdit* box = d().txtSrch(0);
    for (const auto& c : cases) {
        prompt.messages.clear();
        QTest::keyClicks(box, QString(QLatin1Char(c.key)));
        ASSERT_EQ(prompt.messages.size(), 1) << c.key;
        EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Please note..."));
        EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(c.text));
        // The refused character must not stay in the box, which also gives the next case a clean
        // start.
        EXPECT_TRUE(box->text().isEmpty());
    }
    // Beeps are not reset in the loop, so the total shows one for each of the seven characters.
    EXPECT_EQ(prompt.beeps, 7);
    prompt.messages.clear();
    // The closing bracket is accepted here, while the star dialog's text box refuses it.
    QTest::keyClicks(box, QStringLiteral("]"));
    EXPECT_EQ(box->text(), QStringLiteral("]"));
    EXPECT_TRUE(prompt.messages.isEmpty());
    // Pasted text passes the same test.
    box->setText(QStringLiteral("x#y"));
    // setText() does not emit textEdited(), so the signal is sent by hand to act like a paste.
    emit box->textEdited(box->text());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("The ' # ' character cannot be used in the selection text."));
    // A refused edit goes back to the last accepted text, the "]" typed before, and not to an
    // empty box.
    EXPECT_EQ(box->text(), QStringLiteral("]"));
}

TEST_F(Designer, ContinueNeedsRowOneAndAField)
{
    // The Continue button is still disabled at this point. Calling the handler directly shows that
    // it checks row one by itself and does not rely on the button's state.
    d().cmdCustRept_Click(0);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Unable to proceed..."));
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral(
                  "At the very least you must complete all necessary fields in the selection criteria line #1."));
    EXPECT_TRUE(d().tag().isEmpty());

    QTest::keyClicks(d().txtSrch(0), QStringLiteral("alien"));
    // Row one is now complete, so the second refusal can only be about the unmarked fields.
    for (int i = 0; i < 6; ++i)
        d().chkFields(i)->setChecked(false);
    d().cmdCustRept_Click(0);
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[1].icon, MsgIcon::Warning);
    EXPECT_EQ(prompt.messages[1].title, QStringLiteral("Selections are not complete..."));
    EXPECT_EQ(prompt.messages[1].text,
              QStringLiteral("You haven't marked ANY of the fields for inclusion in this report!"));
    EXPECT_TRUE(d().tag().isEmpty());

    // Ticked in the order 5, 0 while the codes read "05": they follow the field index and not the
    // order of ticking.
    d().chkFields(5)->setChecked(true);
    d().chkFields(0)->setChecked(true);
    pick(d().cboSort(), QStringLiteral("Location"));
    d().cmdCustRept_Click(0);
    EXPECT_EQ(d().tag(), QStringLiteral("GO"));
    const CustomDesign design = d().design();
    EXPECT_EQ(customFieldCodes(design.fields), QStringLiteral("05"));
    EXPECT_EQ(design.sortField, QStringLiteral("Location"));
    // Index 2 is Cancel, and it replaces the "GO" left by the earlier accept.
    d().cmdCustRept_Click(2);
    EXPECT_EQ(d().tag(), QStringLiteral("CANCEL"));
}

TEST_F(Designer, ToolTipsHelpAndF1)
{
    d().show();
    EXPECT_EQ(d().cmdCustRept(0)->toolTip(), QStringLiteral(" Accept selections and compose the report "));
    EXPECT_EQ(d().cmdCustRept(2)->toolTip(), QStringLiteral(" Cancel the custom report and close this window "));
    d().hide();
    // The setting is read when the window is shown, so the change is followed by another show()
    // before the tips are checked.
    tips = false;
    d().show();
    EXPECT_EQ(d().cmdCustRept(1)->toolTip(), QString());
    d().cmdCustRept_Click(1);
    QTest::keyClick(d().txtSrch(0), Qt::Key_F1);
    // The Help button and F1 pressed in a field ask for the same topic, which gives two equal
    // entries.
    EXPECT_EQ(topics, (QList<int>{35, 35}));
    // When the host reports that help could not be shown, the dialog tells the user itself.
    helpThere = false;
    d().cmdCustRept_Click(1);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Unable to display help... the Help file was not found."));
    d().hide();
}

// The dialog is declared after the prompt and the topic list because its constructor and help
// callback use them. The callback reports success, so no help message is expected here.
struct StarDialog : ::testing::Test {
    StarDialog()
        : dialog(prompt, [this](int topic) {
              topics << topic;
              return true;
          })
    {
    }
    test::ScriptedPrompt prompt;
    QList<int> topics;
    frmIndivStar dialog;
};

// Covers both starting states: with stars on the current record option 0 uses them, and without
// any only the typed search is left.
TEST_F(StarDialog, CurrentStarsOrBlank)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("List of Titles for Individual Star(s)"));
    // The text before setCurrentStars() has been called; a record whose stars are blank shows
    // "(blank)" instead.
    EXPECT_EQ(dialog.lblSelected()->text(), QStringLiteral("(none)"));
    EXPECT_EQ(dialog.cboSrch()->currentText(), QStringLiteral("Contains"));
    EXPECT_EQ(dialog.cboSrch()->whatsThis(),
              QStringLiteral("Select the search criteria to be used from the drop-down list"));
    EXPECT_EQ(dialog.txtSrch()->whatsThis(),
              QStringLiteral("Enter the text or phrase (full or partial) you'd like to search for"));
    dialog.setCurrentStars(QStringLiteral("Doz Videv, Vav Dize"));
    EXPECT_EQ(dialog.lblSelected()->text(), QStringLiteral("Doz Videv, Vav Dize"));
    EXPECT_TRUE(dialog.optStar(0)->isChecked());
    EXPECT_TRUE(dialog.optStar(0)->isEnabled());
    EXPECT_FALSE(dialog.cboSrch()->isEnabled());
    EXPECT_FALSE(dialog.txtSrch()->isEnabled());
    dialog.cmdIndivStar_Click(0);
    // On accept the tag holds the number of the chosen option, where the designer uses "GO".
    EXPECT_EQ(dialog.tag(), QStringLiteral("0"));
    EXPECT_EQ(dialog.choice().text, QStringLiteral("Doz Videv, Vav Dize"));

    frmIndivStar blank(prompt, {});
    // Blanks alone count as no stars, so option 0 is disabled and option 1 is chosen with its
    // controls enabled.
    blank.setCurrentStars(QStringLiteral("   "));
    EXPECT_EQ(blank.lblSelected()->text(), QStringLiteral("(blank)"));
    EXPECT_FALSE(blank.optStar(0)->isEnabled());
    EXPECT_TRUE(blank.optStar(1)->isChecked());
    EXPECT_TRUE(blank.cboSrch()->isEnabled());
    EXPECT_TRUE(blank.txtSrch()->isEnabled());
}

TEST_F(StarDialog, TypedNameNeedsText)
{
    dialog.setCurrentStars(QStringLiteral("Tom Hanks"));
    // Choosing option 1 enables the condition list and the text box, but leaves the text empty for
    // the check that follows.
    dialog.optStar(1)->click();
    EXPECT_TRUE(dialog.cboSrch()->isEnabled());
    EXPECT_TRUE(dialog.txtSrch()->isEnabled());
    dialog.cmdIndivStar_Click(0);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Incomplete data..."));
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("The 'search' text field must be completed!"));
    // The tag stays empty after a refusal, so the caller cannot take it for an accepted choice.
    EXPECT_TRUE(dialog.tag().isEmpty());
    QTest::keyClicks(dialog.txtSrch(), QStringLiteral("doz videv"));
    pick(dialog.cboSrch(), QStringLiteral("Equals"));
    dialog.cmdIndivStar_Click(0);
    EXPECT_EQ(dialog.tag(), QStringLiteral("1"));
    const StarChoice c = dialog.choice();
    EXPECT_EQ(c.option, 1);
    EXPECT_EQ(c.condition, QStringLiteral("Equals"));
    // Typed in lower case, searched in upper case. "Equals" gives a plain comparison without the
    // asterisks that "Contains" puts around the text.
    EXPECT_EQ(starReportStatement(c),
              QStringLiteral("Select * From Recordings Where [Star(s)] = 'DOZ VIDEV' ORDER BY [Video Title];"));
    dialog.optStar(0)->click();
    EXPECT_FALSE(dialog.cboSrch()->isEnabled());
    // Cancel is index 1 in this dialog but index 2 in the designer, which has a Help button
    // between.
    dialog.cmdIndivStar_Click(1);
    EXPECT_EQ(dialog.tag(), QStringLiteral("CANCEL"));
}

TEST_F(StarDialog, TextBoxRefusesTheSearchCharacters)
{
    // Without current stars the dialog selects option 1, which enables the text box so that it can
    // take the keys below.
    dialog.setCurrentStars(QString());
    const struct {
        char key;
        const char* text;
    } cases[] = {
        {'\'', "The single quote (or apostrophe) character cannot be used in the search text."},
        {'"', "The double-quote character cannot be used in the search text."},
        {'*', "The ' * ' character cannot be used in the search text."},
        {'?', "The ' ? ' character cannot be used in the search text."},
        {'#', "The ' # ' character cannot be used in the search text."},
        {'[', "The ' [ ' character cannot be used in the search text."},
        {']', "The ' ] ' character cannot be used in the search text."},
        {'!', "The ' ! ' character cannot be used in the search text."},
    };
    for (const auto& c : cases) {
        prompt.messages.clear();
        QTest::keyClicks(dialog.txtSrch(), QString(QLatin1Char(c.key)));
        ASSERT_EQ(prompt.messages.size(), 1) << c.key;
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Please note..."));
        EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(c.text));
        EXPECT_TRUE(dialog.txtSrch()->text().isEmpty());
    }
    // One beep for each of the eight characters, one more than in the designer because "]" is
    // refused here too.
    EXPECT_EQ(prompt.beeps, 8);
    QTest::keyClick(dialog.txtSrch(), Qt::Key_F1);
    EXPECT_EQ(topics, QList<int>{35});
}

TEST_F(StarDialog, TypedControlsRefuseTheFocusWithoutOptionOne)
{
    dialog.setCurrentStars(QStringLiteral("Tom Hanks"));
    dialog.show();
    dialog.activateWindow();
    // Focus events arrive only in an active window, so the test waits for it before moving the
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Enabled behind the option's back, as a stale state could leave it.
    dialog.cboSrch()->setEnabled(true);
    dialog.cboSrch()->setFocus();
    // Lets pending events run before the outcome is checked.
    QApplication::processEvents();
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_FALSE(dialog.cboSrch()->isEnabled());
    // The list is disabled again and the focus lands on the option that is in force, so the user
    // cannot type into a control that would be ignored.
    EXPECT_EQ(QApplication::focusWidget(), dialog.optStar(0));
    dialog.hide();
}

} // namespace
