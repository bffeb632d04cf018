#include "CatalogueFixture.h"
#include "TempFolder.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/SortKeys.h"
#include "import/CollectionReader.h"
#include "import/CsvReader.h"
#include "import/ImportRequest.h"
#include "import/ImportSource.h"
#include "import/TitleImporter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

namespace rs {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QList<QStringList> readAll(CsvReader& reader)
{
    QList<QStringList> rows;
    QStringList r;
    while (reader.next(r))
        rows << r;
    return rows;
}

QList<ImportRecord> readAll(CollectionReader& reader)
{
    QList<ImportRecord> rows;
    ImportRecord r;
    while (reader.next(r))
        rows << r;
    return rows;
}

std::string importErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ImportError& e) {
        return e.message().toStdString();
    }
    return "(no error)";
}

// ---- CSV ------------------------------------------------------------------------------------

struct CsvCase {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    QChar separator;
    QList<QStringList> rows;
};

TEST(CsvReader, ReadsWhatSpreadsheetsWrite)
{
    const CsvCase cases[] = {
        {"own export, CRLF",
         "\"Title\",\"Star(s)\"\r\n\"Amélie's Day\",\"\"\r\n",
         TextEncoding::Utf8,
         u',',
         {{S("Title"), S("Star(s)")}, {S("Amélie's Day"), QString()}}},
        {"UTF-8 BOM, LF, doubled quotes",
         "\xEF\xBB\xBF"
         "a,b\n\"say \"\"hi\"\"\",\"x,y\"\n",
         TextEncoding::Utf8,
         u',',
         {{S("a"), S("b")}, {S("say \"hi\""), S("x,y")}}},
        {"line break inside quotes, CR only",
         "t;n\r\"one\rtwo\";3\r",
         TextEncoding::Utf8,
         u';',
         {{S("t"), S("n")}, {S("one\rtwo"), S("3")}}},
        {"Windows-1252, tabs, blank lines",
         "T\tS\r\n\r\nCaf\xe9 \x80\tR\xfc\r\n",
         TextEncoding::Windows1252,
         u'\t',
         {{S("T"), S("S")}, {S("Café €"), S("Rü")}}},
        {"no line end at the end", "x,y\n1,2", TextEncoding::Utf8, u',', {{S("x"), S("y")}, {S("1"), S("2")}}},
        {"one column", "Only\nTitle A\n", TextEncoding::Utf8, u',', {{S("Only")}, {S("Title A")}}},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        CsvReader reader(dir.write(S("in.csv"), c.bytes));
        EXPECT_EQ(reader.encoding(), c.encoding);
        EXPECT_EQ(reader.separator(), c.separator);
        EXPECT_EQ(readAll(reader), c.rows);
    }
}

