#include "catalogue/CatalogueMessages.h"

#include "catalogue/Engine.h"

namespace rs::msg {

QString engineError(const EngineError& e) { return e.description() + QStringLiteral(": ") + QString::number(e.number()); }

FileFailure fileNotFound() { return {53, QStringLiteral("File not found")}; }

FileFailure accessError() { return {75, QStringLiteral("Path/File access error")}; }

FileFailure pathNotFound() { return {76, QStringLiteral("Path not found")}; }

Message defaultPathError(bool forNewFile, const FileFailure& failure)
{
    const QString code = QStringLiteral("[#") + QString::number(failure.number) + QStringLiteral("]");
    const QString title = QStringLiteral("Error accessing default path...");
    if (forNewFile)
        return {MsgIcon::Warning, title, failure.description + crlf + code, MsgButtons::Ok};
    return {MsgIcon::Information, title, failure.description + code, MsgButtons::Ok};
}

Message invalidNewExtension(const QString& fileName)
{
    return {MsgIcon::Question, QStringLiteral("Invalid File Extension"),
            QStringLiteral("The new filename - ") + fileName + QStringLiteral(" - MUST use the '.mdb' extension.")
                + crlf + crlf
                + QStringLiteral("Do you want me to change the extension and continue with the new file creation?"),
            MsgButtons::YesNo};
}

Message newFileExists(const QString& path)
{
    return {MsgIcon::Question, QStringLiteral("File Already Exists"),
            QStringLiteral("The file '") + path.toUpper() + QStringLiteral("' already exists.") + crlf + crlf
                + QStringLiteral("Do you want to delete the existing file of the same name?"),
            MsgButtons::YesNo};
}

Message unableToDeleteExisting()
{
    const FileFailure f = accessError();
    return {MsgIcon::Information, QStringLiteral("Unable to delete existing file..."),
            f.description + QStringLiteral(": ") + QString::number(f.number) + crlf + crlf
                + QStringLiteral("Please investigate and try again."),
            MsgButtons::Ok};
}

Message unableToCreate(const QString& path, const FileFailure& failure)
{
    return {MsgIcon::Critical, QStringLiteral("Error creating file..."),
            QStringLiteral("Unable to create the new file:") + crlf + path + crlf + crlf + QStringLiteral("Error #")
                + QString::number(failure.number) + QStringLiteral(" - ") + failure.description + crlf + crlf
                + QStringLiteral("Investigate error and try again. (Note: The file named 'RSstruc.rsd' ")
                + QStringLiteral("must be present in your Reelshelf folder and the folder selected ")
                + QStringLiteral("for your new file must not be marked as 'Read Only.')"),
            MsgButtons::Ok};
}

Message errorCreatingNewFile(const EngineError& e)
{
    return {MsgIcon::None, QStringLiteral("Error creating new file"), engineError(e), MsgButtons::Ok};
}

Message invalidFileType(const QString& fileName)
{
    return {MsgIcon::Warning, QStringLiteral("Invalid File Type"),
            QStringLiteral("The selected file - ") + fileName
                + QStringLiteral(" - is not a Reelshelf (.mdb) file.  Please try again."),
            MsgButtons::Ok};
}

Message cannotFindFile(const QString& path)
{
    return {MsgIcon::Warning, QStringLiteral("UNABLE TO OPEN FILE"),
            QStringLiteral("Cannot find '") + path.toUpper() + QStringLiteral("'"), MsgButtons::Ok};
}

Message unableToOpenRecent(const QString& path)
{
    return {MsgIcon::Warning, QStringLiteral("Unable to Open File"),
            QStringLiteral("Cannot find '") + path.toUpper() + QStringLiteral("'"), MsgButtons::Ok};
}

Message errorDuringOpen(const EngineError& e)
{
    return {MsgIcon::None, QStringLiteral("Error During Open"), engineError(e), MsgButtons::Ok};
}

Message errorDuringFileOpen(const EngineError& e)
{
    return {MsgIcon::Critical, QStringLiteral("* Error During File Open *"), engineError(e), MsgButtons::Ok};
}

Message fileAlreadyOpen()
{
    return {MsgIcon::Information, QStringLiteral("Information..."), QStringLiteral("That file is currently open."),
            MsgButtons::Ok};
}

Message cannotWriteSettings()
{
    const FileFailure f = accessError();
    return {MsgIcon::Warning, QStringLiteral("Error ... please investigate"),
            QStringLiteral("Can't write to Reelshlf.ini file...") + crlf + QStringLiteral("#")
                + QString::number(f.number) + QStringLiteral(": ") + f.description,
            MsgButtons::Ok};
}

QString creatingAndLoading() { return crlf + crlf + QStringLiteral("...Creating and loading file..."); }

QString loadingData() { return crlf + crlf + QStringLiteral("...Loading Data..."); }

} // namespace rs::msg
