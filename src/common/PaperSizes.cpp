#include "common/PaperSizes.h"

#include <QSizeF>
#include <array>

namespace rs {

namespace {

struct Sheet {
    double width;
    double height;
    QPageSize::Unit unit;
};

constexpr QPageSize::Unit in = QPageSize::Inch;
constexpr QPageSize::Unit mm = QPageSize::Millimeter;

// Index = code - 1. Zero width: reserved code without a sheet.
constexpr std::array<Sheet, 68> sheets{{
    {8.5, 11, in},      // 1 Letter
    {8.5, 11, in},      // 2 Letter Small
    {11, 17, in},       // 3 Tabloid
    {17, 11, in},       // 4 Ledger
    {8.5, 14, in},      // 5 Legal
    {5.5, 8.5, in},     // 6 Statement
    {7.25, 10.5, in},   // 7 Executive
    {297, 420, mm},     // 8 A3
    {210, 297, mm},     // 9 A4
    {210, 297, mm},     // 10 A4 Small
    {148, 210, mm},     // 11 A5
    {257, 364, mm},     // 12 B4 (JIS)
    {182, 257, mm},     // 13 B5 (JIS)
    {8.5, 13, in},      // 14 Folio
    {215, 275, mm},     // 15 Quarto
    {10, 14, in},       // 16 10x14
    {11, 17, in},       // 17 11x17
    {8.5, 11, in},      // 18 Note
    {3.875, 8.875, in}, // 19 Envelope #9
    {4.125, 9.5, in},   // 20 Envelope #10
    {4.5, 10.375, in},  // 21 Envelope #11
    {4.75, 11, in},     // 22 Envelope #12
    {5, 11.5, in},      // 23 Envelope #14
    {17, 22, in},       // 24 C sheet
    {22, 34, in},       // 25 D sheet
    {34, 44, in},       // 26 E sheet
    {110, 220, mm},     // 27 Envelope DL
    {162, 229, mm},     // 28 Envelope C5
    {324, 458, mm},     // 29 Envelope C3
    {229, 324, mm},     // 30 Envelope C4
    {114, 162, mm},     // 31 Envelope C6
    {114, 229, mm},     // 32 Envelope C65
    {250, 353, mm},     // 33 Envelope B4
    {176, 250, mm},     // 34 Envelope B5
    {176, 125, mm},     // 35 Envelope B6
    {110, 230, mm},     // 36 Envelope Italy
    {3.875, 7.5, in},   // 37 Envelope Monarch
    {3.625, 6.5, in},   // 38 Envelope 6 3/4
    {14.875, 11, in},   // 39 US Std Fanfold
    {8.5, 12, in},      // 40 German Std Fanfold
    {8.5, 13, in},      // 41 German Legal Fanfold
    {250, 353, mm},     // 42 B4 (ISO)
    {100, 148, mm},     // 43 Japanese Postcard
    {9, 11, in},        // 44 9x11
    {10, 11, in},       // 45 10x11
    {15, 11, in},       // 46 15x11
    {220, 220, mm},     // 47 Envelope Invite
    {0, 0, in},         // 48 reserved
    {0, 0, in},         // 49 reserved
    {9.275, 12, in},    // 50 Letter Extra
    {9.275, 15, in},    // 51 Legal Extra
    {11.69, 18, in},    // 52 Tabloid Extra
    {236, 322, mm},     // 53 A4 Extra
    {8.5, 11, in},      // 54 Letter Transverse
    {210, 297, mm},     // 55 A4 Transverse
    {9.275, 12, in},    // 56 Letter Extra Transverse
    {227, 356, mm},     // 57 Super A
    {305, 487, mm},     // 58 Super B
    {8.5, 12.69, in},   // 59 Letter Plus
    {210, 330, mm},     // 60 A4 Plus
    {148, 210, mm},     // 61 A5 Transverse
    {182, 257, mm},     // 62 B5 (JIS) Transverse
    {322, 445, mm},     // 63 A3 Extra
    {174, 235, mm},     // 64 A5 Extra
    {201, 276, mm},     // 65 B5 (ISO) Extra
    {420, 594, mm},     // 66 A2
    {297, 420, mm},     // 67 A3 Transverse
    {322, 445, mm},     // 68 A3 Extra Transverse
}};

} // namespace

bool isValidPaperCode(int code) { return (code >= 1 && code <= 68) || code == 256; }

std::optional<QPageSize> paperSizeForCode(int code)
{
    if (code < 1 || code > 68)
        return std::nullopt;
    const Sheet& s = sheets[static_cast<size_t>(code - 1)];
    if (s.width <= 0)
        return std::nullopt;
    return QPageSize(QSizeF(s.width, s.height), s.unit, QString(), QPageSize::FuzzyMatch);
}

std::optional<QPageSize::PageSizeId> pageSizeForPaperCode(int code)
{
    const auto size = paperSizeForCode(code);
    if (!size || size->id() == QPageSize::Custom)
        return std::nullopt;
    return size->id();
}

} // namespace rs
