#pragma once

#include <QPageSize>
#include <optional>

namespace rs {

// Paper size codes of the report engine: 1..68 the classic printer paper numbers (1 Letter,
// 9 A4, ...), 256 a custom size. Codes without a known sheet (48, 49, 256) give nullopt.
std::optional<QPageSize> paperSizeForCode(int code);

// The QPageSize id of a code, when Qt knows that sheet by name.
std::optional<QPageSize::PageSizeId> pageSizeForPaperCode(int code);

// True for the codes the engine accepts: 1..68 and 256.
bool isValidPaperCode(int code);

} // namespace rs
