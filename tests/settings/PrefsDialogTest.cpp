/*
 * Drives the preferences dialog against a temporary program folder, fake printers, a recorded
 * message prompt and scripted modal dialogs, and checks what reaches the controls, the running
 * preferences and the settings file. The fixture loads the settings once; a test then adjusts
 * state.prefs or the fakes, opens the dialog, works its controls and reads the results back.
 * Scripts and prompt answers have to be queued before the click that uses them, because click()
 * runs the handler to its end before it returns. The dialog works on the fixture's own state, so
 * its changes can be read straight from state.prefs.
 */
#include "Fakes.h"
#include "TempFolder.h"
#include "common/ProcessState.h"
#include "settings/IniFile.h"
#include "settings/LoadPrefs.h"
#include "settings/ui/frmPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWhatsThis>
#include <gtest/gtest.h>
#include <memory>

using namespace rs;
using namespace rs::test;

namespace {

// Members are destroyed in reverse order, so dialog, declared last, goes before the host,
// services, fakes and state it was built from. Keep it last when adding members.
class PrefsDialogTest : public ::testing::Test {
protected:
    // The settings file, the program folder and the fake printers have to be in place before
    // LoadPrefs fills state.prefs. A test that changes the fakes afterwards must also set any
    // loaded value that should match them.
    PrefsDialogTest()
    {
        QFile shipped(sourceDir() + QStringLiteral("/resources/Reelshlf.ini"));
        shipped.open(QIODevice::ReadOnly);
        QByteArray ini = shipped.readAll();
        // These edits name a printer the fake knows and paper code 9, which is also in paperCodes
        // below, so the dialog opens with a printer and a selectable paper size. A replace changes
        // nothing if the shipped text lacks the exact search string.
        ini.replace("dprtr=,,", "dprtr=Laser,lpd,/dev/lp0");
        ini.replace("dpgsz=1", "dpgsz=9");
        program.write(QStringLiteral("Reelshlf.ini"), ini);
        state.setProgramFolder(program.path());
        fakes.printers.list = {QStringLiteral("Laser"), QStringLiteral("Inkjet")};
        fakes.printers.defaultName = QStringLiteral("Laser");
        fakes.printers.ids[QStringLiteral("Laser")] = {QStringLiteral("Laser"), QStringLiteral("lpd"),
                                                       QStringLiteral("/dev/lp0")};
        fakes.printers.paperCodes = {1, 5, 9, 256};
        services = fakes.services();
        LoadPrefs(state, services);
        // The callbacks play the main window. They capture this, so a test can change helpPresent
        // or read mainTips and helpTopics while the dialog is open.
        host.toolTipsOn = [this] { return mainTips; };
        host.setToolTips = [this](bool on) { mainTips = on; };
        host.showHelp = [this](int topic) {
            helpTopics << topic;
            return helpPresent;
        };
    }

    frmPrefs& open(int tab = 0)
    {
        // The new dialog is built before the assignment destroys the previous one. A reference
        // kept from an earlier open() call dangles after this line.
        dialog = std::make_unique<frmPrefs>(state, services, host, tab);
        return *dialog;
    }
    QByteArray iniBytes() const { return program.read(QStringLiteral("Reelshlf.ini")); }

    TempFolder program;
    ProcessState state;
    FakeServices fakes;
    Services services;
    frmPrefs::Host host;
    bool mainTips = true;
    bool helpPresent = true;
    QList<int> helpTopics;
    std::unique_ptr<frmPrefs> dialog;
};

} // namespace

