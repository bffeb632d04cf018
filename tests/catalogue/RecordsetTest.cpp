/*
 * Exercises record sets opened through a data source on a real catalogue file: moving, finding,
 * adding, editing, deleting, requerying and the error numbers raised on misuse. The fixture builds
 * a new catalogue of five titles for each of its tests and opens sources on it through one engine.
 * What a record set reports is often compared with a separate plain query on the file, so that
 * cached state cannot pass for stored data. The last two tests build larger catalogues of
 * generated titles, where walking in both directions, reading by position and changes made during
 * a walk are compared with the expected order.
 */
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "engine/Database.h"
#include "engine/Schema.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

// Google Test constructs this anew for each test, so changes to the catalogue don't carry over. In
// title order the five sample records have RecID 3, 5, 4, 2 and 1; many expected positions and
// counters below follow from that.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override { m_path = makeCatalogue(m_dir, QStringLiteral("Movies.mdb"), sampleRows()); }

    // The caller owns the data source and reaches the record set through it, so tests keep the
    // returned pointer for as long as they use the Recordset reference.
    std::unique_ptr<DataSource> source(const QString& recordSource)
    {
        return openSource(m_engine, m_path, recordSource);
    }

    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // first, then the folder that holds its catalogue.
    TempFolder m_dir;
    QString m_path;
    Engine m_engine;
};

TEST_F(RecordsetTest, TitleSortOpensOnItsFirstRecordWithTheEightFieldsInOrder)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    ASSERT_EQ(rs.fieldCount(), 8);
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    EXPECT_EQ(names, recordingFieldNames());
    EXPECT_EQ(rs.recordCount(), 5);
    // No move was made yet: opening alone makes the first record current.
    EXPECT_EQ(rs.absolutePosition(), 0);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Alien"));
    EXPECT_EQ(rs.field(7).toLongLong(), 3);
    // The order ignores case and puts the plain letter before the accented one. Plain byte order
    // would instead place Vertigo ahead of eclair and Éclair at the very end.
    EXPECT_EQ(walkField(rs, 0),
              (QStringList{QStringLiteral("Alien"), QStringLiteral("eclair"), QStringLiteral("Éclair"),
                           QStringLiteral("O'Brien's [*] 100%"), QStringLiteral("Vertigo")}));
}

TEST_F(RecordsetTest, MovesStopAtBothEndsAndLeaveNoCurrentRecordThere)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 4);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.bof());
    rs.moveNext(); // stays past the end
    EXPECT_TRUE(rs.eof());
    // The lambda delays the call until engineErrorOf runs it, so the error can be caught and its
    // number and text compared.
    auto e = engineErrorOf([&] { rs.field(0); });
    EXPECT_EQ(e.number, 3021);
    EXPECT_EQ(e.description, QStringLiteral("No current record."));
    // One step back reaches the last record even after two moves past the end. Had the second
    // moveNext advanced the position further, this step would still find no record.
    rs.movePrevious();
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Vertigo"));
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_EQ(engineErrorOf([&] { rs.field(0); }).number, 3021);
}

TEST_F(RecordsetTest, AbsolutePositionReadsAndSetsZeroBasedAndRejectsOutOfRange)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("O'Brien's [*] 100%"));
    EXPECT_EQ(rs.absolutePosition(), 3);
    // With five records the valid positions are 0 to 4, so 5, the record count itself, is the
    // first one refused at the upper end.
    for (int bad : {-1, 5, 1000}) {
        EXPECT_EQ(engineErrorOf([&] { rs.setAbsolutePosition(bad); }).number, 3001) << bad;
        EXPECT_EQ(rs.absolutePosition(), 3) << "a refused position keeps the current record";
    }
    // Reading a row by position does not move.
    EXPECT_EQ(rs.row(0).at(0).toString(), QStringLiteral("Alien"));
    EXPECT_EQ(rs.absolutePosition(), 3);
}

