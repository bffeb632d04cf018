/*
 * Builds the message boxes and please-wait texts for compacting and repairing a data file. The
 * functions keep no state and show nothing: they return a Message with icon, caption, body and
 * buttons, or a plain string, so they can be called in any order. Showing the box and acting on
 * the answer is the caller's work. Bodies of several lines are mostly collected as a string list
 * and joined by one helper, so optional parts are simply appended to the list before the join.
 */
#include "maintenance/MaintenanceMessages.h"

#include "engine/Engine.h"

namespace rs::dbmsg {

namespace {
// An empty entry becomes a blank line, and no line break follows the last entry.
QString lines(const QStringList& parts) { return parts.join(crlf); }
} // namespace

Message noFileSelected()
{
    return {MsgIcon::Warning, QStringLiteral("No filename selected!"),
            QStringLiteral("You MUST select a file from the listing first."), MsgButtons::Ok};
}

// Only builds the question. The text promises that OK closes the file, so the caller must do that
// before going on, and must stop on Cancel.
Message fileMustBeClosed(const QString& path)
{
    return {MsgIcon::Warning, QStringLiteral("File must be closed..."),
            lines({QStringLiteral("The file you selected..."), path,
                   QStringLiteral("...is currently in use by the program."), QString(),
                   QStringLiteral("Select OK to close this file and continue with this operation.")}),
            MsgButtons::OkCancel};
}

// number and description must belong to the failed close, so the caller has to keep them before
// another call can replace them.
Message abortingProcedure(const QString& path, int number, const QString& description)
{
    return {MsgIcon::Warning, QStringLiteral("Aborting procedure..."),
            lines({QStringLiteral("Unable to close the currently opened file:"), path, QString(),
                   QStringLiteral("This procedure requires EXCLUSIVE use of the file ... please investigate the error "
                                  "shown and try again."),
                   QStringLiteral("Error #") + QString::number(number) + QStringLiteral(" - ") + description}),
            MsgButtons::Ok};
}

// The sizes arrive as finished text without a unit; "KB" is added here. With sizes "900" and "400"
// and no reopening, the body has five lines: two for the file, a blank one and two sizes.
// Reopening adds two more.
Message compactComplete(const QString& path, const QString& oldKb, const QString& newKb, bool reopen,
                        const QString& title)
{
    QStringList text{QStringLiteral("The file --- ") + path, QStringLiteral("has been successfully processed.")};
    // Both sizes are needed for the comparison, so if either one is empty both lines are left out.
    if (!oldKb.isEmpty() && !newKb.isEmpty())
        text << QString() << QStringLiteral("\tOriginal size  =  ") + oldKb + QStringLiteral("KB")
             << QStringLiteral("\tCompacted size  =  ") + newKb + QStringLiteral("KB");
    // Pass true only when the caller really opens the file afterwards, since the text announces
    // it.
    if (reopen)
        text << QString() << QStringLiteral("The file will now be reopened for your use.");
    return {MsgIcon::Information, title, lines(text), MsgButtons::Ok};
}

// The same layout as compactComplete without sizes: two lines, or four when the file is reopened.
Message repairComplete(const QString& path, bool reopen, const QString& title)
{
    QStringList text{QStringLiteral("The file --- ") + path, QStringLiteral("has been successfully processed.")};
    if (reopen)
        text << QString() << QStringLiteral("The file will now be reopened for your use.");
    return {MsgIcon::Information, title, lines(text), MsgButtons::Ok};
}

// For a repair that succeeded and a compact that then failed; this is why it carries the
// information icon and no error number.
Message repairCompactFailed(const QString& path, bool program)
{
    // Both variants end in a space because the rest of the sentence is appended directly.
    const QString repaired =
        program ? QStringLiteral("was been successfully repaired ") : QStringLiteral("was successfully repaired ");
    return {MsgIcon::Information, QStringLiteral("Errors were reported..."),
            lines({QStringLiteral("The file --- ") + path,
                   repaired + QStringLiteral("but the subsequent 'Compact file' procedure failed."), QString(),
                   QStringLiteral("You may need to run this procedure again if the file fails to open ")
                       + QStringLiteral("properly within the Reelshelf application.")}),
            MsgButtons::Ok};
}

// A single line without icon: number 5 and description "x" give "5: x".
Message errorDuringOpen(int number, const QString& description)
{
    return {MsgIcon::None, QStringLiteral("Error During Open"),
            QString::number(number) + QStringLiteral(": ") + description, MsgButtons::Ok};
}

Message compactFailed(int number, const QString& description)
{
    return {MsgIcon::Warning, QStringLiteral("File error"),
            lines({QStringLiteral("The 'compact' procedure was unsucessful..."),
                   QStringLiteral("Error #") + QString::number(number) + QStringLiteral(": ") + description, QString(),
                   QStringLiteral("Please investigate error and try again")}),
            MsgButtons::Ok};
}

// The order of the arguments matters: the user is told to copy workingCopy over path, and swapping
// them would have the old file overwrite the compacted one. The paths are joined with + and not by
// chained arg() calls, so a "%1" in a file name stays as it is.
Message processIncomplete(const QString& path, const QString& workingCopy)
{
    return {MsgIcon::Warning, QStringLiteral("Process incomplete..."),
            QStringLiteral("The 'compact' procedure suceeded but I was unable to replace ") + path
                + QStringLiteral(" with the compacted file.  ")
                + QStringLiteral("Please exit the program and manually copy the file ") + workingCopy
                + QStringLiteral(" to ") + path + QStringLiteral("."),
            MsgButtons::Ok};
}

// Lines are parted by a lone carriage return here, so the body does not go through lines().
Message repairFailed(const QString& path, int number, const QString& description)
{
    const QString cr = QStringLiteral("\r");
    return {MsgIcon::Critical, QStringLiteral("File Repair Failed"),
            QStringLiteral("Repair of ") + path + QStringLiteral(" was unsuccessful!") + cr
                + QStringLiteral("Error number: ") + QString::number(number) + cr + description,
            MsgButtons::Ok};
}

Message fileRepaired(const RepairReport& report)
{
    QStringList text{QStringLiteral("The file repair was successful!")};
    // Only exactly 1 takes the singular; 0 gives "0 titles were recovered."
    text << (report.titles == 1 ? QStringLiteral("1 title was recovered.")
                                : QStringLiteral("%1 titles were recovered.").arg(report.titles));
    // Each entry of the list takes a line of its own under the heading; with nothing lost, the
    // heading is left out too.
    if (!report.notRecovered.isEmpty())
        text << QString() << QStringLiteral("Not everything could be recovered:") << report.notRecovered;
    text << QString()
         << QStringLiteral("Repaired files should be 'compacted' to remove any wasted space ... ")
                + QStringLiteral("do you want me to compact the file now?");
    return {MsgIcon::Question, QStringLiteral("File Repaired"), lines(text), MsgButtons::YesNo};
}

Message utilitiesAlreadyRunning()
{
    return {MsgIcon::Warning, QStringLiteral("Please note..."),
            QStringLiteral("The Reelshelf Database Utilities is already running."), MsgButtons::Ok};
}

Message noHelp(const QString& caption)
{
    return {MsgIcon::Information, caption,
            QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."),
            MsgButtons::Ok};
}

// The empty first entry puts a blank line above the text, as in repairing(); compactingRepaired()
// starts with its heading at once.
QString compacting(const QString& path)
{
    return lines(
        {QString(), QStringLiteral("Compacting the data file:"), path, QString(), QStringLiteral("DO NOT INTERRUPT!")});
}

QString repairing(const QString& path)
{
    return lines(
        {QString(), QStringLiteral("Repairing the data file:"), path, QString(), QStringLiteral("DO NOT INTERRUPT!")});
}

QString compactingRepaired(const QString& path)
{
    return lines(
        {QStringLiteral("Compacting the REPAIRed data file:"), path, QString(), QStringLiteral("DO NOT INTERRUPT!")});
}

} // namespace rs::dbmsg
