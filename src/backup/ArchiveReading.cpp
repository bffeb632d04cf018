/*
 * Makes one run of the archive reader and builds the information box's text from what it reports.
 * Printed text and member lines are gathered apart, so the box shows totals or a failure first,
 * then the listing, then the messages. The listing and a refused password outlast the run: an
 * extract run shows the listing of the latest list run again.
 */
#include "backup/ArchiveReading.h"

#include "backup/BackupMessages.h"
#include "backup/RestoreText.h"

namespace rs {

ArchiveReading::Outcome ArchiveReading::run(const QString& archive, bool listRun, bool restoreTab, const QString& root)
{
    Outcome out;
    QString messages;
    m_memberCount = 0;
    m_lastListed = archive;
    if (listRun)
        m_listing.clear();

    ZipReaderOptions options;
    options.archive = archive;
    options.extractRoot = root;
    options.list = listRun;
    options.promptToOverwrite = true;
    options.overwriteAll = false;

    ZipReaderCallbacks cb;
    cb.print = [&](const QString& text) { messages += restoretext::printed(text); };
    cb.replace = [&](const QString& path) {
        switch (m_prompt.message(bkmsg::overwriteFile(path))) {
        case MsgAnswer::Yes: return replace::Yes;
        case MsgAnswer::Cancel: return replace::None;
        default: return replace::No;
        }
    };
    cb.password = [&](QByteArray& buffer, int size, const QString&) {
        // One refusal also holds for later members and later runs on this object, so the question
        // is not repeated; 1 tells the reader that there is no password.
        if (m_passwordRefused)
            return 1;
        const std::optional<QString> given = m_prompt.password(bkmsg::caption, bkmsg::passwordPrompt);
        if (!given || given->isEmpty()) {
            m_passwordRefused = true;
            return 1;
        }
        // One byte stays free for the closing zero: with a size of 256, at most 255 bytes of
        // password are kept.
        const QByteArray bytes = given->toUtf8().left(size - 1);
        buffer.fill('\0', size);
        buffer.replace(0, bytes.size(), bytes);
        return 0;
    };
    if (listRun) {
        cb.member = [&](const ZipMember& m) {
            // The heading is added with the first member, so an archive without members leaves the
            // listing empty.
            if (m_listing.isEmpty())
                m_listing = restoretext::heading();
            m_listing += restoretext::memberLine(m);
            ++m_memberCount;
        };
    }
    cb.service = [](const QString&, quint64) { return 0; };

    out.code = ZipReader::run(options, cb, out.totals);
    if (out.code != 0) {
        if (restoreTab)
            out.info += restoretext::failure(out.code);
    } else if (restoreTab) {
        out.info += restoretext::summary(archive, out.totals, listRun);
    }
    out.info += m_listing;
    if (!messages.isEmpty()) {
        if (listRun)
            out.info += crlf + QStringLiteral("Additional Information:") + crlf + messages;
        else
            out.info += crlf + restoretext::equalsLine + crlf + QStringLiteral("Restore results:") + crlf + messages;
    }
    if (!listRun && out.totals.written > 0)
        out.info += crlf + QStringLiteral("\u00B7 Number Of Files Restored:  ") + QString::number(out.totals.written);
    out.info += crlf;
    return out;
}

} // namespace rs
