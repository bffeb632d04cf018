#pragma once

#include <QString>

namespace rs {

// Where a program keeps the settings file, and the first-run set-up of a user's own copy.
//
// A program folder the user can write (the build's folder, a copy unpacked in the home folder)
// keeps the settings file inside it. An installed program folder is read-only and shared by every
// user (it holds the marker file kSharedFolderMarker, or cannot be written): then each user has
// a settings file of their own in their configuration folder, made from the shipped one the first
// time. That first time the sample catalogue is copied into the user's data folder and named as
// the file to open, so a newcomer starts on a full grid.
inline constexpr char kSharedFolderMarker[] = "Reelshelf.shared";

struct SettingsPlacement {
    QString settingsPath;
    bool perUser = false;    // the user's own copy, not the program folder's file
    bool createdNow = false; // made from the shipped file during this call
};

struct UserFolders {
    QString config; // the user's configuration folder for the programs
    QString data;   // the user's data folder for the programs (the sample catalogue goes here)
};

// The XDG folders for the programs: $XDG_CONFIG_HOME/Reelshelf and $XDG_DATA_HOME/Reelshelf.
UserFolders standardUserFolders();

// mayCreate false (a program that only reads the settings file): a user who has no copy yet reads
// the shipped file, and nothing is created.
SettingsPlacement placeSettingsFile(const QString& programFolder, const UserFolders& user, bool mayCreate);

} // namespace rs
