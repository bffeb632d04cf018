#pragma once

#include <QByteArray>
#include <QString>

namespace rs {

struct ReportDocument;

// Flowing outputs written from the logical document: tables keep their spans, the heading row
// repeats (RTF), header and footer carry the page numbers as fields.
QByteArray rtfFromDocument(const ReportDocument& doc);
QString htmlFromDocument(const ReportDocument& doc);

} // namespace rs
