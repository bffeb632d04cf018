// The title editor's rules and texts, without a window.
#include "catalogue/CatalogueMessages.h"
#include "catalogue/EditorRules.h"
#include "commands/EditCommands.h"

#include <gtest/gtest.h>

using namespace rs;

namespace {

TEST(EditorRules, EachRefusedCharacterHasItsOwnMessage)
{
    // Each text is spelled out because the wording varies: the brackets "should not" be used, the
    // others "cannot".
    const struct {
        char c;
        const char* text;
    } cases[] = {
        {'"', "The double-quote character cannot be used in the text field."},
        {'*', "The ' * ' character cannot be used in the text field."},
        {'?', "The ' ? ' character cannot be used in the text field."},
        {'#', "The ' # ' character cannot be used in the text field."},
        {'[', "The ' [ ' character should not be used in the text field."},
        {']', "The ' ] ' character should not be used in the text field."},
        {'!', "The ' ! ' character cannot be used in the text field."},
    };
    for (const auto& c : cases) {
        // The message lookup and the plain test are separate functions and must agree on the same
        // set of characters, so both are asked about each one.
        const auto m = msg::refusedCharacter(QLatin1Char(c.c));
        ASSERT_TRUE(m.has_value()) << c.c;
        EXPECT_EQ(m->icon, MsgIcon::Information);
        EXPECT_EQ(m->title, QStringLiteral("Please note..."));
        EXPECT_EQ(m->text, QString::fromUtf8(c.text));
        EXPECT_TRUE(isRefusedCharacter(QLatin1Char(c.c)));
    }
    // These stay allowed. The apostrophe occurs in ordinary titles and names such as O'Brien, and
    // % and _ are accepted although SQL's LIKE treats them as wildcards.
    for (char c : {'\'', '%', '&', '-', 'a', ' ', '(', '_'}) {
        EXPECT_FALSE(msg::refusedCharacter(QLatin1Char(c)).has_value()) << c;
        EXPECT_FALSE(isRefusedCharacter(QLatin1Char(c)));
    }
    // Refused characters are dropped without a replacement and the spaces around them stay. Both
    // quotes, !, [, #, *, ? and ] vanish, which leaves "Hi", one space and "1".
    EXPECT_EQ(withoutRefusedCharacters(QStringLiteral("He said \"Hi!\" [#1*?]")), QStringLiteral("He said Hi 1"));
    // The first one by position in the text counts: # stands before !. The apostrophe is passed
    // over.
    EXPECT_EQ(firstRefusedCharacter(QStringLiteral("O'Brien #2!")), QChar(QLatin1Char('#')));
    // With nothing to refuse the result is an empty optional, not a null character.
    EXPECT_FALSE(firstRefusedCharacter(QStringLiteral("O'Brien 2")).has_value());
}

TEST(EditorRules, RequiredFieldsAreListedInOrderWithTheFirstMissing)
{
    // first is the number of the field to go back to: 0 title, 2 category, 3 media type, 4 volume
    // number, and -1 when nothing is missing. Texts made only of spaces count as missing, as the
    // title "  " and the volume " " show.
    const struct {
        const char* title;
        bool category, media;
        const char* volume;
        const char* lines;
        int first;
    } cases[] = {
        {"Alien", true, true, "12", "", -1},
        {"  ", true, true, "12", "\u00b7 Video Title\r\n", 0},
        {"Alien", false, false, " ", "\u00b7 Category\r\n\u00b7 Media Type\r\n\u00b7 Volume Number\r\n", 2},
        {"", false, false, "", "\u00b7 Video Title\r\n\u00b7 Category\r\n\u00b7 Media Type\r\n\u00b7 Volume Number\r\n",
         0},
        {"Alien", true, false, "1", "\u00b7 Media Type\r\n", 3},
        {"Alien", true, true, "", "\u00b7 Volume Number\r\n", 4},
    };
    for (const auto& c : cases) {
        // Category and media type arrive as flags saying whether one is chosen, while title and
        // volume are passed as text and judged here.
        const RequiredCheck r =
            checkRequiredFields(QString::fromUtf8(c.title), c.category, c.media, QString::fromUtf8(c.volume));
        // The expected lines contain a middle dot in a narrow literal, so they are decoded as
        // UTF-8 before comparing.
        EXPECT_EQ(r.lines, QString::fromUtf8(c.lines));
        EXPECT_EQ(r.firstMissing, c.first);
        // The record is complete exactly when no field is reported missing, so the two results can
        // never contradict each other.
        EXPECT_EQ(r.complete(), c.first < 0);
    }
    // The list goes in unchanged after the fixed sentence; its own line break ends the message.
    const Message m = msg::requiredFieldsMissing(QStringLiteral("\u00b7 Category\r\n"));
    EXPECT_EQ(m.icon, MsgIcon::Warning);
    EXPECT_EQ(m.title, QStringLiteral("Unable to proceed..."));
    EXPECT_EQ(m.text, QStringLiteral("You must complete the following REQUIRED field(s) before saving this "
                                     "record:\r\n\u00b7 Category\r\n"));
}

TEST(EditorRules, ImdbQueryJoinsPercentEncodedWords)
{
    // Outer spaces are dropped, a run of spaces counts as one separator, and each word is encoded
    // as UTF-8 bytes. Encoding has to come before joining: "C++ & 50% Off" keeps its own plus
    // signs as %2B, while the plain + stands only between words.
    const struct {
        const char* title;
        const char* query;
    } cases[] = {
        {"Star Wars", "Star+Wars"},
        {"Alien", "Alien"},
        {"  Alien  ", "Alien"},
        {"The  Big   Sleep", "The+Big+Sleep"},
        {"C++ & 50% Off", "C%2B%2B+%26+50%25+Off"},
        {"Am\u00e9lie", "Am%C3%A9lie"},
        {"O'Brien/Smith=1", "O%27Brien%2FSmith%3D1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imdbQuery(QString::fromUtf8(c.title)), QString::fromUtf8(c.query)) << c.title;
    // The address is the fixed search address followed by the encoded query.
    EXPECT_EQ(imdbAddress(QStringLiteral("Star Wars")), QStringLiteral("https://www.imdb.com/find?q=Star+Wars"));
}

TEST(EditorRules, CountLabelKeepsTheFormOfTheView)
{
    // Each row starts from an applied view with its old count and gives the count after a change.
    // Rows that go to 0 must read "(none)", and rows that start at 0 must get a number again.
    const struct {
        BrowseView applied;
        int count;
        const char* label;
    } cases[] = {
        {BrowseView::allTitles(5), 6, "Records in file: 6"},
        {BrowseView::allTitles(1), 0, "Records in file: (none)"},
        {BrowseView::recounted(0), 1, "Records in file: 1"},
        {BrowseView::recounted(2), 0, "Records in file: (none)"},
        {BrowseView::titleLetter(3, 3), 4, "Records displayed: 4"},
        {BrowseView::titleLetter(3, 1), 0, "Records displayed: (none)"},
        {BrowseView::customFilter(4), 3, "Records matching filter: 3"},
    };
    for (const auto& c : cases) {
        // Called on the class itself, so this rule can be checked without a catalogue or a window.
        const BrowseView after = EditCommands::viewAfterChange(c.applied, c.count);
        EXPECT_EQ(after.countLabel(), QString::fromUtf8(c.label));
        // The label cannot tell allTitles from recounted, since both read "Records in file", and
        // it does not show the letter. The kind of view and the letter index are therefore
        // compared separately.
        EXPECT_EQ(after.applied(), c.applied.applied());
        EXPECT_EQ(after.letterIndex(), c.applied.letterIndex());
        EXPECT_EQ(after.recordCount(), c.count);
    }
}

TEST(EditorRules, MessagesOfTheDeletionsAndTheListEditor)
{
    // Pins icon, buttons, title and the exact text, double spaces and \r\n breaks included, so a
    // change in wording must be made here too. The two itemInUse rows show that the list word
    // selects the noun: Categories gives "category type" and Media gives "media type".
    const struct {
        Message m;
        MsgIcon icon;
        MsgButtons buttons;
        const char* title;
        const char* text;
    } cases[] = {
        {msg::confirmDeleteTitle(QStringLiteral("Alien"), QStringLiteral("12")), MsgIcon::Question, MsgButtons::YesNo,
         "Please confirm deletion...",
         "The current title - 'Alien' - on Volume 12 will be PERMANENTLY deleted.\r\n\r\nAre you SURE you want to "
         "remove this record from the file?"},
        {msg::confirmDeleteVolume(QStringLiteral("12")), MsgIcon::Question, MsgButtons::YesNo,
         "Please confirm deletion...",
         "The current Volume (# 12) and ALL video titles it contains will be PERMANENTLY deleted.  This action cannot "
         "be reversed, so be sure you want to proceed before clicking the 'Yes' button.\r\n\r\nDo you want to "
         "continue with the removal of this Volume from the file?"},
        {msg::volumeNotFound(QString()), MsgIcon::Warning, MsgButtons::Ok, "Unable to complete action",
         "Error locating titles for Volume ...  aborting procedure."},
        {msg::volumeDeleted(2, QStringLiteral("12"), QStringLiteral("\u00b7 Alien\r\n\u00b7 Brazil\r\n")),
         MsgIcon::Information, MsgButtons::Ok, "Procedure complete!",
         "2 title(s) belonging to Volume 12 were deleted:\r\n\u00b7 Alien\r\n\u00b7 Brazil\r\n"},
        {msg::deletionFailed(3021, QStringLiteral("No current record.")), MsgIcon::Information, MsgButtons::Ok,
         "Record deletion failed!",
         "Unable to delete record ... please investigate error and try again.\r\n\r\nError #3021 - No current record."},
        {msg::titleNotSaved(3027, QStringLiteral("Cannot update.")), MsgIcon::Critical, MsgButtons::Ok,
         "Data was not saved...",
         "An error has occurred while saving this record:\r\nError #3027 - Cannot update.\r\n\r\n Please investigate "
         "and try again."},
        {msg::itemInUse(QStringLiteral("Categories"), QStringLiteral("Children's")), MsgIcon::Warning, MsgButtons::Ok,
         "Important notice...",
         "The category type named 'Children's' is currently IN USE by an active Title and cannot be deleted at this "
         "time."},
        {msg::itemInUse(QStringLiteral("Media"), QStringLiteral("VHS")), MsgIcon::Warning, MsgButtons::Ok,
         "Important notice...",
         "The media type named 'VHS' is currently IN USE by an active Title and cannot be deleted at this time."},
        {msg::editorClosing(), MsgIcon::Question, MsgButtons::YesNoCancel, "The data form is closing...",
         "You have not saved your current entries.  Do you want to do so now?"},
        {msg::listClosing(), MsgIcon::Question, MsgButtons::YesNo, "Warning...",
         "You have changes that have not yet been saved...\r\n\r\nDo you want to save them before exiting?"},
        {msg::browserFailed(QStringLiteral("https://x/")), MsgIcon::Information, MsgButtons::Ok, "Please note...",
         "Unable to open browser or find web page...\r\n\r\nPlease point your browser to: https://x/"},
    };
    for (const auto& c : cases) {
        // The title is added to a failure to point to the row. Some rows share a title, such as
        // the two for items in use, so the text comparison below is what tells them apart.
        EXPECT_EQ(c.m.icon, c.icon) << c.title;
        EXPECT_EQ(c.m.buttons, c.buttons) << c.title;
        EXPECT_EQ(c.m.title, QString::fromUtf8(c.title));
        EXPECT_EQ(c.m.text, QString::fromUtf8(c.text));
    }
}

} // namespace
