#pragma once

#include <QString>

namespace rs {

// A line of section "Sorts" or "Srch0": the visible text and its two-digit code.
struct CodedEntry {
    QString text;
    int code = 0;
};
CodedEntry splitCodedEntry(const QString& line);

} // namespace rs
