/*
 * Builds the title, text, icon and buttons of each import message from the counts of an
 * ImportSummary or from a reason given by the caller, and returns them as values without showing
 * anything. One helper lays out the counts, so that the message with nothing to add and the
 * question before writing report the same figures in the same order.
 */
#include "import/ImportMessages.h"

#include "import/TitleImporter.h"

namespace rs::msg {

namespace {

const QString kTitle = QStringLiteral("Import Titles");

QString counts(const ImportSummary& s)
{
    // Each arg() fills only its own literal before the lines are joined.
    QString text = QStringLiteral("Titles to add: %1").arg(s.added) + crlf
                   + QStringLiteral("Rows without a title (skipped): %1").arg(s.skippedNoTitle) + crlf
                   + QStringLiteral("Titles already in the catalogue (skipped): %1").arg(s.skippedExisting) + crlf
                   + QStringLiteral("Values cut to the length of their field: %1").arg(s.valuesCut);
    // The list lines appear only when the import would bring new items, so no label is left
    // without a value.
    if (!s.newCategories.isEmpty())
        text += crlf + QStringLiteral("New category types: ") + s.newCategories.join(QStringLiteral(", "));
    if (!s.newMedia.isEmpty())
        text += crlf + QStringLiteral("New media types: ") + s.newMedia.join(QStringLiteral(", "));
    return text;
}

} // namespace

Message importRefused(const QString& reason)
{
    // The reason is appended rather than passed through arg(), so a percent sign in it stays as it
    // is.
    return Message{MsgIcon::Warning, kTitle, reason + crlf + crlf + QStringLiteral("Nothing was imported."),
                   MsgButtons::Ok};
}

Message importNothingToAdd(const ImportSummary& plan)
{
    return Message{MsgIcon::Information, kTitle,
                   QStringLiteral("The file holds no titles to add.") + crlf + crlf + counts(plan), MsgButtons::Ok};
}

Message importConfirm(const ImportSummary& plan)
{
    return Message{MsgIcon::Question, kTitle,
                   counts(plan) + crlf + crlf + QStringLiteral("Add these titles to the catalogue now?"),
                   MsgButtons::YesNo};
}

Message importFailed(const QString& reason)
{
    // The last sentence of this text relies on TitleImporter::run() committing only after its
    // whole pass has ended.
    return Message{MsgIcon::Critical, kTitle,
                   QStringLiteral("The import failed:") + crlf + reason + crlf + crlf
                       + QStringLiteral("The catalogue was left as it was; nothing was imported."),
                   MsgButtons::Ok};
}

Message importComplete(const ImportSummary& done)
{
    return Message{MsgIcon::Information, kTitle,
                   QStringLiteral("Import complete!") + crlf + crlf
                       + QStringLiteral("Titles added to the catalogue: %1").arg(done.added),
                   MsgButtons::Ok};
}

QString importReading() { return crlf + crlf + QStringLiteral("...Reading the file..."); }
QString importWriting() { return crlf + crlf + QStringLiteral("...Importing titles..."); }

} // namespace rs::msg