TEST(CsvReader, QuotesOnlyOpenAFieldAndBytesDecodeOneByOne)
{
    const QChar replacement(QChar::ReplacementCharacter);
    const struct {
        const char* name;
        QByteArray bytes;
        CsvOptions options;
        QList<QStringList> rows;
    } cases[] = {
        {"text after a closing quote", "\"ab\"cd,e\n", {}, {{S("abcd"), S("e")}}},
        {"quotes inside an unquoted field", "ab\"c\"d,\"\",\n", {}, {{S("ab\"c\"d"), QString(), QString()}}},
        {"blanks before a quote", "  \"x\",y\n", {}, {{S("  \"x\""), S("y")}}},
        {"separators and empty quotes only", ",\n\"\"\n", {}, {{QString(), QString()}, {QString()}}},
        {"blank lines of every line end", "a\r\r\n\n\rb\r\n", {}, {{S("a")}, {S("b")}}},
        {"line ends inside quotes kept as they are", "\"1\r\n2\n3\r\",x", {}, {{S("1\r\n2\n3\r"), S("x")}}},
        {"a second byte-order mark",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a,b\n",
         {},
         {{S("a"), S("b")}}},
        {"bytes that are no UTF-8 read as UTF-8",
         "\xff,\xc3,\xe2\x82,\xed\xa0\x80,ok\n",
         CsvOptions{TextEncoding::Utf8, QChar(u',')},
         {{QString(replacement), QString(replacement), QString(2, replacement), QString(3, replacement), S("ok")}}},
        {"Windows-1252 bytes without a character of their own",
         "\x81\x8d\x9f,\xa0\n",
         CsvOptions{TextEncoding::Windows1252, QChar(u',')},
         {{S("\xc2\x81\xc2\x8d\xc5\xb8"), S("\xc2\xa0")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        CsvReader reader(dir.write(S("in.csv"), c.bytes), c.options);
        EXPECT_EQ(readAll(reader), c.rows);
        EXPECT_EQ(reader.bytesRead(), c.bytes.size());
    }
}

TEST(CsvReader, EveryPlaceABreakBetweenReadsCanFall)
{
    // The same rows shifted one byte further each time, so the reader's reads end at every spot of
    // a row: inside a character, between doubled quotes, between CR and LF.
    const QByteArray row = "\"T\xc3\xadtulo \"\"x\"\"\r\nz\",\xe2\x82\xac\r\n";
    const QStringList expected{S("Título \"x\"\r\nz"), S("€")};
    for (int shift = 0; shift < row.size(); ++shift) {
        SCOPED_TRACE(shift);
        QByteArray bytes = QByteArray(shift + 1, 'p') + "\n";
        while (bytes.size() < 600 * 1024)
            bytes += row;
        test::TempFolder dir;
        CsvReader reader(dir.write(S("in.csv"), bytes));
        QStringList r;
        ASSERT_TRUE(reader.next(r));
        EXPECT_EQ(r, QStringList{QString(shift + 1, u'p')});
        qsizetype count = 0;
        while (reader.next(r)) {
            if (r != expected) {
                ADD_FAILURE() << "row " << count << ": " << r.join(u'|').toStdString();
                break;
            }
            ++count;
        }
        EXPECT_EQ(count, (bytes.size() - shift - 2) / row.size());
    }
}

TEST(CsvReader, ChosenEncodingAndSeparatorWin)
{
    test::TempFolder dir;
    CsvReader reader(dir.write(S("in.csv"), "a;b,c\n\xc3\xa9;d\n"), CsvOptions{TextEncoding::Windows1252, QChar(u',')});
    EXPECT_EQ(readAll(reader), (QList<QStringList>{{S("a;b"), S("c")}, {S("Ã©;d")}}));
}

TEST(CsvReader, LongFilesStreamAcrossChunks)
{
    // Values that straddle the reader's chunks, quotes and CR LF split between reads.
    test::TempFolder dir;
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "\"T\xc3\xadtulo " + QByteArray::number(i) + "\",\"a \"\"q\"\" b\"\r\n";
    CsvReader reader(dir.write(S("big.csv"), bytes));
    const QList<QStringList> rows = readAll(reader);
    ASSERT_EQ(rows.size(), 20000);
    EXPECT_EQ(rows.at(12345), (QStringList{S("Título 12345"), S("a \"q\" b")}));
    EXPECT_EQ(reader.bytesRead(), bytes.size());
}

TEST(CsvReader, RefusesWhatIsNoText)
{
    test::TempFolder dir;
    EXPECT_EQ(importErrorOf([&] { CsvReader r(dir.write(S("pic.csv"), QByteArray("GIF89a\0\0\1", 9))); }),
              "'pic.csv' is not a text file.");
    EXPECT_EQ(importErrorOf([&] { CsvReader r(dir.path()); }),
              "'" + dir.path().section(u'/', -1).toStdString() + "' is not a file.");
    EXPECT_EQ(importErrorOf([&] {
                  CsvReader r(dir.write(S("open.csv"), "a,\"never closed\n"));
                  readAll(r);
              }),
              "The file ends inside a quoted field.");
    const std::string tooLong =
        "A value in the file is longer than 65536 characters; it is not a collection file that can be imported.";
    const QByteArray huge = "x," + QByteArray(70000, 'v') + "\n";
    EXPECT_EQ(importErrorOf([&] {
                  CsvReader r(dir.write(S("huge.csv"), huge));
                  readAll(r);
              }),
              tooLong);
    // Counted in characters, not bytes; a quoted value that never ends is refused for its length first.
    const QByteArray atLimit = "\"" + QByteArray(65535, 'v') + "\xc3\xa9\",x\n";
    CsvReader wide(dir.write(S("wide.csv"), atLimit));
    const QList<QStringList> wideRows = readAll(wide);
    ASSERT_EQ(wideRows.size(), 1);
    EXPECT_EQ(wideRows.at(0).at(0).size(), 65536);
    EXPECT_EQ(importErrorOf([&] {
                  CsvReader r(dir.write(S("open.csv"), "a,\"" + QByteArray(3 << 20, 'v')));
                  readAll(r);
              }),
              tooLong);
    EXPECT_EQ(importErrorOf([&] {
                  CsvReader r(dir.write(S("late.csv"), "a,b\n" + QByteArray(300000, 'v') + QByteArray("\0", 1)));
                  readAll(r);
              }),
              tooLong);
}

// A row as the importer writes it, the long way: through QString, cut, then UTF-8.
ImportRow rowThroughQString(ImportRecord record)
{
    ImportRow row;
    row.cut = cutToFieldLimits(record);
    for (int f = 0; f < kImportFieldCount; ++f)
        row.values[size_t(f)] = record[size_t(f)].toStdString();
    return row;
}

TEST(ImportRows, ValuesGoInAsTheirTextWouldHaveThem)
{
    using F = ImportField;
    const QVector<F> mapping{F::Title, F::Stars, F::Stars, F::Category, F::Media, F::Volume, F::Location, F::Notes};
    const std::string a48(48, 'a'), a49(49, 'a');
    const struct {
        const char* name;
        QByteArray line;
        std::array<std::string, kImportFieldCount> values;
        int cut;
    } utf8Cases[] = {
        {"blanks of every kind at both ends",
         "\xc2\xa0 Title\xe3\x80\x80,\xe2\x80\x83"
         "A\t,\xc2\x85 B ,\"  Drama\r\n\",DVD,\xe2\x80\xaf,,\xe2\x80\xa8",
         {"Title", "A, B", "Drama", "DVD", "", "", ""},
         0},
        {"cut by characters, not bytes",
         QByteArray::fromStdString(a49)
             + "\xc3\xa9"
               "bbb,,,,,123456,Shelf by the window,",
         {a49 + "\xc3\xa9", "", "", "", "12345", "Shelf by the wi", ""},
         3},
        {"a blank where the cut falls is dropped",
         QByteArray::fromStdString(a48) + " \xe2\x80\x83zzz,,,,,1234 5,",
         {a48, "", "", "", "1234", "", ""},
         2},
        {"a character of two units across the cut",
         QByteArray::fromStdString(a49) + "\xf0\x9f\x98\x80x,\xf0\x9f\x98\x80,",
         {},
         -1},
        {"bytes that are no UTF-8",
         "\xff"
         "T,\xed\xa0\x80,\xef\xbf\xbe",
         {},
         -1},
        {"a quoted value with line breaks and quotes",
         "\"Say \"\"hi\"\"\r\n\",,,,,,,\"Line 1\nLine 2\"",
         {"Say \"hi\"", "", "", "", "", "", "Line 1\nLine 2"},
         0},
    };
    const auto rowsOf = [&](const QString& path) {
        CsvImportSource fast(path, {}, mapping, false), slow(path, {}, mapping, false);
        QList<std::pair<ImportRow, ImportRow>> rows;
        ImportRow row;
        ImportRecord record;
        while (fast.nextRow(row) && slow.next(record))
            rows << std::pair{row, rowThroughQString(record)};
        EXPECT_FALSE(slow.next(record));
        return rows;
    };
    for (const auto& c : utf8Cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        const auto rows = rowsOf(dir.write(S("in.csv"), c.line + "\r\n"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].first.values, rows[0].second.values);
        EXPECT_EQ(rows[0].first.cut, rows[0].second.cut);
        if (c.cut >= 0) {
            EXPECT_EQ(rows[0].first.values, c.values);
            EXPECT_EQ(rows[0].first.cut, c.cut);
        }
    }

    test::TempFolder dir;
    const auto rows = rowsOf(dir.write(S("ansi.csv"), "\xa0"
                                                      "Caf\xe9\xa0,\x80 \x81,\x85\n"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first.values, rows[0].second.values);
    EXPECT_EQ(rows[0].first.values[0], "Caf\xc3\xa9");
    EXPECT_EQ(rows[0].first.values[1], "\xe2\x82\xac \xc2\x81, \xe2\x80\xa6");
}

TEST(ImportMapping, GuessesFromHeadings)
{
    using F = ImportField;
    EXPECT_EQ(guessImportMapping(
                  {S("Title"), S("Star(s)"), S("Category Type"), S("Media Type"), S("Vol#"), S("Location")}),
              (QVector<F>{F::Title, F::Stars, F::Category, F::Media, F::Volume, F::Location}));
    EXPECT_EQ(guessImportMapping({S(" Genre "), S("Year"), S("Film"), S("Name"), S("Comments")}),
              (QVector<F>{F::Category, F::Skip, F::Title, F::Skip, F::Notes}));
}

// ---- Collection files -----------------------------------------------------------------------

const QByteArray kTellico = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tellico PUBLIC "-//Robby Stephenson/DTD Tellico V11.0//EN" "http://periapsis.org/tellico/dtd/v11/tellico.dtd">
<tellico xmlns="http://periapsis.org/tellico/" syntaxVersion="11">
 <collection title="My Videos" type="3">
  <fields>
   <field name="_default"/>
   <field flags="0" title="Shelf Volume" category="Personal" format="4" type="1" name="shelfvol"/>
   <field flags="0" title="Location" category="Personal" format="4" type="1" name="location"/>
  </fields>
  <entry id="1">
   <title>The Paper Lantern</title>
   <medium>DVD</medium>
   <genres><genre>Drama</genre><genre>Mystery</genre></genres>
   <casts>
    <cast><column>Ada Marlowe</column><column>Nell</column></cast>
    <cast><column>Björn Varga</column><column>Tom</column></cast>
   </casts>
   <shelfvol>12</shelfvol>
   <location>Attic</location>
   <plot>A plot.</plot>
   <comments>Bought &amp; kept.</comments>
   <year>1999</year>
  </entry>
  <entry id="2">
   <title>Quiet Harbour</title>
   <medium>VHS</medium>
   <plot>Only a plot.</plot>
  </entry>
 </collection>
</tellico>
)";

const QByteArray kGcstar = R"(<?xml version="1.0" encoding="UTF-8"?>
<collection type="GCfilms" items="2" version="1.7.3">
 <information><maxId>2</maxId></information>
 <item id="1" title="Copper Canyon" original="" format="Blu-ray" location="Shelf A" seen="1" rating="7">
  <actors>
   <line><col>Celia Okafor</col><col>Lead</col></line>
   <line><col>Hugo Sato</col></line>
  </actors>
  <genre><line><col>Western</col></line><line><col>Drama</col></line></genre>
  <synopsis>Dust.</synopsis>
  <comment></comment>
 </item>
 <item id="2" title="Winter Signal" format="" location="">
  <synopsis></synopsis>
  <comment>Taped from TV</comment>
 </item>
</collection>
)";

const ImportRecord kLantern{S("The Paper Lantern"),
                            S("Ada Marlowe, Björn Varga"),
                            S("Drama, Mystery"),
                            S("DVD"),
                            S("12"),
                            S("Attic"),
                            S("Bought & kept.")};

QString writeZip(const test::TempFolder& dir, const QString& name, const char* entry, const QByteArray& bytes)
{
    const QString path = dir.file(name);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    zip_file_add(z, entry, src, ZIP_FL_ENC_UTF_8);
    zip_close(z);
    return path;
}

TEST(CollectionReader, ReadsTellicoBareAndZipped)
{
    test::TempFolder dir;
    for (const QString& path :
         {dir.write(S("tellico.xml"), kTellico), writeZip(dir, S("videos.tc"), "tellico.xml", kTellico)}) {
        SCOPED_TRACE(path.toStdString());
        CollectionReader reader(path);
        EXPECT_EQ(reader.format(), CollectionFormat::Tellico);
        const QList<ImportRecord> rows = readAll(reader);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.at(0), kLantern);
        EXPECT_EQ(rows.at(1), (ImportRecord{S("Quiet Harbour"), {}, {}, S("VHS"), {}, {}, S("Only a plot.")}));
    }
}

TEST(CollectionReader, ReadsGcstarFilms)
{
    test::TempFolder dir;
    CollectionReader reader(dir.write(S("films.gcs"), kGcstar));
    EXPECT_EQ(reader.format(), CollectionFormat::Gcstar);
    const QList<ImportRecord> rows = readAll(reader);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (ImportRecord{S("Copper Canyon"),
                                        S("Celia Okafor, Hugo Sato"),
                                        S("Western, Drama"),
                                        S("Blu-ray"),
                                        {},
                                        S("Shelf A"),
                                        S("Dust.")}));
    EXPECT_EQ(rows.at(1), (ImportRecord{S("Winter Signal"), {}, {}, {}, {}, {}, S("Taped from TV")}));
}

