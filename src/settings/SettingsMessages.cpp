/*
 * Builds the texts of the settings and preferences messages, so that wording, icon and buttons
 * stay in one place. The functions only return a Message and show nothing; the caller hands it to
 * a Prompt, as WriteIniKey does with dataNotSaved.
 */
#include "settings/SettingsMessages.h"

namespace rs::msg {

Message dataNotSaved(const QString& file)
{
    return {MsgIcon::Warning, QStringLiteral("DATA NOT SAVED"),
            QStringLiteral("Error saving your data to the ") + file + QStringLiteral(" file ... please investigate."),
            MsgButtons::Ok};
}

Message defaultPathError(bool driveFailed, bool folderFailed, const QString& errors)
{
    // The ending shared by all three openings below; it starts without a blank, so each opening
    // has to end with one.
    const QString reset =
        QStringLiteral("could not be accessed.  Resetting to the current application drive and path.");
    QString text;
    // Both flags give "Drive and/or Directory", the folder flag alone gives "Directory", and
    // everything else gives "Drive", including a call with neither flag set.
    if (folderFailed)
        text = (driveFailed ? QStringLiteral("Your default Drive and/or ") : QStringLiteral("Your default "))
               + QStringLiteral("Directory ") + reset;
    else
        text = QStringLiteral("Your default Drive ") + reset;
    // The brackets are added even when errors is empty, which then shows as " []".
    return {MsgIcon::Warning, QStringLiteral("Default File Path error"),
            text + QStringLiteral(" [") + errors + QLatin1Char(']'), MsgButtons::Ok};
}

Message noValidPrinter()
{
    return {MsgIcon::Information, QStringLiteral("Unable to proceed..."),
            QStringLiteral("You must select a valid Windows printer first."), MsgButtons::Ok};
}

Message selectPrinterFont()
{
    return {MsgIcon::Information, QStringLiteral("SELECT A PRINTER FONT"),
            QStringLiteral(
                "For the best looking results you should use a scaleable, proportionally spaced TrueType font.  ")
                + QStringLiteral("(The program's 'default' font is 12 point Times New Roman.)"),
            MsgButtons::Ok};
}

Message prefsSaved()
{
    return {MsgIcon::Information, QStringLiteral("Please note..."),
            QStringLiteral("Some of your changed settings will not take effect ")
                + QStringLiteral("until the next time you start the program."),
            MsgButtons::Ok};
}

Message prefsSaveError(const QString& error)
{
    // The error text runs straight into "Verify", so the caller has to end it with its own blank
    // or line break.
    return {MsgIcon::Information, QStringLiteral("Error During Save"),
            error + QStringLiteral("Verify that your Reelshlf.INI file is present in your program folder and ")
                + QStringLiteral("try again. (Or click Cancel to restore previous settings.)"),
            MsgButtons::Ok};
}

Message confirmResetPrefs()
{
    // Asks with Yes and No, unlike the other messages here, so the caller has to look at the
    // answer.
    return {MsgIcon::Question, QStringLiteral("PLEASE CONFIRM ACTION..."),
            QStringLiteral("Do you really want to reset ALL defaults to the original program settings?"),
            MsgButtons::YesNo};
}

Message noHelpForProject(const QString& caption)
{
    return {MsgIcon::None, caption,
            QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."),
            MsgButtons::Ok};
}

} // namespace rs::msg
