// Editing a large catalogue: from Save (or the delete confirmation) until the browse grid shows the
// re-selected row, for an added, an edited and a deleted title and for a volume of 1 000 titles
// deleted at once; and resident memory over 100 edits in a row.
//
//   rs_bench_edit [titles]      (catalogue generated once into $RS_BENCH_DIR, copied for each run)
//
// The grid is the real browse panel over Data1 (TitleSort), the editor the real frmRSData; the
// message boxes answer at once.

#include "CatalogueGenerator.h"
#include "browse/BrowseGridModel.h"
#include "browse/ui/BrowsePanel.h"
#include "catalogue/Database.h"
#include "catalogue/EditCommands.h"
#include "catalogue/ListStore.h"
#include "catalogue/TitleStore.h"
#include "catalogue/Transaction.h"
#include "catalogue/ui/frmRSData.h"
#include "common/Dialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace rs;

namespace {

QElapsedTimer clockFromSave;
double storedAt = 0; // ms from Save until the editor closed, the title stored

// Answers every box at once; a deletion's confirmation starts the clock.
class QuickPrompt final : public Prompt {
public:
    MsgAnswer message(const Message& msg) override
    {
        if (msg.title == QLatin1String("Please confirm deletion..."))
            clockFromSave.start();
        else if (msg.icon == MsgIcon::Critical || msg.icon == MsgIcon::Warning)
            std::fprintf(stderr, "message: %s: %s\n", qPrintable(msg.title), qPrintable(msg.text));
        return msg.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

class NoShell final : public Shell {
public:
    bool openUrl(const QString&) override { return true; }
    bool openFile(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
};

class NoDialogs final : public Dialogs {
public:
    int run(QDialog&) override { return 0; }
};

// The editor as a user drives it: fields filled, then Save, which starts the clock.
class BenchWindows final : public EditorWindows {
public:
    BenchWindows(DataSource& data1, const Services& services) : m_data1(data1), m_services(services) {}
    QString nextTitle;
    TitleOutcome runTitleEditor(const QString& mode, TitleBuffer& buffer) override
    {
        frmRSData::Setup setup;
        setup.mode = mode;
        setup.categories = ListStore(m_data1.database(), QStringLiteral("Categories")).load();
        setup.media = ListStore(m_data1.database(), QStringLiteral("Media")).load();
        frmRSData editor(setup, buffer, m_data1.database(), m_services);
        editor.txtDetail(VideoTitle)->setText(nextTitle);
        if (mode.startsWith(QLatin1String("Add"))) {
            editor.cboCategory()->setCurrentIndex(0);
            editor.cboMedia()->setCurrentIndex(0);
            editor.txtDetail(VolumeNo)->setText(QStringLiteral("B1"));
        }
        clockFromSave.start();
        editor.cmdData_Click(0);
        if (editor.isVisible() || mode.startsWith(QLatin1String("Edit")))
            editor.cmdData_Click(3);
        storedAt = double(clockFromSave.nsecsElapsed()) / 1e6;
        return {editor.property("tag").toString(), editor.savedKeys()};
    }
    ListOutcome runListEditor(const QString&) override { return {}; }

private:
    DataSource& m_data1;
    Services m_services;
};

class PanelView final : public EditView {
public:
    PanelView(BrowsePanel& panel) : m_panel(panel) {}
    QString detailText(int index) override { return m_panel.detailText(index); }
    QString recordCountLabel() const override { return m_panel.recordCountLabel(); }
    void setRecordCountLabel(const QString& text) override { m_panel.setRecordCountLabel(text); }
    void setGridRecords(int count) override
    {
        m_panel.setGridRows(std::max(count + 1, 2));
        m_panel.model()->reloadRows();
    }
    void showGridRow(int row) override
    {
        m_panel.setGridCurrentRow(row, 0);
        const QModelIndex index = m_panel.model()->index(row - 1, 0);
        if (index.isValid() && !m_panel.isRowVisible(row))
            m_panel.grid()->scrollTo(index, QAbstractItemView::PositionAtCenter);
        m_panel.selectRow(row);
        m_panel.focusGrid();
    }
    void setGridRepaint(bool on) override { m_panel.grid()->setUpdatesEnabled(on); }
    void setStatusText(const QString&) override {}
    void EnableMenus() override {}
    void typeListReloaded(const QString&) override {}

private:
    BrowsePanel& m_panel;
};

long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

double heapMb()
{
#ifdef __GLIBC__
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1048576.0;
#else
    return 0;
#endif
}

// Until the grid has painted what the edit left current.
double untilShown(QTableView* grid)
{
    QApplication::processEvents();
    grid->viewport()->repaint();
    return double(clockFromSave.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int titles = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QString dir = qEnvironmentVariable("RS_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/reelshelf-bench");
    QDir().mkpath(dir);
    const QString source = dir + QStringLiteral("/engine-%1.mdb").arg(titles);
    if (!QFileInfo::exists(source)) {
        QElapsedTimer gen;
        gen.start();
        bench::generateCatalogue(source, titles);
        std::printf("generated %d titles in %.1f s\n", titles, double(gen.elapsed()) / 1000.0);
    }
    const QString path = dir + QStringLiteral("/edit-%1.mdb").arg(titles);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::copy(source, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    ProcessState state;
    QuickPrompt prompt;
    NoShell shell;
    NoDialogs dialogs;
    Services services;
    services.prompt = &prompt;
    services.shell = &shell;
    services.dialogs = &dialogs;

    Engine engine;
    DataSource data1(engine);
    data1.setDatabaseName(path);
    data1.setRecordSource(QStringLiteral("TitleSort"));
    state.busy = true;
    data1.refresh();
    state.currentFile = path;
    state.recordCount = data1.recordset()->recordCount();

    // A volume of 1 000 titles to delete later, stored in one go.
    {
        TitleStore store(data1.database());
        Transaction t(*data1.database());
        for (int i = 0; i < 1000; ++i) {
            TitleRecord r;
            r[VideoTitle] = QStringLiteral("Bench volume title %1").arg(i, 4, 10, QLatin1Char('0'));
            r[CategoryType] = QStringLiteral("Drama");
            r[MediaType] = QStringLiteral("DVD");
            r[VolumeNo] = QStringLiteral("KILO");
            store.add(r);
        }
        t.commit();
        data1.refresh();
        state.recordCount = data1.recordset()->recordCount();
    }
    state.busy = false;

    BrowsePanel panel(state, data1);
    panel.resize(1000, 700);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        std::fprintf(stderr, "panel not exposed; paint times may be off\n");
    panel.FixGridCols();
    panel.setRecordCountLabel(QStringLiteral("Records in file: %1").arg(state.recordCount));
    panel.selectFirstRow();
    QApplication::processEvents();

    BenchWindows windows(data1, services);
    PanelView view(panel);
    EditCommands commands(state, services, data1, windows, view);
    QTableView* grid = panel.grid();
    QRandomGenerator rng(7);
    auto goToRandom = [&] {
        const int pos = int(rng.bounded(quint32(state.recordCount)));
        state.currentGridRow = pos + 1;
        data1.recordset()->setAbsolutePosition(pos);
        panel.setGridCurrentRow(pos + 1, 0);
        QApplication::processEvents();
    };
    auto check = [&](const QString& title) {
        if (panel.detailText(VideoTitle) != title || panel.gridCurrentRow() != state.currentGridRow
            || panel.model()->cellText(panel.gridCurrentRow(), 0) != title)
            std::fprintf(stderr, "the grid does not show '%s' (row %d shows '%s')\n", qPrintable(title),
                         panel.gridCurrentRow(), qPrintable(panel.model()->cellText(panel.gridCurrentRow(), 0)));
    };
    auto randomTitle = [&] {
        static const char* words[] = {"Alpha", "Night", "River", "Zebra", "Moon", "Echo", "Garden", "Tango"};
        return QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(words[rng.bounded(8u)]),
                                              QString::fromLatin1(words[rng.bounded(8u)]))
            .arg(rng.bounded(100000u));
    };

    std::printf("rs_bench_edit: %d titles, TitleSort, grid %dx%d; from Save (or the delete confirmation) until "
                "the grid has painted the re-selected row\n",
                state.recordCount, grid->width(), grid->height());
    constexpr int Runs = 15;
    std::vector<double> adds, edits, deletes, addStored, editStored;
    for (int i = 0; i < Runs; ++i) {
        windows.nextTitle = randomTitle();
        commands.AddTitle();
        adds.push_back(untilShown(grid));
        addStored.push_back(storedAt);
        check(windows.nextTitle);

        goToRandom();
        windows.nextTitle = randomTitle();
        commands.EditTitle();
        edits.push_back(untilShown(grid));
        editStored.push_back(storedAt);
        check(windows.nextTitle);

        goToRandom();
        commands.DeleteTitle();
        deletes.push_back(untilShown(grid));
    }
    std::printf("  add a title          median %7.1f ms   worst %7.1f ms   (%d runs; stored after %.1f ms)\n",
                median(adds), *std::max_element(adds.begin(), adds.end()), Runs, median(addStored));
    std::printf("  edit a title         median %7.1f ms   worst %7.1f ms   (stored after %.1f ms)\n", median(edits),
                *std::max_element(edits.begin(), edits.end()), median(editStored));
    std::printf("  delete a title       median %7.1f ms   worst %7.1f ms\n", median(deletes),
                *std::max_element(deletes.begin(), deletes.end()));

    // The record set's part alone: one record put in its place again.
    {
        std::vector<double> place;
        for (int i = 0; i < 20; ++i) {
            const qint64 key = data1.recordset()->row(int(rng.bounded(quint32(state.recordCount)))).at(RecID).toLongLong();
            QElapsedTimer t;
            t.start();
            data1.recordset()->placeRecord(key);
            place.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("  of which the record set places one record: median %.1f ms\n", median(place));
    }

    // The volume of 1 000.
    data1.recordset()->findFirst(QStringLiteral("[Volume #] = 'KILO'"));
    state.currentGridRow = data1.recordset()->absolutePosition() + 1;
    panel.setGridCurrentRow(state.currentGridRow, 0);
    QApplication::processEvents();
    const int before = state.recordCount;
    commands.DeleteVolume();
    const double volumeMs = untilShown(grid);
    std::printf("  delete a volume of %d titles     %7.1f ms\n", before - state.recordCount, volumeMs);

    // Memory over edits in a row: the heap apart from SQLite's page cache, SQLite's own, and the
    // resident pages (anonymous, and of the mapped catalogue file), after each hundred.
    auto memoryLine = [&](int edits) {
        const double sqliteMb = double(sqlite3_memory_used()) / 1048576.0;
        std::printf("  after %3d edits: heap besides SQLite %6.1f MB, SQLite %5.1f MB, resident anonymous %6.1f MB, "
                    "file pages %6.1f MB\n",
                    edits, heapMb() - sqliteMb, sqliteMb, double(statusKb("RssAnon:")) / 1024.0,
                    double(statusKb("RssFile:")) / 1024.0);
    };
    memoryLine(0);
    for (int i = 1; i <= 300; ++i) {
        goToRandom();
        windows.nextTitle = randomTitle();
        commands.EditTitle();
        untilShown(grid);
        if (i % 100 == 0)
            memoryLine(i);
    }
    return 0;
}