TEST(CollectionReader, RefusesOtherCollectionsAndBadFiles)
{
    test::TempFolder dir;
    QByteArray books = kTellico;
    books.replace("type=\"3\"", "type=\"2\"");
    QByteArray gcbooks = kGcstar;
    gcbooks.replace("GCfilms", "GCbooks");
    const QByteArray bomb = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>
<tellico><collection type="3"><entry><title>&lol2;</title></entry></collection></tellico>)";
    QByteArray broken = kTellico;
    broken.replace("</medium>", "</mediu>");
    const struct {
        QString path;
        std::string message;
    } cases[] = {
        {dir.write(S("books.xml"), books), "'books.xml' cannot be imported: it is not a video collection."},
        {dir.write(S("books.gcs"), gcbooks), "'books.gcs' cannot be imported: it is not a collection of films."},
        {dir.write(S("bomb.xml"), bomb), "'bomb.xml' cannot be imported: the file declares entities of its own."},
        {dir.write(S("broken.xml"), broken),
         "'broken.xml' cannot be imported: line 12: Opening and ending tag mismatch."},
        {dir.write(S("other.xml"), "<?xml version=\"1.0\"?><library/>"),
         "'other.xml' cannot be imported: it is neither a Tellico nor a GCstar file."},
        {writeZip(dir, S("nothing.tc"), "images/a.png", "png"),
         "'nothing.tc' holds no tellico.xml: it is not a Tellico file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(importErrorOf([&] {
                      CollectionReader r(c.path);
                      readAll(r);
                  }),
                  c.message);
    }
}

