#include "settings/IniFile.h"

#include "common/Prompt.h"
#include "settings/IniDocument.h"
#include "settings/SettingsMessages.h"

#include <QFile>
#include <QFileInfo>

namespace rs {

namespace {

// The reader's buffer holds 255 characters including the terminating NUL.
constexpr qsizetype kMaxValueLength = 254;

enum class LoadResult { Loaded, Missing, Unreadable };

LoadResult loadDocument(const QString& file, IniDocument& doc)
{
    const QFileInfo info(file);
    if (!info.exists())
        return LoadResult::Missing;
    QFile in(file);
    // A folder, a pipe or a device of that name is no settings file (and a pipe would block).
    if (!info.isFile() || !in.open(QIODevice::ReadOnly))
        return LoadResult::Unreadable;
    doc = IniDocument::fromBytes(in.readAll());
    return LoadResult::Loaded;
}

bool reportFailure(const QString& file, Prompt& prompt)
{
    prompt.message(msg::dataNotSaved(file));
    return false;
}

} // namespace

QString ReadIniKey(const QString& section, const QString& key, const QString& file)
{
    IniDocument doc;
    if (loadDocument(file, doc) != LoadResult::Loaded)
        return {};
    return doc.value(section, key).value_or(QString()).left(kMaxValueLength);
}

bool WriteIniKey(const QString& section, const QString& key, const QString& value, const QString& file, Prompt& prompt)
{
    IniDocument doc;
    const LoadResult loaded = loadDocument(file, doc);
    // A file we cannot read must not be replaced by one holding only this key.
    if (loaded == LoadResult::Unreadable)
        return reportFailure(file, prompt);

    bool changed = true;
    if (value == QLatin1String("DeleteKey"))
        changed = doc.removeKey(section, key);
    else if (key != QLatin1String("DeleteSection"))
        doc.setValue(section, key, value);
    else
        changed = doc.removeSection(section);

    // Removing what is not there leaves the file as it is (and does not create it).
    if (!changed)
        return true;
    if (!writeFileAtomically(file, doc.toBytes()))
        return reportFailure(file, prompt);
    return true;
}

} // namespace rs