TEST_F(PrefsDialogTest, OpensWithTheRunningValues)
{
    // Both values are set after loading and before open(), so finding them in the controls shows
    // that the dialog reads the running preferences and not the file.
    state.prefs.zoom = 2;
    state.prefs.firstPageTopMargin = 2;
    frmPrefs& d = open(2);
    EXPECT_EQ(d.windowTitle(), "Program Preferences (defaults)");
    EXPECT_EQ(d.vsTab->currentIndex(), 2);
    // Qt takes a single ampersand in a tab label as a shortcut marker, so the doubled one is what
    // displays as one ampersand.
    EXPECT_EQ(d.vsTab->tabText(1), "Files && Printer Defaults");
    EXPECT_TRUE(d.chkTips->isChecked());
    EXPECT_FALSE(d.chkAutoLoad->isChecked());
    EXPECT_TRUE(d.optZoom[2]->isChecked());
    EXPECT_EQ(d.cboSort->count(), 6);
    EXPECT_EQ(d.cboSort->currentText(), "Video Title");
    EXPECT_EQ(d.cboSrch[0]->count(), 7);
    EXPECT_EQ(d.cboSrch[1]->currentText(), "Contains");
    // The label joins the first and third parts of the stored triple: "Laser,lpd,/dev/lp0" gives
    // "Laser on /dev/lp0".
    EXPECT_EQ(d.lblPrtrName->text(), "Laser on /dev/lp0");
    EXPECT_EQ(d.lblFontName->text(), "Times New Roman - 12 pt. - Normal");
    // One entry for each of the four codes the fake printer reports, with code 9 selected from the
    // settings file.
    EXPECT_EQ(d.cboPgSize->count(), 4);
    EXPECT_EQ(d.cboPgSize->currentText(), "A4 210 x 297 mm");
    EXPECT_EQ(d.txtTopMargin->text(), "2\"");
    EXPECT_TRUE(d.optStyle[2]->isChecked());
    EXPECT_EQ(d.lblCurrPath->text(), program.path());
    EXPECT_EQ(d.workingFolder(), program.path());
}

TEST_F(PrefsDialogTest, WithoutAPrinterShowsTheNoPrinterTexts)
{
    // LoadPrefs has already run with a printer present, so the stored printer must be blanked by
    // hand as well. The two commas keep the triple's three empty parts, and choice() has to hand
    // them back unchanged.
    fakes.printers.list.clear();
    fakes.printers.defaultName.clear();
    state.prefs.printer = QStringLiteral(",,");
    frmPrefs& d = open();
    EXPECT_EQ(d.lblPrtrName->text(), "(Windows reports no printer is attached to this system)");
    EXPECT_EQ(d.lblFontName->text(), "(no printer fonts available)");
    EXPECT_FALSE(d.cmdPrtrDefs[0]->isEnabled());
    EXPECT_FALSE(d.cmdPrtrDefs[1]->isEnabled());
    EXPECT_FALSE(d.cboPgSize->isEnabled());
    EXPECT_EQ(d.cboPgSize->count(), 0);
    EXPECT_EQ(d.txtTopMargin->text(), "1\"");
    EXPECT_EQ(d.choice().printer, ",,");
}

TEST_F(PrefsDialogTest, MissingFolderWarnsAndFallsBack)
{
    // Nothing creates the folder "gone", so the dialog meets a missing path on opening. It has to
    // warn once and still end up with a usable working folder.
    state.prefs.defaultDir = program.file(QStringLiteral("gone"));
    state.prefs.defaultDrive = program.path().left(2);
    frmPrefs& d = open();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Default File Path error");
    EXPECT_EQ(
        fakes.prompt.messages[0].text,
        "Your default Directory could not be accessed.  Resetting to the current application drive and path. [76]");
    EXPECT_EQ(fakes.prompt.beeps, 1);
    EXPECT_EQ(d.workingFolder(), program.path());
}