TEST_F(RecordsetTest, EmptyResultHasNoCurrentRecord)
{
    auto ds = source(QStringLiteral("Select * From Recordings Where [Video Title] Like 'Q*' ORDER BY [Video Title];"));
    Recordset& rs = *ds->recordset();
    EXPECT_EQ(rs.recordCount(), 0);
    // With no records both ends are reported at once, whereas a filled set past its last record
    // reports only eof.
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    // Moves to either end of an empty set raise nothing; only reading or changing a record does.
    rs.moveLast();
    rs.moveFirst();
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_EQ(engineErrorOf([&] { rs.field(0); }).number, 3021);
    EXPECT_EQ(engineErrorOf([&] { rs.deleteRecord(); }).number, 3021);
    EXPECT_EQ(engineErrorOf([&] { rs.edit(); }).number, 3021);
}

TEST_F(RecordsetTest, RecordSourcesOfEveryKindRun)
{
    struct Case {
        QString source;
        int count;
        QString firstValue;
    };
    // Table names and text comparisons ignore case, and blanks or a final semicolon around a
    // statement are accepted. Tables are named directly and come in RecID order for Recordings,
    // hence Vertigo first. Inside a literal two quotes stand for one, so the pattern '*O''Brien*'
    // looks for O'Brien anywhere in the field.
    const Case cases[] = {
        {QStringLiteral("Categories"), 20, QStringLiteral("Action")},
        {QStringLiteral("MEDIA"), 10, QStringLiteral("DVD")},
        {QStringLiteral("RECORDINGS"), 5, QStringLiteral("Vertigo")},
        {QStringLiteral("recordings"), 5, QStringLiteral("Vertigo")},
        {QStringLiteral("VolumeSort"), 5, QStringLiteral("O'Brien's [*] 100%")}, // text order: "12" < "3"
        {QStringLiteral("  Select * From Recordings Where [Volume #] = '7' ORDER BY [Video Title];  "), 3,
         QStringLiteral("Alien")},
        {QStringLiteral("SELECT * FROM RECORDINGS WHERE ([Star(s)] Like '*O''Brien*') ORDER BY [Location];"), 1,
         QStringLiteral("O'Brien's [*] 100%")},
        {QStringLiteral("Select * From Recordings Where [Category Type] >= 'd' AND [Category Type] < 'I' "
                        "ORDER BY [Category Type];"),
         2, QStringLiteral("eclair")},
    };
    for (const Case& c : cases) {
        auto ds = source(c.source);
        Recordset& rs = *ds->recordset();
        EXPECT_EQ(rs.recordCount(), c.count) << c.source.toStdString();
        EXPECT_EQ(rs.field(0).toString(), c.firstValue) << c.source.toStdString();
    }
}

// Covers an unknown name, broken syntax, an unknown field, a reversed pattern range, a statement
// that is not a query and a second statement behind a valid one. The two with DELETE are the
// reason for the final row count.
TEST_F(RecordsetTest, BadRecordSourcesRaiseNumberedErrorsAndChangeNothing)
{
    struct Case {
        QString source;
        int number;
        QString inDescription;
    };
    const Case cases[] = {
        {QStringLiteral("NoSuchQuery"), 3078, QStringLiteral("NoSuchQuery")},
        {QStringLiteral("Select * Fron Recordings"), 3075, QStringLiteral("syntax error")},
        {QStringLiteral("Select * From Recordings Where [No Field] = 'x';"), 3075, QStringLiteral("No Field")},
        {QStringLiteral("Select * From Recordings Where [Video Title] Like '[Z-A]*'"), 3075,
         QStringLiteral("Invalid pattern string in query expression")},
        {QStringLiteral("DELETE FROM Recordings"), 3078, QString()},
        {QStringLiteral("Select * From Recordings; DELETE FROM Recordings"), 3142, QString()},
    };
    for (const Case& c : cases) {
        // The setters run outside engineErrorOf and must accept even a bad source; the error is
        // expected from refresh. A new data source per case keeps the cases apart.
        DataSource ds(m_engine);
        ds.setDatabaseName(m_path);
        ds.setRecordSource(c.source);
        const auto e = engineErrorOf([&] { ds.refresh(); });
        EXPECT_EQ(e.number, c.number) << c.source.toStdString() << " " << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(c.inDescription)) << e.description.toStdString();
        // The engine also keeps the errors it raised. The assertion comes first because constLast
        // must not be called on an empty list.
        ASSERT_FALSE(m_engine.errors().isEmpty());
        EXPECT_EQ(m_engine.errors().constLast().number, c.number);
    }
    EXPECT_EQ(plainQuery(m_path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("5")});
}