// ---- Writing into a catalogue -----------------------------------------------------------------

struct ImportFixture : ::testing::Test {
    test::TempFolder dir;
    QString path = test::makeCatalogue(dir, S("c.mdb"),
                                       {{S("The Paper Lantern"), S("X"), S("Drama"), S("DVD"), S("1"), {}, {}},
                                        {S("Velvet Tide"), {}, {}, {}, S("2"), {}, {}}});
    Engine engine;
    std::shared_ptr<Database> db = engine.open(path);

    QList<QStringList> rows(const char* sql)
    {
        QList<QStringList> out;
        Statement st(db->handle(), QString::fromUtf8(sql));
        while (st.step()) {
            QStringList r;
            for (int c = 0; c < sqlite3_column_count(st.get()); ++c)
                r << st.value(c).toString();
            out << r;
        }
        return out;
    }
    QByteArray digest()
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const char* sql :
             {"SELECT * FROM Recordings ORDER BY RecID", "SELECT * FROM Categories", "SELECT * FROM Media"}) {
            for (const QStringList& r : rows(sql))
                h.addData(QByteArray(r.join(u'\x1f').toUtf8() + '\x1e'));
        }
        return h.result();
    }
};

TEST_F(ImportFixture, PlanCountsAndRunWritesTheSame)
{
    const QByteArray csv = "Title,Cast,Genre,Format,Vol,Shelf,Notes\n"
                           "the paper lantern  ,A,Drama,DVD,3,Attic,dup\n" // exists (case, trailing blanks)
                           ",Nobody,Drama,DVD,4,,no title\n"
                           "Amber Orchard,\"Zoë Quill, Sven Ashby\",Puppetry,Betamax,123456,Shelf by the window,\n"
                           "Amber Orchard,B,puppetry,BETAMAX,5,,second copy\n";
    const QString file = dir.write(S("in.csv"), csv);
    auto source = [&] {
        return CsvImportSource(file, {}, guessImportMapping(S("Title,Cast,Genre,Format,Vol,Shelf,Notes").split(u',')),
                               true);
    };
    TitleImporter importer(*db);
    CsvImportSource planned = source();
    const ImportSummary plan = importer.plan(planned, ExistingTitles::Skip);
    EXPECT_EQ(plan.rowsRead, 4);
    EXPECT_EQ(plan.added, 2);
    EXPECT_EQ(plan.skippedExisting, 1);
    EXPECT_EQ(plan.skippedNoTitle, 1);
    EXPECT_EQ(plan.valuesCut, 2); // volume and location
    EXPECT_EQ(plan.newCategories, QStringList{S("Puppetry")});
    EXPECT_EQ(plan.newMedia, QStringList{S("Betamax")});
    EXPECT_EQ(rows("SELECT count(*) FROM Recordings"), (QList<QStringList>{{S("2")}}));

    CsvImportSource run = source();
    const ImportSummary done = importer.run(run, ExistingTitles::Skip);
    EXPECT_EQ(done.added, plan.added);
    EXPECT_EQ(rows("SELECT [Video Title],[Star(s)],[Category Type],[Media Type],[Volume #],Location,Notes "
                   "FROM Recordings WHERE RecID > 2 ORDER BY RecID"),
              (QList<QStringList>{{S("Amber Orchard"), S("Zoë Quill, Sven Ashby"), S("Puppetry"), S("Betamax"),
                                   S("12345"), S("Shelf by the wi"), QString()},
                                  {S("Amber Orchard"), S("B"), S("puppetry"), S("BETAMAX"), S("5"), QString(),
                                   S("second copy")}}));
    EXPECT_EQ(rows("SELECT count(*) FROM Categories WHERE Item = 'Puppetry'"), (QList<QStringList>{{S("1")}}));
    EXPECT_EQ(rows("SELECT count(*) FROM Media WHERE Item = 'Betamax'"), (QList<QStringList>{{S("1")}}));
}