TEST_F(PrefsDialogTest, TypeFieldsForceEquals)
{
    state.prefs.criterion = QStringLiteral("Starts with");
    frmPrefs& d = open();
    // setCurrentText does not emit QComboBox::activated, the signal for a user's pick, so the test
    // calls the handler itself. The second half shows that forcing "Equals" is temporary: leaving
    // the type field brings back "Starts with", the criterion the dialog opened with.
    d.cboSrch[0]->setCurrentText(QStringLiteral("Media Type"));
    d.cboSrch_Click(0);
    EXPECT_EQ(d.cboSrch[1]->currentText(), "Equals");
    EXPECT_FALSE(d.cboSrch[1]->isEnabled());
    d.cboSrch[0]->setCurrentText(QStringLiteral("Notes"));
    d.cboSrch_Click(0);
    EXPECT_EQ(d.cboSrch[1]->currentText(), "Starts with");
    EXPECT_TRUE(d.cboSrch[1]->isEnabled());
}

// Save through the dialog: the file changes exactly in the keys the dialog writes.
TEST_F(PrefsDialogTest, SaveWritesTheFileAndTakesEffect)
{
    frmPrefs& d = open();
    d.chkTips->setChecked(false);
    d.chkAutoLoad->setChecked(true);
    // The button index is not the zoom value. Taken together, these tests show index 0 for zoom 3,
    // 1 for 4, 2 for 2 and 3 for 1, so this choice must be saved as dzoom=4.
    d.optZoom[1]->setChecked(true);
    d.cboSort->setCurrentText(QStringLiteral("Location"));
    d.cboSrch[0]->setCurrentText(QStringLiteral("Notes"));
    d.cboSrch[1]->setCurrentText(QStringLiteral("Equals"));
    d.txtTopMargin->setText(QStringLiteral("1.5"));
    d.optStyle_Click(1);
    d.txtName->setText(QStringLiteral("Pat"));
    d.chkFooter->setChecked(true);
    // The snapshot is taken before the click and then patched line by line, so the final
    // comparison also catches a key that moved, was duplicated or was changed by mistake. The font
    // keys are not patched: saving an untouched font must reproduce their text exactly.
    QByteArray expected = iniBytes();
    d.cmdSave->click();

    const QByteArray program_ = program.path().toUtf8();
    // Replaces one whole line of the expected text. Searching for the line break before the key
    // stops it from matching the tail of a longer key, and adding 2 steps over that break to the
    // key's first letter. The key must therefore exist and must not be on the file's first line.
    auto put = [&expected](const QByteArray& key, const QByteArray& value) {
        const qsizetype at = expected.indexOf(QByteArray("\r\n" + key + "=")) + 2;
        const qsizetype end = expected.indexOf("\r\n", at);
        expected.replace(at, end - at, QByteArray(key + "=" + value));
    };
    put("dtips", "False");
    put("autol", "True");
    put("dzoom", "4");
    put("dsort", "Location");
    put("dsrch", "Notes");
    put("dcrit", "Equals");
    put("ddrv", program_.left(2));
    put("ddir", program_);
    put("dprtr", "Laser,lpd,/dev/lp0");
    put("dpgsz", "9");
    put("dmrg1", "1.5");
    put("dstyl", "1");
    put("dnam1", "Pat");
    put("dftr", "True");
    expected.replace(QByteArray("dver=1.4"), QByteArray("dver=" + QByteArray::number(RS_VERSION_MAJOR) + "."
                                                        + QByteArray::number(RS_VERSION_MINOR)));
    EXPECT_EQ(iniBytes(), expected);

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Please note...");
    EXPECT_EQ(fakes.prompt.messages[0].text,
              "Some of your changed settings will not take effect until the next time you start the program.");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(mainTips);
    // The file keeps the typed 1.5 while the running margin is a whole number, so the same entry
    // gives dmrg1=1.5 and an effective margin of 2.
    EXPECT_EQ(state.prefs.firstPageTopMargin, 2);
    EXPECT_EQ(state.prefs.reportStyle, 1);
    EXPECT_EQ(state.prefs.zoom, 4);
    EXPECT_EQ(state.prefs.sortField, "Location");
    EXPECT_TRUE(state.autoload);
}