TEST_F(RecordsetTest, FindFirstAndNextWalkMatchesInSourceOrder)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.findFirst(QStringLiteral("[Volume #] = '7'"));
    ASSERT_FALSE(rs.noMatch());
    // Each findNext goes on after the current record, so the loop meets positions 0, 1 and 4 of
    // the title order and ends with the first miss. A search that began at the current record
    // itself would find Alien forever.
    QStringList seen{rs.field(0).toString()};
    for (rs.findNext(QStringLiteral("[Volume #] = '7'")); !rs.noMatch();
         rs.findNext(QStringLiteral("[Volume #] = '7'")))
        seen << rs.field(0).toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Alien"), QStringLiteral("eclair"), QStringLiteral("Vertigo")}));
    EXPECT_EQ(engineErrorOf([&] { rs.field(0); }).number, 3021) << "a miss leaves no current record";

    // The miss above left no current record, yet findFirst works, as it searches from the start.
    // RecID 4 stands at position 2 because positions follow the title order and not the counter.
    rs.findFirst(QStringLiteral("RecID = 4"));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Éclair"));
    EXPECT_EQ(rs.absolutePosition(), 2);
    rs.findFirst(QStringLiteral("RecID = 99"));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.absolutePosition(), -1);
    // Criteria that cannot be parsed raise an error, while criteria that match nothing only set
    // noMatch.
    EXPECT_EQ(engineErrorOf([&] { rs.findFirst(QStringLiteral("[Video Title] = ")); }).number, 3075);
}

TEST_F(RecordsetTest, FindMatchesValuesWithQuotesBracketsStarsAndPercentExactly)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    // With = a star, bracket or percent sign is an ordinary character, so [x] in place of [*]
    // finds nothing. With Like, [[] is a set holding just the opening bracket and the star after
    // it takes the rest. Case is ignored but accents count: ÉCLAIR finds Éclair, ECLAIR finds
    // eclair.
    const struct {
        QString criteria;
        QString expected; // empty: no match
    } cases[] = {
        {QStringLiteral("[Video Title] = 'O''Brien''s [*] 100%'"), QStringLiteral("O'Brien's [*] 100%")},
        {QStringLiteral("[Video Title] = 'o''brien''s [*] 100%'"), QStringLiteral("O'Brien's [*] 100%")},
        {QStringLiteral("[Video Title] = 'O''Brien''s [x] 100%'"), QString()},
        {QStringLiteral("[Video Title] = 'O''Brien''s [*] 100'"), QString()},
        {QStringLiteral("[Video Title] Like 'O''Brien''s [[]*'"), QStringLiteral("O'Brien's [*] 100%")},
        {QStringLiteral("[Video Title] = 'ÉCLAIR'"), QStringLiteral("Éclair")},
        {QStringLiteral("[Video Title] = 'ECLAIR'"), QStringLiteral("eclair")},
        {QStringLiteral("[Star(s)] = 'pat o''brien'"), QStringLiteral("O'Brien's [*] 100%")},
    };
    for (const auto& c : cases) {
        rs.findFirst(c.criteria);
        EXPECT_EQ(rs.noMatch(), c.expected.isEmpty()) << c.criteria.toStdString();
        // After a miss there is no current record, and field(0) would raise 3021 and end the test
        // before the remaining cases ran.
        if (!c.expected.isEmpty() && !rs.noMatch()) {
            EXPECT_EQ(rs.field(0).toString(), c.expected) << c.criteria.toStdString();
        }
    }
    auto cats = source(QStringLiteral("Categories"));
    cats->recordset()->findFirst(QStringLiteral("Item = 'Children''s'"));
    ASSERT_FALSE(cats->recordset()->noMatch());
    // Positions are zero-based, so this is the fourth category.
    EXPECT_EQ(cats->recordset()->absolutePosition(), 3);
}

