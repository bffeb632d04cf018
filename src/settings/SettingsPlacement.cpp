/*
 * Decides which settings file the program uses: the one in the program folder, or a per-user one
 * when that folder is shared. On first use in a shared folder it seeds the user's file from the
 * shipped one and points it at a private copy of the sample. When the user's file can't be written
 * it falls back to the shipped path. In the result, the second value marks the user's own file and
 * the third that this call created it.
 */
#include "settings/SettingsPlacement.h"

#include "common/Platform.h"
#include "settings/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace rs {

namespace {

const QString kSettingsName = QStringLiteral("Reelshlf.ini");
const QString kSampleName = QStringLiteral("Sample.mdb");

bool sharedProgramFolder(const QString& programFolder)
{
    // The marker makes a folder count as shared even when this user could write to it.
    const QFileInfo folder(programFolder);
    return QFileInfo::exists(joinPath(programFolder, QString::fromLatin1(kSharedFolderMarker))) || !folder.isWritable();
}

// Copies the shipped sample into the user's data folder once; the copy is the user's to change.
QString copySample(const QString& programFolder, const QString& dataFolder)
{
    const QString shipped = joinPath(programFolder, kSampleName);
    const QString target = joinPath(dataFolder, kSampleName);
    if (!FileExists(shipped) || !QDir().mkpath(dataFolder))
        return QString();
    // An existing copy may hold the user's changes, so it is returned untouched.
    if (QFileInfo::exists(target))
        return target;
    const QString part = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a part file left by an interrupted run would block the
    // copy.
    QFile::remove(part);
    if (!QFile::copy(shipped, part))
        return QString();
    // The copy takes over the shipped file's permissions, which may be read-only; the owner needs
    // to write to it.
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Renaming last means the final name does not appear on a half-copied file.
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return QString();
    }
    return target;
}

} // namespace

UserFolders standardUserFolders()
{
    const QString app = QStringLiteral("Reelshelf");
    return UserFolders{joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), app),
                       joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), app)};
}

SettingsPlacement placeSettingsFile(const QString& programFolder, const UserFolders& user, bool mayCreate)
{
    const QString shipped = joinPath(programFolder, kSettingsName);
    if (!sharedProgramFolder(programFolder))
        return SettingsPlacement{shipped, false, false};

    const QString own = joinPath(user.config, kSettingsName);
    if (QFileInfo::exists(own))
        return SettingsPlacement{own, true, false};
    // Without leave to create, nothing is written and no sample is copied.
    if (!mayCreate)
        return SettingsPlacement{shipped, false, false};

    QFile source(shipped);
    // Stays empty when the shipped file can't be opened; the user's file then starts from an empty
    // document.
    QByteArray bytes;
    if (source.open(QIODevice::ReadOnly))
        bytes = source.readAll();
    IniDocument doc = IniDocument::fromBytes(bytes);
    const QString sample = copySample(programFolder, user.data);
    // A failed sample copy is no reason to stop: the settings are still written, with the shipped
    // entries unchanged.
    if (!sample.isEmpty()) {
        doc.setValue(QStringLiteral("Files"), QStringLiteral("1recf"), QDir::toNativeSeparators(sample));
        doc.setValue(QStringLiteral("Files"), QStringLiteral("autol"), QStringLiteral("True"));
    }
    if (!QDir().mkpath(user.config) || !writeFileAtomically(own, doc.toBytes()))
        return SettingsPlacement{shipped, false, false}; // the shipped file, read as it stands
    return SettingsPlacement{own, true, true};
}

} // namespace rs