TEST_F(ImportFixture, AddAnywayKeepsTitlesThatExist)
{
    TitleImporter importer(*db);
    CollectionImportSource source(dir.write(S("t.xml"), kTellico));
    const ImportSummary done = importer.run(source, ExistingTitles::AddAnyway);
    EXPECT_EQ(done.added, 2);
    EXPECT_EQ(rows("SELECT count(*) FROM Recordings WHERE [Video Title] = 'The Paper Lantern'"),
              (QList<QStringList>{{S("2")}}));
}

TEST_F(ImportFixture, CancelOrABadRowLateInTheFileWritesNothing)
{
    const QByteArray before = digest();
    QByteArray csv = "Title,Genre\n";
    for (int i = 0; i < 5000; ++i)
        csv += "Title " + QByteArray::number(i) + ",Genre " + QByteArray::number(i % 7) + "\n";
    const QString good = dir.write(S("good.csv"), csv);
    const QString bad = dir.write(S("bad.csv"), csv + "\"never closed,x\n");
    const QVector<ImportField> mapping{ImportField::Title, ImportField::Category};

    TitleImporter importer(*db);
    CsvImportSource cancelled(good, {}, mapping, true);
    int calls = 0;
    const ImportSummary s = importer.run(cancelled, ExistingTitles::Skip, [&](int) { return ++calls < 2; });
    EXPECT_TRUE(importer.cancelled());
    EXPECT_EQ(s.added, 0);
    EXPECT_EQ(digest(), before);

    CsvImportSource broken(bad, {}, mapping, true);
    EXPECT_EQ(importErrorOf([&] { importer.run(broken, ExistingTitles::Skip); }),
              "The file ends inside a quoted field.");
    EXPECT_EQ(digest(), before);
    EXPECT_TRUE(sortKeysIntact(db->handle())) << "the sort orders' indexes and triggers are back as they were";

    CsvImportSource ok(good, {}, mapping, true);
    EXPECT_EQ(importer.run(ok, ExistingTitles::Skip).added, 5000);
    EXPECT_FALSE(importer.cancelled());
    EXPECT_EQ(rows("SELECT count(*) FROM Recordings"), (QList<QStringList>{{S("5002")}}));
}