// Reset switches tool tips, zoom, sort and search at once; Cancel then writes nothing.
TEST_F(PrefsDialogTest, ResetThenCancel)
{
    // Each value starts away from its reset value, so the checks after the click cannot pass
    // merely because nothing happened.
    mainTips = false;
    state.prefs.showToolTips = false;
    state.prefs.zoom = 1;
    state.prefs.sortField = QStringLiteral("Location");
    state.prefs.searchField = QStringLiteral("Notes");
    state.prefs.criterion = QStringLiteral("Equals");
    const QByteArray before = iniBytes();
    frmPrefs& d = open(1);
    fakes.prompt.answer(MsgAnswer::Yes);
    d.cmdReset->click();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "PLEASE CONFIRM ACTION...");
    EXPECT_EQ(fakes.prompt.messages[0].text,
              "Do you really want to reset ALL defaults to the original program settings?");
    EXPECT_EQ(fakes.prompt.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(d.vsTab->currentIndex(), 0);
    EXPECT_TRUE(d.chkTips->isChecked());
    // Reset does not simply reread the settings file: autoload is off when the dialog opens with
    // the fixture's file, yet reset ticks it. Paper size likewise goes from the file's 9 to 1.
    EXPECT_TRUE(d.chkAutoLoad->isChecked());
    EXPECT_TRUE(d.optZoom[0]->isChecked());
    EXPECT_EQ(d.cboSort->currentText(), "Video Title");
    EXPECT_EQ(d.cboSrch[0]->currentText(), "Video Title");
    EXPECT_EQ(d.cboSrch[1]->currentText(), "Contains");
    EXPECT_TRUE(d.optStyle[0]->isChecked());
    EXPECT_EQ(d.txtName->text(), "YOUR NAME GOES HERE");
    EXPECT_TRUE(d.chkFooter->isChecked());
    EXPECT_EQ(d.enginePaperSize(), 1);
    EXPECT_EQ(d.cboPgSize->currentText(), "Letter 8 1/2 x 11 in");
    d.cmdCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Cancel does not roll back what the reset has already put into effect. Only the file stays as
    // it was, so the reset values last for the running program.
    EXPECT_TRUE(mainTips);
    EXPECT_TRUE(state.prefs.showToolTips);
    EXPECT_EQ(state.prefs.zoom, 3);
    EXPECT_EQ(state.prefs.sortField, "Video Title");
    EXPECT_EQ(state.prefs.searchField, "Video Title");
    EXPECT_EQ(state.prefs.criterion, "Contains");
    EXPECT_EQ(iniBytes(), before);
}

TEST_F(PrefsDialogTest, ResetAnsweredNoChangesNothing)
{
    state.prefs.zoom = 1;
    frmPrefs& d = open(2);
    fakes.prompt.answer(MsgAnswer::No);
    d.cmdReset->click();
    EXPECT_EQ(state.prefs.zoom, 1);
    EXPECT_TRUE(d.optZoom[3]->isChecked());
    // The dialog was opened on tab 2, so it returns to the first tab even when the answer is No.
    EXPECT_EQ(d.vsTab->currentIndex(), 0);
}