TEST_F(RecordsetTest, AddNewGivesTheCounterAtOnceAndUpdateStoresTheRecord)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.addNew();
    // The counter is readable before update. The samples use 1 to 5, so the new record gets 6.
    const qint64 id = rs.field(7).toLongLong();
    EXPECT_EQ(id, 6);
    const QString values[] = {QStringLiteral("Zulu"),
                              QStringLiteral("Michael Caine"),
                              QStringLiteral("War"),
                              QStringLiteral("VHS"),
                              QStringLiteral("21"),
                              QStringLiteral("Attic"),
                              QStringLiteral("Notes with 'quotes' and [brackets]")};
    // Fills fields 0 to 6 and leaves field 7, the counter, as addNew set it.
    for (int i = 0; i < 7; ++i)
        rs.setField(i, values[i]);
    rs.update();
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(rs.field(7).toLongLong(), id) << "the new record stays current";
    EXPECT_EQ(rs.field(6).toString(), values[6]);

    // A second data source reads the record from the catalogue, which shows that update stored it
    // and did not merely keep it in the first record set.
    auto again = source(QStringLiteral("Select * From Recordings Where RecID = 6"));
    ASSERT_EQ(again->recordset()->recordCount(), 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(again->recordset()->field(i).toString(), values[i]);
    // A second AddNew on another record set gets a different counter.
    rs.addNew();
    again->recordset()->addNew();
    // Neither record is stored at this point. A counter worked out from the stored rows alone
    // would be 7 for both.
    EXPECT_NE(rs.field(7), again->recordset()->field(7));
}

TEST_F(RecordsetTest, CancelledAddNewLeavesNothingBehind)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    // Moves off the first record, so that returning to Vertigo after the cancel differs from
    // simply starting over at Alien.
    rs.moveLast();
    rs.addNew();
    rs.setField(0, QStringLiteral("Never saved"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Vertigo")) << "the record current before AddNew returns";
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(plainQuery(m_path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("5")});
}

TEST_F(RecordsetTest, EditUpdateChangesOneRecordInPlace)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.findFirst(QStringLiteral("RecID = 1"));
    rs.edit();
    rs.setField(5, QStringLiteral("Shelf 9"));
    EXPECT_EQ(rs.field(5).toString(), QStringLiteral("Shelf 9")) << "the edit buffer is read back";
    rs.update();
    EXPECT_EQ(rs.field(5).toString(), QStringLiteral("Shelf 9"));
    EXPECT_EQ(plainQuery(m_path, QStringLiteral("SELECT Location FROM Recordings WHERE RecID = 1")),
              QStringList{QStringLiteral("Shelf 9")});
    // Exactly one match shows that the update was limited to the edited record.
    EXPECT_EQ(plainQuery(m_path, QStringLiteral("SELECT count(*) FROM Recordings WHERE Location = 'Shelf 9'")),
              QStringList{QStringLiteral("1")});
}

TEST_F(RecordsetTest, ChangesOutsideAddNewOrEditAreRefused)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    // Lambdas each have a type of their own; std::function gives the three one common type, which
    // the braced list needs.
    for (auto op : {std::function<void()>([&] { rs.update(); }), std::function<void()>([&] { rs.cancelUpdate(); }),
                    std::function<void()>([&] { rs.setField(0, QStringLiteral("x")); })}) {
        const auto e = engineErrorOf(op);
        EXPECT_EQ(e.number, 3020);
        EXPECT_EQ(e.description, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    rs.edit();
    rs.setField(0, QStringLiteral("Changed"));
    // The move itself raises nothing, so unsaved changes are lost silently; only the later update
    // reports that no edit is pending.
    rs.moveNext(); // moving away drops a pending edit
    EXPECT_EQ(engineErrorOf([&] { rs.update(); }).number, 3020);
    EXPECT_EQ(plainQuery(m_path, QStringLiteral("SELECT count(*) FROM Recordings WHERE [Video Title] = 'Changed'")),
              QStringList{QStringLiteral("0")});
}

TEST_F(RecordsetTest, TooLongTextIsRefusedByFieldSize)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    // The length is checked in setField and not left to update. A refused value doesn't end the
    // edit, so the calls after each refusal still work. Field 4 takes 5 characters and field 0
    // takes 50.
    rs.edit();
    rs.setField(4, QStringLiteral("12345"));
    EXPECT_EQ(engineErrorOf([&] { rs.setField(4, QStringLiteral("123456")); }).number, 3163);
    rs.setField(0, QString(50, QLatin1Char('T')));
    EXPECT_EQ(engineErrorOf([&] { rs.setField(0, QString(51, QLatin1Char('T'))); }).number, 3163);
    rs.setField(6, QString(5000, QLatin1Char('n'))); // long text has no limit
    rs.update();
}