// Added titles take the numbers after the highest the table ever gave out, as single adds do.
TEST_F(ImportFixture, TitlesTakeTheNumbersThatFollow)
{
    db->exec(S("DELETE FROM Recordings WHERE RecID = 2"));
    QByteArray csv = "Title,Genre\n";
    for (int i = 0; i < 100; ++i)
        csv += "Title " + QByteArray::number(i) + ",Genre " + QByteArray::number(i % 3) + "\n";
    TitleImporter importer(*db);
    CsvImportSource source(dir.write(S("in.csv"), csv), {}, {ImportField::Title, ImportField::Category}, true);
    EXPECT_EQ(importer.run(source, ExistingTitles::AddAnyway).added, 100);
    EXPECT_EQ(rows("SELECT min(RecID), max(RecID), count(*) FROM Recordings WHERE RecID > 1"),
              (QList<QStringList>{{S("3"), S("102"), S("100")}}));
    EXPECT_EQ(rows("SELECT count(*) FROM Recordings WHERE RecID > 1 AND [Video Title] IS NOT 'Title ' || (RecID - 3)"),
              (QList<QStringList>{{S("0")}}));
    EXPECT_EQ(rows("SELECT count(*) FROM Recordings AS r JOIN rs_SortKeys AS k ON k.RecID = r.RecID "
                   "WHERE k.Stale = 0 AND k.TitleKey IS rs_sortkey(r.[Video Title]) "
                   "AND k.CategoryKey IS rs_sortkey(r.[Category Type])"),
              (QList<QStringList>{{S("101")}}));
    db->exec(S("INSERT INTO Recordings ([Video Title]) VALUES ('After')"));
    EXPECT_EQ(rows("SELECT RecID FROM Recordings WHERE [Video Title] = 'After'"), (QList<QStringList>{{S("103")}}));
}

