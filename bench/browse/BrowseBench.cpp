// Opening a large catalogue through the Open command until the grid shows its first rows, then
// jumping to the last row; resident memory with the file open.
//
//   rs_bench_browse [catalogue.mdb] [titles]
//
// The catalogue is generated when the file does not exist yet (1 000 000 titles by default).

#include "CatalogueGenerator.h"
#include "browse/BrowseGridModel.h"
#include "browse/ui/BrowsePanel.h"
#include "catalogue/DataFileHost.h"
#include "catalogue/DataFiles.h"
#include "catalogue/Engine.h"
#include "common/FileDialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QVBoxLayout>
#include <cstdio>

using namespace rs;

namespace {

class AnswerDialogs final : public FileDialogs {
public:
    QString path;
    std::optional<QString> openFile(const FileDialogRequest&) override { return path; }
    std::optional<QStringList> openFiles(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const FileDialogRequest&) override { return std::nullopt; }
};

class PrintingPrompt final : public Prompt {
public:
    MsgAnswer message(const Message& msg) override
    {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(msg.title), qPrintable(msg.text));
        return MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

// The main window's part in opening a file, reduced to the grid and its captions.
class PanelHost final : public DataFileHost {
public:
    PanelHost(ProcessState& state, BrowsePanel& panel) : m_state(state), m_panel(panel) {}
    void ProgInit(int) override
    {
        m_panel.setRecordCountLabel(m_state.currentFile.isEmpty()
                                        ? QStringLiteral("Records in file: (none)")
                                        : QStringLiteral("Records in file: ") + QString::number(m_state.recordCount));
    }
    void EnableMenus() override {}
    void showHoldIt(const QString&, bool) override {}
    void closeHoldIt() override {}
    void setBusyCursor(bool) override {}
    void InitGrid() override { m_panel.InitGrid(); }
    void FixGridCols() override { m_panel.FixGridCols(); }
    void clearDetails() override { m_panel.clearDetails(); }
    void selectFirstRow() override { m_panel.selectFirstRow(); }
    void focusGrid() override { m_panel.focusGrid(); }
    void setFileLoadedCaption(const QString&) override {}
    void setRecordCountLabel(const QString& text) override { m_panel.setRecordCountLabel(text); }
    void setStatusText(const QString&) override {}
    void applyPreferredSort() override {}
    void setRecentFileMenu(const QStringList&) override {}
    void setUtilitiesTag(const QString&) override {}

private:
    ProcessState& m_state;
    BrowsePanel& m_panel;
};

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int titles = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000000;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir::temp().filePath(QStringLiteral("rs-bench-%1.mdb").arg(titles));
    if (!QFileInfo::exists(path)) {
        QElapsedTimer gen;
        gen.start();
        generateCatalogue(path, titles, 1);
        std::printf("generated %d titles in %.0f ms (%s)\n", titles, ms(gen), qPrintable(path));
    }

    QTemporaryDir programFolder;
    ProcessState state;
    state.setProgramFolder(programFolder.path());
    QFile ini(state.settingsPath);
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Files]\r\nautol=False\r\n");
    ini.close();

    AnswerDialogs dialogs;
    dialogs.path = path;
    PrintingPrompt prompt;
    Services services;
    services.prompt = &prompt;
    services.files = &dialogs;

    Engine engine;
    DataSource data1(engine), dcCats(engine), dcMedia(engine);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new BrowsePanel(state, data1, &window);
    layout->addWidget(panel);
    window.resize(1200, 800);
    window.show();
    QTest::qWaitForWindowExposed(&window);
    PanelHost host(state, *panel);
    DataFileCommands commands(state, services, engine, data1, dcCats, dcMedia, host);
    panel->InitGrid();
    QApplication::processEvents();
    const long before = residentKb();

    QTableView* grid = panel->grid();
    for (int run = 1; run <= 2; ++run) {
        QElapsedTimer open;
        open.start();
        commands.OpenFileCommand();
        grid->viewport()->repaint();
        const double openMs = ms(open);
        const QString first = panel->model()->cellText(1, 0);

        QElapsedTimer last;
        last.start();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        grid->viewport()->repaint();
        const QString shown = panel->detailText(0);
        const double lastMs = ms(last);
        const int lastRow = panel->gridRows() - 1;

        QApplication::processEvents();
        std::printf("run %d: open to first rows %.1f ms (%d titles, row 1 \"%s\"); last row %.1f ms "
                    "(row %d, detail \"%s\", grid \"%s\"); resident %ld MB (before open %ld MB)\n",
                    run, openMs, state.recordCount, qPrintable(first), lastMs, state.currentGridRow,
                    qPrintable(shown), qPrintable(panel->model()->cellText(lastRow, 0)), residentKb() / 1024,
                    before / 1024);
        commands.CloseFile();
        QApplication::processEvents();
    }
    return 0;
}
