// The settings file reader and writer on arbitrary bytes: nothing crashes, an untouched file
// writes back byte for byte, and a value written is read back as it was given.
#include "settings/IniDocument.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

// A value the reader gives back unchanged: one line, no outer blanks, no outer quotes.
QString plainValue(const QByteArray& bytes)
{
    QString v = QString::fromUtf8(bytes);
    v.replace(QLatin1Char('\r'), QLatin1Char('_'));
    v.replace(QLatin1Char('\n'), QLatin1Char('_'));
    while (!v.isEmpty()
           && (v.front() == QLatin1Char(' ') || v.front() == QLatin1Char('\t') || v.front() == QLatin1Char('"')
               || v.front() == QLatin1Char('\'')))
        v.remove(0, 1);
    while (!v.isEmpty()
           && (v.back() == QLatin1Char(' ') || v.back() == QLatin1Char('\t') || v.back() == QLatin1Char('"')
               || v.back() == QLatin1Char('\'')))
        v.chop(1);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    rs::IniDocument doc = rs::IniDocument::fromBytes(bytes);
    if (doc.toBytes() != bytes)
        std::abort(); // an untouched file must write back as it was

    for (const char* section : {"Prefs", "Files", "Sorts"})
        for (const char* key : {"dsort", "1recf", "nbr", "0"})
            (void)doc.value(QLatin1String(section), QLatin1String(key));

    const QString value = plainValue(bytes.left(300));
    doc.setValue(QStringLiteral("Fuzz"), QStringLiteral("key"), value);
    const rs::IniDocument again = rs::IniDocument::fromBytes(doc.toBytes());
    if (again.value(QStringLiteral("Fuzz"), QStringLiteral("key")) != std::optional<QString>(value))
        std::abort(); // what was written must read back
    doc.removeKey(QStringLiteral("Fuzz"), QStringLiteral("key"));
    if (rs::IniDocument::fromBytes(doc.toBytes()).value(QStringLiteral("Fuzz"), QStringLiteral("key")))
        std::abort();
    doc.removeSection(QStringLiteral("Prefs"));
    (void)doc.toBytes();
    return 0;
}
