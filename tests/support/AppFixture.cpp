/*
 * Sets up the main window for tests without real dialogs, waits or user folders. The constructor
 * points the context at temporary folders and fakes, then writes a settings file and the help
 * pages. A test may adjust these before build() or start() creates the window, and afterwards
 * reads the ini file, the per-user store, modalRuns or the recorded messages. The destructor
 * closes the window and puts back the working folder.
 */
#include "AppFixture.h"

#include "CatalogueFixture.h"
#include "settings/IniFile.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace rs::test {

// ctx is built from state and fakes, so the class must go on declaring those two ahead of it.
AppTest::AppTest() : ctx{state, fakes.services()}, m_workingFolder(QDir::currentPath())
{
    state.setProgramFolder(program.path());
    ctx.userStorePath = home.file("Reelshelf1.ini");
    ctx.lockPath = home.file("Reelshlf.lock");
    ctx.colorDepth = &depth;
    // The splash waits advance the fake clock instead of sleeping.
    ctx.pause = [this](int ms) { fakes.clock.time = fakes.clock.time.addMSecs(ms); };
    // The name is recorded before onModal acts on the dialog. The result is 0, QDialog::Rejected,
    // whatever onModal did.
    fakes.dialogs.onRun = [this](QDialog& dialog) {
        modalRuns << dialog.objectName();
        if (onModal)
            onModal(dialog);
        return 0;
    };
    // A constant makes whatever is picked at random the same in each run.
    ctx.random = [] { return 0.0; };
    ctx.workArea = [] { return QRect(0, 0, 1000, 700); };
    writeSettings();
    installHelpPages();
}

void AppTest::installHelpPages() { copyHelpPages(program.path()); }

AppTest::~AppTest()
{
    // A window that is still showing goes through its normal close first; one that was never shown
    // or is already closed is just destroyed.
    if (window && window->isVisible())
        window->close();
    window.reset();
    // Start-up makes the program folder current; put back the folder the suite runs in.
    QDir::setCurrent(m_workingFolder);
}

// extraPrefs lands inside [Prefs] and must consist of whole lines ending in CRLF, or the [Files]
// header would join its last line. A non-empty files replaces the autol line, so it has to bring
// its own.
void AppTest::writeSettings(const QString& extraPrefs, const QString& files)
{
    QString text = QStringLiteral("[Prefs]\r\ndtips=True\r\ndsort=Video Title\r\ndsrch=Video Title\r\n"
                                  "dcrit=Contains\r\ndprtr=,,\r\ndstod=0\r\ndloclr=1\r\n")
                   + extraPrefs + QStringLiteral("[Files]\r\n")
                   + (files.isEmpty() ? QStringLiteral("autol=False\r\n") : files)
                   + QStringLiteral("[Sorts]\r\nnbr=5\r\n0=Video Title01\r\n1=Star(s)02\r\n2=Category Type03\r\n"
                                    "3=Media Type04\r\n4=Volume #05\r\n5=Location06\r\n"
                                    "[Srch0]\r\nnbr=6\r\n0=Video Title00\r\n1=Star(s)01\r\n2=Category Type02\r\n"
                                    "3=Media Type03\r\n4=Volume #04\r\n5=Location05\r\n6=Notes06\r\n");
    program.write("Reelshlf.ini", text.toLatin1());
}

void AppTest::setIni(const QString& section, const QString& key, const QString& value)
{
    // A failed assertion only leaves this helper; the calling test runs on.
    ASSERT_TRUE(WriteIniKey(section, key, value, state.settingsPath, fakes.prompt));
}

QString AppTest::ini(const QString& section, const QString& key) const
{
    return ReadIniKey(section, key, state.settingsPath);
}

QString AppTest::stored(const QString& name) const
{
    // A name that is not stored gives an empty string.
    QSettings s(ctx.userStorePath, QSettings::IniFormat);
    return s.value(QStringLiteral("Settings/") + name).toString();
}

void AppTest::store(const QString& name, const QString& value)
{
    QSettings s(ctx.userStorePath, QSettings::IniFormat);
    s.setValue(QStringLiteral("Settings/") + name, value);
    s.sync();
}

frmVideoDB& AppTest::build()
{
    window = std::make_unique<frmVideoDB>(ctx);
    return *window;
}

bool AppTest::start()
{
    build();
    return window->Load();
}

void AppTest::exitProgram() { window->close(); }

QString AppTest::catalogue(const QString& name, int titles)
{
    QList<TitleRow> rows;
    // Title 4 is "E Title 4" on volume 4 / 3 + 1 = 2: three titles share a volume, and the letters
    // start again at A after 26.
    for (int i = 0; i < titles; ++i)
        rows << TitleRow{QStringLiteral("%1 Title %2").arg(QChar('A' + i % 26)).arg(i),
                         QStringLiteral("Star %1").arg(i),
                         QStringLiteral("Drama"),
                         QStringLiteral("DVD"),
                         QString::number(i / 3 + 1),
                         QStringLiteral("Shelf"),
                         QString()};
    return makeCatalogue(program, name, rows);
}

QStringList AppTest::messageTitles() const
{
    QStringList titles;
    for (const Message& m : fakes.prompt.messages)
        titles << m.title;
    return titles;
}

} // namespace rs::test