// The font dialog changes the running font at once; Cancel puts it back even when only the size
// or the weight changed, and the chosen size stays in points.
TEST_F(PrefsDialogTest, CancelRestoresASizeOrWeightChange)
{
    // A family this machine has, so the font dialog keeps the name and only size or weight change.
    QString family;
    // Fixed pitch families are passed over, and a "Bold" style is required because one of the
    // cases below selects it by name.
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::styles(f).contains(QStringLiteral("Bold")) && !QFontDatabase::isFixedPitch(f)) {
            family = f;
            break;
        }
    ASSERT_FALSE(family.isEmpty());
    QString regular;
    // The upright style's name differs between families, for example "Regular" or "Book", so it is
    // looked up by weight and slant. Without a break, the last matching style is the one kept.
    for (const QString& style : QFontDatabase::styles(family))
        if (QFontDatabase::weight(family, style) < 500 && !QFontDatabase::italic(family, style))
            regular = style;
    ASSERT_FALSE(regular.isEmpty());
    struct Case {
        double points;
        QFont::Weight weight;
    } cases[] = {{14, QFont::Normal}, {12, QFont::Bold}, {11, QFont::Normal}};
    // Against the opening font of 12 points Normal, the first and last cases change only the size
    // and the middle one only the weight. Restoring must work for either difference alone, since
    // the name never changes.
    for (const Case& k : cases) {
        // This has to come before open(), because the font running at that moment is the one
        // Cancel must restore. It also clears away the previous pass.
        setRunningFont(state.prefs, ReportFont{family, 12, QStringLiteral("Normal")});
        frmPrefs& d = open(1);
        // The script runs inside the click below, while k, family and regular are still alive, so
        // capturing them by reference works. The cast relies on the font button showing a
        // QFontDialog.
        fakes.dialogs.script([&k, &family, &regular](QDialog& dlg) {
            auto& fonts = static_cast<QFontDialog&>(dlg);
            QFont f(family);
            f.setPointSizeF(k.points);
            f.setWeight(k.weight);
            f.setStyleName(k.weight == QFont::Bold ? QStringLiteral("Bold") : regular);
            fonts.setCurrentFont(f);
            fonts.accept();
            return static_cast<int>(QDialog::Accepted);
        });
        // Messages add up across passes, so without this the count of one would fail from the
        // second pass on.
        fakes.prompt.messages.clear();
        d.cmdPrtrDefs[1]->click();
        ASSERT_EQ(fakes.prompt.messages.size(), 1);
        EXPECT_EQ(fakes.prompt.messages[0].title, "SELECT A PRINTER FONT");
        EXPECT_EQ(fakes.prompt.messages[0].text,
                  "For the best looking results you should use a scaleable, proportionally spaced TrueType font.  "
                  "(The program's 'default' font is 12 point Times New Roman.)");
        // Only the size or the weight changed, and the size stayed in points.
        EXPECT_EQ(state.prefs.fontName, family);
        EXPECT_EQ(state.prefs.fontSize, k.points);
        EXPECT_EQ(state.prefs.fontWeight, k.weight == QFont::Bold ? "Bold" : "Normal");
        EXPECT_EQ(d.lblFontName->text(), fontLabel(runningFont(state.prefs), FontLabel::Preferences));
        d.cmdCancel->click();
        EXPECT_EQ(state.prefs.fontName, family);
        EXPECT_EQ(state.prefs.fontSize, 12.0) << k.points;
        EXPECT_EQ(state.prefs.fontWeight, "Normal") << k.points;
    }
}

TEST_F(PrefsDialogTest, NoPrinterRefusesTheFontDialog)
{
    frmPrefs& d = open(1);
    // The tag marks the label as having no printer while the font button stays enabled. With the
    // printers really removed the button would be disabled, and click() on a disabled button does
    // nothing, so the refusal would not be reached.
    d.lblPrtrName->setProperty("tag", QStringLiteral("NOPRINTER"));
    d.cmdPrtrDefs[1]->click();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Unable to proceed...");
    EXPECT_EQ(fakes.prompt.messages[0].text, "You must select a valid Windows printer first.");
    EXPECT_EQ(d.lblFontName->text(), "(none)");
    EXPECT_FALSE(d.cmdPrtrDefs[1]->isEnabled());
    EXPECT_TRUE(fakes.dialogs.shown.isEmpty());
}