// Whether the import changes the key indexes title by title (a few titles into a fuller catalogue)
// or builds them afresh (many titles), every title ends up with its keys in place.
TEST_F(ImportFixture, SmallAndLargeImportsLeaveEveryTitleInItsPlace)
{
    const QStringList initials = S("a|É|z|Ö|7|B|é|Ç|v| s").split(u'|');
    const auto csvOf = [&](int n) {
        QByteArray csv = "Title,Cast,Genre,Format,Vol,Shelf\n";
        for (int i = 0; i < n; ++i)
            csv += (initials.at(i % initials.size())
                    + S("title %1,Star %2,%3,DVD,%4,%5\n")
                          .arg(i % 37)
                          .arg(i % 11)
                          .arg(i % 3 ? S("Drama") : S("comédie"))
                          .arg(i % 5 ? QString::number(i / 4) : QString())
                          .arg(i % 2 ? S("Shelf") : QString()))
                       .toUtf8();
        return csv;
    };
    const QVector<ImportField> mapping = guessImportMapping(S("Title,Cast,Genre,Format,Vol,Shelf").split(u','));
    TitleImporter importer(*db);
    for (int n : {3000, 1}) {
        SCOPED_TRACE(n);
        CsvImportSource source(dir.write(S("many.csv"), csvOf(n)), {}, mapping, true);
        EXPECT_EQ(importer.run(source, ExistingTitles::AddAnyway).added, n);
        EXPECT_TRUE(sortKeysIntact(db->handle()));
        EXPECT_EQ(rows("SELECT count(*), sum(Stale) FROM rs_SortKeys"), rows("SELECT count(*), 0 FROM Recordings"));
        EXPECT_EQ(rows(
                      "SELECT count(*) FROM Recordings AS r JOIN rs_SortKeys AS k ON k.RecID = r.RecID "
                      "WHERE k.TitleKey IS NOT rs_sortkey(r.[Video Title]) OR k.StarKey IS NOT rs_sortkey(r.[Star(s)]) "
                      "OR k.CategoryKey IS NOT rs_sortkey(r.[Category Type]) "
                      "OR k.MediaKey IS NOT rs_sortkey(r.[Media Type]) OR k.VolumeKey IS NOT rs_sortkey(r.[Volume #]) "
                      "OR k.LocationKey IS NOT rs_sortkey(r.Location)"),
                  (QList<QStringList>{{S("0")}}));
    }
    db.reset();
    engine.closeDefaultWorkspace();
    QProcess stock;
    stock.start(S("sqlite3"), {path, S("PRAGMA integrity_check; SELECT count(*) FROM TitleSort;")});
    ASSERT_TRUE(stock.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(stock.readAllStandardOutput()), S("ok\n3003\n"));
}

} // namespace
} // namespace rs
