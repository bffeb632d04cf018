#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace rs {

struct ReportDocument;

// Flowing outputs written from the logical document: tables keep their spans, the heading row
// repeats (RTF), header and footer carry the page numbers as fields.
// The writers stream to the device; false when writing failed.
bool writeRtf(const ReportDocument& doc, QIODevice& out);
bool writeHtml(const ReportDocument& doc, QIODevice& out);
QByteArray rtfFromDocument(const ReportDocument& doc);
QByteArray htmlFromDocument(const ReportDocument& doc); // UTF-8

} // namespace rs