TEST_F(PrefsDialogTest, SelectPrinterRefillsThePaperBox)
{
    frmPrefs& d = open(1);
    // The codes change after opening, so the drop from four entries to two proves that choosing a
    // printer asks for them again. Code 9 is in both lists, which lets A4 remain selected.
    fakes.printers.paperCodes = {1, 9};
    fakes.dialogs.script([](QDialog& dlg) {
        dlg.findChild<QComboBox*>(QStringLiteral("cboPrinters"))->setCurrentText(QStringLiteral("Inkjet"));
        return static_cast<int>(QDialog::Accepted);
    });
    d.cmdPrtrDefs[0]->click();
    EXPECT_EQ(fakes.dialogs.shown, QStringList{"PrinterSetup"});
    EXPECT_EQ(d.lblPrtrName->text(), "Inkjet on LPT1:");
    // The fixture registers an id only for Laser, so the driver and port here are the ones the
    // fake supplies for a printer without an entry.
    EXPECT_EQ(d.workingPrinter(), "Inkjet,winspool,LPT1:");
    EXPECT_EQ(d.cboPgSize->count(), 2);
    EXPECT_EQ(d.cboPgSize->currentText(), "A4 210 x 297 mm");
}

TEST_F(PrefsDialogTest, MarginBoxRefusesLettersAndASecondPoint)
{
    frmPrefs& d = open(1);
    d.show();
    d.txtTopMargin->setFocus();
    d.txtTopMargin->clear();
    // Traced by key: "1", "." and "5" are taken, the second point and the "a" are refused with a
    // beep each, and "2" is taken. That leaves 1.52 and two beeps.
    QTest::keyClicks(d.txtTopMargin, QStringLiteral("1.5.a2"));
    EXPECT_EQ(d.txtTopMargin->text(), "1.52");
    EXPECT_EQ(fakes.prompt.beeps, 2);
}

TEST_F(PrefsDialogTest, F1OpensTopic40OrSaysThereIsNoHelp)
{
    frmPrefs& d = open();
    d.show();
    QTest::keyClick(&d, Qt::Key_F1);
    EXPECT_EQ(helpTopics, QList<int>{40});
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
    // showHelp returns this flag, and a false result is what makes the dialog show its own
    // message. The topic list is checked before the second key press because that press is
    // recorded too.
    helpPresent = false;
    QTest::keyClick(&d, Qt::Key_F1);
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Program Preferences (defaults)");
    EXPECT_EQ(fakes.prompt.messages[0].text,
              "Unable to display Help Contents. There is no Help associated with this project.");
}

// Every control a user can reach carries What's This text; tagged ones show the tag.
TEST_F(PrefsDialogTest, EveryControlHasWhatsThis)
{
    frmPrefs& d = open();
    for (QWidget* w : d.findChildren<QWidget*>()) {
        // Skips widgets that cannot take focus, unnamed ones, and the helpers Qt creates inside
        // its own controls, whose names begin with "qt_".
        if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty()
            || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // The tab widget, its bar and the widgets inside the bar are exempt from the rule.
        if (w == d.vsTab || qobject_cast<QTabBar*>(w) || qobject_cast<QTabBar*>(w->parentWidget()))
            continue;
        EXPECT_FALSE(w->whatsThis().isEmpty()) << w->objectName().toStdString();
        const QString tag = w->property("tag").toString();
        if (!tag.isEmpty()) {
            EXPECT_EQ(w->whatsThis(), tag);
        }
    }
    EXPECT_EQ(d.cmdSave->whatsThis(), "Save your current entries as the program defaults");
}

TEST_F(PrefsDialogTest, ButtonTipsFollowTheToolTipsBox)
{
    frmPrefs& d = open();
    d.show();
    EXPECT_EQ(d.cmdSave->toolTip(), " Save your current entries as the program defaults ");
    EXPECT_EQ(d.cmdPrtrDefs[0]->toolTip(), " Select a default printer for your reports");
    d.chkTips->click();
    EXPECT_TRUE(d.cmdSave->toolTip().isEmpty());
    // Clicking the box affects only the dialog's own tips at once. The main window is told on
    // saving or resetting, so its setting is still on here.
    EXPECT_TRUE(mainTips);
}