TEST_F(RecordsetTest, DuplicateCounterIsError3022AndNothingIsWritten)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.addNew();
    rs.setField(0, QStringLiteral("Copy"));
    // RecID 2 already belongs to a sample record. Setting it is accepted, and the clash shows only
    // when update writes.
    rs.setField(7, 2);
    const auto e = engineErrorOf([&] { rs.update(); });
    EXPECT_EQ(e.number, 3022);
    // One failed update must leave one entry in the engine's list.
    ASSERT_EQ(m_engine.errors().size(), 1);
    EXPECT_EQ(m_engine.errors().at(0).number, 3022);
    EXPECT_EQ(plainQuery(m_path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("5")});
    // The pending AddNew survives a failed Update and can be cancelled.
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST_F(RecordsetTest, DeleteLeavesNoCurrentRecordAndMoveNextGoesOn)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.setAbsolutePosition(1); // eclair
    rs.deleteRecord();
    EXPECT_EQ(rs.recordCount(), 4);
    // A deleted record leaves a gap that is neither end of the set: the position is -1 as before
    // the first record, but eof stays false. A loop that tests only eof must therefore move on
    // before it reads a field.
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(engineErrorOf([&] { rs.field(0); }).number, 3021);
    EXPECT_EQ(engineErrorOf([&] { rs.deleteRecord(); }).number, 3021);
    // Éclair has slid from position 2 to position 1, where the deleted record was. Adding one to
    // the old position would skip it and land on O'Brien's.
    rs.moveNext();
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Éclair"));
    EXPECT_EQ(plainQuery(m_path, QStringLiteral("SELECT count(*) FROM Recordings WHERE RecID = 5")),
              QStringList{QStringLiteral("0")});
}

TEST_F(RecordsetTest, ListTablesKeepTheirOrderAndTakeNewItemsAtTheEnd)
{
    auto ds = source(QStringLiteral("Media"));
    Recordset& rs = *ds->recordset();
    rs.addNew();
    rs.setField(0, QStringLiteral("Betamax"));
    rs.update();
    // Reads the table again, so the place of the new item comes from the stored order and not from
    // where the record set happened to append it.
    rs.requery();
    QStringList items = walkField(rs, 0);
    EXPECT_EQ(items.size(), 11);
    EXPECT_EQ(items.first(), QStringLiteral("DVD"));
    // Sorting by name would put Betamax ahead of DVD; lists keep the order in which items were
    // entered.
    EXPECT_EQ(items.last(), QStringLiteral("Betamax"));
    rs.findFirst(QStringLiteral("Item = 'VHS'"));
    rs.deleteRecord();
    rs.requery();
    items = walkField(rs, 0);
    EXPECT_FALSE(items.contains(QStringLiteral("VHS")));
    EXPECT_EQ(items.size(), 10);
}

