#include "settings/LoadPrefs.h"

#include "common/Platform.h"
#include "common/Printers.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Services.h"
#include "common/VbConvert.h"
#include "settings/IniFile.h"

#include <QFileInfo>
#include <cmath>

namespace rs {

namespace {

const QString kPrefs = QStringLiteral("Prefs");
const QString kFiles = QStringLiteral("Files");

// A prompt that says nothing, for callers that hand in no prompt seam.
class SilentPrompt final : public Prompt {
public:
    MsgAnswer message(const Message&) override { return MsgAnswer::Ok; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override {}
};

std::optional<std::int16_t> wholeNumber(const QString& text) { return ToInt16(Val(text)); }

QString defaultPrinterText(const Printers* printers)
{
    const QString none = QStringLiteral(",,");
    if (!printers)
        return none;
    const QString device = printers->defaultDevice();
    if (device.isEmpty())
        return none;
    const PrinterId id = printers->describe(device);
    if (id.device.isEmpty())
        return none;
    return TrimSpaces(id.device + QLatin1Char(',') + id.driver + QLatin1Char(',') + id.port);
}

} // namespace

void LoadPrefs(ProcessState& state, const Services& services)
{
    SilentPrompt silent;
    Prompt& prompt = services.prompt ? *services.prompt : silent;
    const QString& ini = state.settingsPath;
    Prefs& p = state.prefs;
    auto read = [&ini](const QString& section, const char* key) {
        return ReadIniKey(section, QLatin1String(key), ini);
    };

    p.version = read(kPrefs, "dver");
    p.showToolTips = ToBool(read(kPrefs, "dtips")).value_or(true);

    // Empty reads as 0; a zoom the 16-bit conversion cannot hold falls back to the whole page.
    p.zoom = wholeNumber(read(kPrefs, "dzoom")).value_or(3);

    p.sortField = TrimSpaces(read(kPrefs, "dsort"));
    p.searchField = TrimSpaces(read(kPrefs, "dsrch"));
    p.criterion = TrimSpaces(read(kPrefs, "dcrit"));

    p.fontName = read(kPrefs, "dfont");
    if (TrimSpaces(p.fontName).isEmpty()) {
        p.fontName = QStringLiteral("Times New Roman");
        p.fontSize = 12.0;
        p.fontWeight = QStringLiteral("Normal");
    } else {
        // Kept as written, blank or not positive included: the report frame raises any size under
        // 8 points to 8. Only a number no double can hold reads as nothing.
        const double size = Val(read(kPrefs, "dsize"));
        p.fontSize = std::isfinite(size) ? size : 0.0;
        const bool bold = read(kPrefs, "dbold").compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0;
        p.fontWeight = bold ? QStringLiteral("Bold") : QStringLiteral("Normal");
    }
    p.savedFontName = p.fontName;
    p.savedFontSize = p.fontSize;
    p.savedFontWeight = p.fontWeight;

    // Default data folder. Without drive letters the drive is just the folder's first two
    // characters; it keeps that format in the file.
    QString drive = read(kPrefs, "ddrv");
    if (drive.size() > 2) {
        drive = drive.left(2);
        WriteIniKey(kPrefs, QStringLiteral("ddrv"), drive, ini, prompt);
    }
    QString dir;
    if (!TrimSpaces(drive).isEmpty())
        dir = read(kPrefs, "ddir");
    if (TrimSpaces(drive).isEmpty() || TrimSpaces(dir).isEmpty()) {
        drive = state.programFolder.left(2);
        dir = state.programFolder;
    }
    if (!QFileInfo(dir).isDir())
        dir = state.programFolder;
    p.defaultDrive = drive;
    p.defaultDir = dir;

    const QString printer = TrimSpaces(read(kPrefs, "dprtr"));
    if (printer.isEmpty() || printer == QLatin1String("0") || printer == QLatin1String(",,")) {
        p.printer = defaultPrinterText(services.printers);
        // Without a settings file the program runs on defaults; start-up does not create one.
        if (FileExists(ini))
            WriteIniKey(kPrefs, QStringLiteral("dprtr"), p.printer, ini, prompt);
    } else {
        p.printer = printer;
    }

    const auto paper = wholeNumber(read(kPrefs, "dpgsz"));
    p.paperSize = !paper ? 0 : *paper < 0 ? 1 : *paper;
    const auto margin = wholeNumber(read(kPrefs, "dmrg1"));
    p.firstPageTopMargin = margin && *margin >= 1 ? *margin : 1;

    state.autoload = ToBool(read(kFiles, "autol")).value_or(false);
    ReadRecentFiles(state);

    const auto style = wholeNumber(read(kPrefs, "dstyl"));
    p.reportStyle = style && *style >= 0 && *style <= 2 ? *style : 0;

    p.userName = read(kPrefs, "dnam1");
    p.printUserName = ToBool(read(kPrefs, "dftr")).value_or(false);
}

int ReadRecentFiles(ProcessState& state)
{
    state.recentFiles.fill(QString());
    if (!FileExists(state.settingsPath)) {
        state.autoload = false;
        return 0;
    }
    int count = 0;
    for (int i = 1; i <= 4; ++i) {
        const QString entry =
            TrimSpaces(ReadIniKey(kFiles, QString::number(i) + QStringLiteral("recf"), state.settingsPath));
        if (!entry.isEmpty())
            state.recentFiles[count++] = entry;
    }
    return count;
}

} // namespace rs
