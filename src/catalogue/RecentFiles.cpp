#include "catalogue/RecentFiles.h"

#include <QDir>

namespace rs {

namespace {
constexpr int kShownWhole = 26; // paths shorter than this show unchanged
constexpr int kTailMax = 25;
} // namespace

QString ShortenRecentPath(const QString& path, QChar separator, int driveLength)
{
    if (path.size() < kShownWhole)
        return path;

    // Walk the separators from the end, keeping the longest tail that still fits.
    QString tail;
    qsizetype from = path.size() - 1;
    while (from >= 0) {
        const qsizetype at = path.lastIndexOf(separator, from);
        if (at < 0)
            break;
        const QString candidate = path.mid(at);
        if (candidate.size() > kTailMax)
            break;
        tail = candidate;
        if (at == 0)
            break;
        from = at - 1;
    }
    if (tail.isEmpty())
        tail = path.mid(driveLength);
    if (tail.size() + driveLength < path.size())
        tail = separator + QStringLiteral("...") + tail;
    return path.left(driveLength) + tail;
}

QString ShortenRecentPathWindows(const QString& path) { return ShortenRecentPath(path, QLatin1Char('\\'), 2); }

QString ShortenRecentPathPosix(const QString& path) { return ShortenRecentPath(path, QLatin1Char('/'), 0); }

QString ShortenRecentPath(const QString& path)
{
#ifdef Q_OS_WIN
    return ShortenRecentPathWindows(path);
#else
    return ShortenRecentPathPosix(path);
#endif
}

bool PushRecentFile(RecentFileList& list, const QString& file)
{
    const QString current = file.trimmed();
    if (current.isEmpty() || current == list[0])
        return false;
    for (std::size_t k = 1; k < list.size(); ++k) {
        if (list[k] == current) {
            // Close the gap; the last entry is duplicated here and dropped by the shift below.
            for (std::size_t j = k; j + 1 < list.size(); ++j)
                list[j] = list[j + 1];
            break;
        }
    }
    for (std::size_t j = list.size() - 1; j > 0; --j)
        list[j] = list[j - 1];
    list[0] = current;
    return true;
}

QStringList RecentFileCaptions(const RecentFileList& list)
{
    QStringList captions;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].isEmpty())
            captions << QString();
        else
            // A "&" of the path is shown as itself, not taken as the mark of the next letter.
            captions << QStringLiteral("&%1 ").arg(i + 1)
                            + ShortenRecentPath(list[i]).replace(QLatin1Char('&'), QStringLiteral("&&"));
    }
    return captions;
}

} // namespace rs