// List items, the title fields that hold them, and the limit the list editor is built to.
TEST_F(RecordsetTest, ListItemsHoldFiftyCharactersLikeTheFieldsThatUseThem)
{
    // Pins the constant itself, since the checks below are relative to it and would follow a
    // change made on both sides.
    ASSERT_EQ(ListItemMaxLength, 50);
    for (const QString& list : {QStringLiteral("Categories"), QStringLiteral("Media")}) {
        auto ds = source(list);
        Recordset& rs = *ds->recordset();
        rs.addNew();
        // The pending addNew outlives the refusal, so the same record then takes a text of exactly
        // 50 characters.
        EXPECT_EQ(engineErrorOf([&] { rs.setField(0, QString(ListItemMaxLength + 1, u'x')); }).number, 3163)
            << list.toStdString();
        rs.setField(0, QString(ListItemMaxLength, u'x'));
        rs.update();
    }
    auto titles = source(QStringLiteral("TitleSort"));
    Recordset& rs = *titles->recordset();
    rs.edit();
    // Fields 2 and 3 hold the category and the medium of a title. They must take the longest list
    // item, or an item could be entered in a list and then not be used.
    rs.setField(2, QString(ListItemMaxLength, u'x'));
    rs.setField(3, QString(ListItemMaxLength, u'x'));
    EXPECT_EQ(engineErrorOf([&] { rs.setField(2, QString(ListItemMaxLength + 1, u'x')); }).number, 3163);
    EXPECT_EQ(engineErrorOf([&] { rs.setField(3, QString(ListItemMaxLength + 1, u'x')); }).number, 3163);
    rs.update();
}

TEST_F(RecordsetTest, SignalsFollowMovesAndResets)
{
    auto ds = source(QStringLiteral("TitleSort"));
    int moved = 0, resets = 0;
    QObject::connect(ds.get(), &DataSource::currentChanged, [&] { ++moved; });
    QObject::connect(ds.get(), &DataSource::recordsetReset, [&] { ++resets; });
    Recordset& rs = *ds->recordset();
    rs.moveNext();
    rs.moveLast();
    // Vertigo has RecID 1 and is already current after moveLast, yet the search counts as a third
    // move: the signal reports the move, not a different position.
    rs.findFirst(QStringLiteral("RecID = 1"));
    EXPECT_EQ(moved, 3);
    rs.requery();
    EXPECT_EQ(resets, 1);
    // Naming another source and refreshing count as one reset together.
    ds->setRecordSource(QStringLiteral("StarSort"));
    ds->refresh();
    EXPECT_EQ(resets, 2);
    // Release gives up the record set and clears both names, and listeners get a last reset so
    // they can let go of it. The pointer is null afterwards, so the reference rs must not be used
    // from here on.
    ds->release();
    EXPECT_EQ(resets, 3);
    EXPECT_EQ(ds->recordset(), nullptr);
    EXPECT_TRUE(ds->recordSource().isEmpty());
    EXPECT_TRUE(ds->databaseName().isEmpty());
}

TEST_F(RecordsetTest, RequerySeesChangesMadeThroughAnotherDataSource)
{
    auto browse = source(QStringLiteral("TitleSort"));
    auto editor = source(QStringLiteral("RECORDINGS"));
    editor->recordset()->addNew();
    editor->recordset()->setField(0, QStringLiteral("Amadeus"));
    editor->recordset()->update();
    // The record set keeps the records it was opened with; a title added elsewhere appears only
    // after requery.
    EXPECT_EQ(browse->recordset()->recordCount(), 5);
    browse->recordset()->requery();
    EXPECT_EQ(browse->recordset()->recordCount(), 6);
    // The requery starts again at the first record, and Amadeus takes its sorted place right
    // behind Alien.
    EXPECT_EQ(browse->recordset()->field(0).toString(), QStringLiteral("Alien"));
    browse->recordset()->moveNext();
    EXPECT_EQ(browse->recordset()->field(0).toString(), QStringLiteral("Amadeus"));
}

