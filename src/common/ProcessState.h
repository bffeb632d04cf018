#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace rs {

// Preferences as LoadPrefs settles them from section "Prefs" (and "Files" autol).
struct Prefs {
    QString version;                                      // dver, kept only
    bool showToolTips = true;                             // dtips
    int zoom = 0;                                         // dzoom
    QString sortField;                                    // dsort, trimmed; empty means "Video Title"
    QString searchField;                                  // dsrch, trimmed
    QString criterion;                                    // dcrit, trimmed
    QString fontName = QStringLiteral("Times New Roman"); // dfont
    double fontSize = 12.0;                               // dsize
    QString fontWeight = QStringLiteral("Normal");        // dbold: "Bold" or "Normal"
    // The report font as last saved, for the preferences dialog.
    QString savedFontName = QStringLiteral("Times New Roman");
    double savedFontSize = 12.0;
    QString savedFontWeight = QStringLiteral("Normal");
    QString defaultDrive;                   // ddrv, at most 2 characters
    QString defaultDir;                     // ddir
    QString printer = QStringLiteral(",,"); // dprtr: device "," driver "," port
    int paperSize = 0;                      // dpgsz
    int firstPageTopMargin = 1;             // dmrg1, whole inches, at least 1
    int reportStyle = 0;                    // dstyl, 0..2
    QString userName;                       // dnam1
    bool printUserName = false;             // dftr
};

// The catalogue program's process-wide state. One object, created at start-up and handed to
// what needs it; tests build their own with a temporary program folder.
struct ProcessState {
    QString programFolder; // folder of the executable, no trailing separator
    QString settingsPath;  // programFolder + "/Reelshlf.ini"
    QString helpPath;      // the help pages' folder; What's This texts come from the controls
    QString storeName = QStringLiteral("Reelshelf1");
    QDateTime startTime;
    bool startupComplete = false;

    QString currentFile; // empty: no file open
    std::int32_t recordCount = 0;
    bool busy = false;
    bool skipRowChange = false;
    int currentGridRow = 0;
    std::int16_t currentSortCode = -1;
    bool filterInEffect = false;
    bool autoload = false;
    bool highColor = true;

    std::array<QString, 4> recentFiles;
    QStringList categories;
    QStringList media;

    Prefs prefs;

    // Fills the paths that follow from the program folder.
    void setProgramFolder(const QString& folder);
};

} // namespace rs
