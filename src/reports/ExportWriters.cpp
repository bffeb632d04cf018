/*
 * Runs the RTF and HTML writers, which need an output device, against a memory buffer and returns
 * the bytes that they wrote there.
 */
#include "reports/ExportWriters.h"

#include <QBuffer>

namespace rs {

namespace {

QByteArray inMemory(bool (*write)(const ReportDocument&, QIODevice&), const ReportDocument& doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(doc, buffer);
    return bytes;
}

} // namespace

QByteArray rtfFromDocument(const ReportDocument& doc) { return inMemory(writeRtf, doc); }

QByteArray htmlFromDocument(const ReportDocument& doc) { return inMemory(writeHtml, doc); }

} // namespace rs