TEST_F(RecordsetTest, RefreshingTheSameSourceStartsOverAndSeesEveryChangeSince)
{
    auto ds = source(QStringLiteral("TitleSort"));
    Recordset* first = ds->recordset();
    first->moveLast();
    ds->refresh();
    // Code may thus see the same Recordset object after a refresh, but its position has gone back
    // to the first record.
    EXPECT_EQ(ds->recordset(), first) << "nothing changed: the keys already read serve again";
    EXPECT_EQ(ds->recordset()->absolutePosition(), 0);
    EXPECT_EQ(ds->recordset()->field(0).toString(), QStringLiteral("Alien"));

    // A title added by another program.
    sqlite3* other = nullptr;
    // A connection of its own, outside the engine, stands in for the other program. The refresh
    // must notice the change from the file, as no record set reported it.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO Recordings ([Video Title]) VALUES ('Aardvark')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    ds->refresh();
    EXPECT_EQ(ds->recordset()->recordCount(), 6);
    EXPECT_EQ(ds->recordset()->field(0).toString(), QStringLiteral("Aardvark"));

    // A table changed in shape on the program's own connection.
    ds->setRecordSource(QStringLiteral("Categories"));
    ds->refresh();
    // Taken before the column is added, so the check doesn't depend on how many fields the table
    // has.
    const int fields = ds->recordset()->fieldCount();
    ASSERT_EQ(sqlite3_exec(ds->database()->handle(), "ALTER TABLE Categories ADD COLUMN Extra TEXT", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // No row changed, only the table's shape. Serving the earlier result again here would hide the
    // new column.
    ds->refresh();
    EXPECT_EQ(ds->recordset()->fieldCount(), fields + 1);
}

TEST_F(RecordsetTest, ClosingTheWorkspaceMakesRecordsetsUnusableUntilRefreshed)
{
    auto ds = source(QStringLiteral("TitleSort"));
    int resets = 0;
    QObject::connect(ds.get(), &DataSource::recordsetReset, [&] { ++resets; });
    m_engine.closeDefaultWorkspace();
    EXPECT_EQ(resets, 1);
    Recordset* rs = ds->recordset();
    // Unlike after release, the object remains. It counts no records and answers with 3420, which
    // tells a closed set from one that merely has no current record, 3021.
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(engineErrorOf([&] { rs->moveFirst(); }).number, 3420);
    EXPECT_EQ(engineErrorOf([&] { rs->field(0); }).number, 3420);
    EXPECT_EQ(engineErrorOf([&] { rs->addNew(); }).number, 3420);
    // The file is free: it can be replaced, and a refresh opens it again.
    ds->refresh();
    EXPECT_EQ(ds->recordset()->recordCount(), 5);
}

// Grouped rows have no single stored record behind them. Walking and reading work, while adding
// and searching are refused with different numbers, 3027 and 3251.
TEST_F(RecordsetTest, MaterializedSourcesAreReadOnly)
{
    auto ds = source(QStringLiteral("Select [Volume #], count(*) AS Titles From Recordings Group By [Volume #] "
                                    "Order By [Volume #];"));
    Recordset& rs = *ds->recordset();
    EXPECT_EQ(rs.recordCount(), 3);
    // Volumes are text, so 12 sorts before 3. The last group, 7, holds three of the five titles.
    EXPECT_EQ(walkField(rs, 0), (QStringList{QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("7")}));
    rs.moveLast();
    EXPECT_EQ(rs.field(1).toInt(), 3);
    EXPECT_EQ(engineErrorOf([&] { rs.addNew(); }).number, 3027);
    EXPECT_EQ(engineErrorOf([&] { rs.findFirst(QStringLiteral("Titles = 1")); }).number, 3251);
}

} // namespace

namespace {

// Stepping by 37 scatters the titles so that title order differs from RecID order: with 500 rows
// the first three are 0000, 0037 and 0074. Each title occurs once as long as n shares no factor
// with 37, which holds for 500 and 300. Padding to four digits makes text order equal number
// order. Volumes run from 0 to 8.
QList<TitleRow> numberedRows(int n)
{
    QList<TitleRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("Title %1").arg((i * 37) % n, 4, 10, QLatin1Char('0')), QStringLiteral("Star"),
                     QStringLiteral("Drama"), QStringLiteral("DVD"), QString::number(i % 9), QStringLiteral("Shelf"),
                     QString()});
    return rows;
}

TEST(RecordsetWalk, ForwardBackwardAndRandomReadsAgreeOverManyWindows)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Walk.mdb"), numberedRows(500));
    Engine engine;
    const struct {
        QString source;
        QString order; // the same rows in the same order, from a plain connection
    } cases[] = {
        {QStringLiteral("TitleSort"), QStringLiteral("SELECT RecID FROM TitleSort")},
        {QStringLiteral("VolumeSort"), QStringLiteral("SELECT RecID FROM VolumeSort")},
        {QStringLiteral("Recordings"), QStringLiteral("SELECT RecID FROM Recordings ORDER BY RecID")},
        {QStringLiteral("Select * From Recordings Where [Volume #] <> '3' ORDER BY [Volume #], RecID"),
         QStringLiteral("SELECT RecID FROM Recordings WHERE [Volume #] <> '3' ORDER BY [Volume #], RecID")},
        // A small part of the table: its rows are kept as read with the keys.
        {QStringLiteral("Select * From Recordings Where [Volume #] In ('3', '4') ORDER BY [Video Title]"),
         QStringLiteral("SELECT RecID FROM Recordings WHERE [Volume #] IN ('3', '4') ORDER BY [Video Title]")},
    };
    for (const auto& c : cases) {
        auto ds = openSource(engine, path, c.source);
        Recordset& rs = *ds->recordset();
        const QStringList forward = walkField(rs, 7);
        // Field 7 is RecID, which is unique, so equal lists mean the same records in the same
        // order.
        EXPECT_EQ(forward, plainQuery(path, c.order)) << c.source.toStdString();
        QStringList backward;
        // Prepending turns the backward walk round, so both lists compare directly.
        for (rs.moveLast(); !rs.bof(); rs.movePrevious())
            backward.prepend(rs.field(7).toString());
        EXPECT_EQ(backward, forward) << c.source.toStdString();
        const int n = rs.recordCount();
        // Guards against a case too small to mean much: volumes 3 and 4 have 56 titles each, so
        // the smallest set has 112.
        ASSERT_GT(n, 100) << c.source.toStdString();
        // The walk above ended before the first record, so row() is also shown to work without a
        // current one. With 112 records the positions are 111, 0, 56, 63, 64 and 75, jumping both
        // ways.
        for (int pos : {n - 1, 0, n / 2, 63, 64, n * 2 / 3 + 1})
            EXPECT_EQ(rs.row(pos).at(7).toString(), forward.at(pos)) << c.source.toStdString() << " at " << pos;
    }
}

TEST(RecordsetWalk, ChangesDuringAWalkKeepPositionsAndShowNewValues)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Change.mdb"), numberedRows(300));
    Engine engine;
    for (const QString& source :
         {QStringLiteral("TitleSort"),
          QStringLiteral("Select * From Recordings Where [Volume #] In ('3', '4') ORDER BY [Video Title]")}) {
        // Adds the source to failure messages, as both passes run the same checks.
        SCOPED_TRACE(source.toStdString());
        auto ds = openSource(engine, path, source);
        auto editor = openSource(engine, path, QStringLiteral("RECORDINGS"));
        Recordset& rs = *ds->recordset();
        const QStringList ids = walkField(rs, 7);
        // The change is made halfway and concerns a record two thirds along, so it is still ahead
        // of the walk: positions 150 and 200 of 300 titles, 33 and 44 of the 66 in volumes 3 and
        // 4.
        const int changeAt = int(ids.size()) / 2;
        const int changed = int(ids.size()) * 2 / 3;
        // Sorts before the generated names, which begin with Title. The first letters of the
        // source make it differ between passes, so the second cannot succeed on the name left by
        // the first.
        const QString newTitle = QStringLiteral("AAA first now ") + source.left(3);
        QStringList seen;
        int i = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
            seen << rs.field(7).toString();
            if (i == changeAt) {
                // Another data source renames a title that is still ahead: the walk keeps its order
                // and shows the new value when it gets there.
                editor->recordset()->findFirst(QStringLiteral("RecID = ") + ids.at(changed));
                editor->recordset()->edit();
                editor->recordset()->setField(0, newTitle);
                editor->recordset()->update();
            }
            if (i == changed) {
                EXPECT_EQ(rs.field(0).toString(), newTitle);
            }
        }
        // The renamed record would now sort first, but the order read at opening holds until the
        // requery below.
        EXPECT_EQ(seen, ids);
        rs.requery();
        EXPECT_EQ(rs.field(0).toString(), newTitle);
    }
}

} // namespace
