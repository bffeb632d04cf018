/*
 * Keeps one read-only table that pairs paper size codes with their names and answers two separate
 * questions about a code. paperSizeName searches the table, while usablePaperCode judges the code
 * by range alone and does not look at the table. The two therefore have to be kept in step by hand
 * when a code is added or dropped.
 */
#include "settings/PaperSizeNames.h"

namespace rs {

const QVector<PaperSizeName>& GetPaperSizes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers share the one table. A row's position is not its code: the codes skip from
    // 47 to 50 and from 68 to 256, so code 50 sits at index 47 and 256 at index 66. Look rows up
    // by code, not by index.
    static const QVector<PaperSizeName> table{
        {1, QStringLiteral("Letter 8 1/2 x 11 in")},
        {2, QStringLiteral("Letter Small 8 1/2 x 11 in")},
        {3, QStringLiteral("Tabloid 11 x 17 in")},
        {4, QStringLiteral("Ledger 17 x 11 in")},
        {5, QStringLiteral("Legal 8 1/2 x 14 in")},
        {6, QStringLiteral("Statement 5 1/2 x 8 1/2 in")},
        {7, QStringLiteral("Executive 7 1/4 x 10 1/2 in")},
        {8, QStringLiteral("A3 297 x 420 mm")},
        {9, QStringLiteral("A4 210 x 297 mm")},
        {10, QStringLiteral("A4 Small 210 x 297 mm")},
        {11, QStringLiteral("A5 148 x 210 mm")},
        {12, QStringLiteral("B4 (JIS) 250 x 354")},
        {13, QStringLiteral("B5 (JIS) 182 x 257 mm")},
        {14, QStringLiteral("Folio 8 1/2 x 13 in")},
        {15, QStringLiteral("Quarto 215 x 275 mm")},
        {16, QStringLiteral("10x14 in")},
        {17, QStringLiteral("11x17 in")},
        {18, QStringLiteral("Note 8 1/2 x 11 in")},
        {19, QStringLiteral("Envelope #9 3 7/8 x 8 7/8")},
        {20, QStringLiteral("Envelope #10 4 1/8 x 9 1/2")},
        {21, QStringLiteral("Envelope #11 4 1/2 x 10 3/8")},
        {22, QStringLiteral("Envelope #12 4 \\276 x 11")},
        {23, QStringLiteral("Envelope #14 5 x 11 1/2")},
        {24, QStringLiteral("C size sheet")},
        {25, QStringLiteral("D size sheet")},
        {26, QStringLiteral("E size sheet")},
        {27, QStringLiteral("Envelope DL 110 x 220mm")},
        {28, QStringLiteral("Envelope C5 162 x 229 mm")},
        {29, QStringLiteral("Envelope C3  324 x 458 mm")},
        {30, QStringLiteral("Envelope C4  229 x 324 mm")},
        {31, QStringLiteral("Envelope C6  114 x 162 mm")},
        {32, QStringLiteral("Envelope C65 114 x 229 mm")},
        {33, QStringLiteral("Envelope B4  250 x 353 mm")},
        {34, QStringLiteral("Envelope B5  176 x 250 mm")},
        {35, QStringLiteral("Envelope B6  176 x 125 mm")},
        {36, QStringLiteral("Envelope 110 x 230 mm")},
        {37, QStringLiteral("Envelope Monarch 3.875 x 7.5 in")},
        {38, QStringLiteral("6 3/4 Envelope 3 5/8 x 6 1/2 in")},
        {39, QStringLiteral("US Std Fanfold 14 7/8 x 11 in")},
        {40, QStringLiteral("German Std Fanfold 8 1/2 x 12 in")},
        {41, QStringLiteral("German Legal Fanfold 8 1/2 x 13 in")},
        {42, QStringLiteral("B4 (ISO) 250 x 353 mm")},
        {43, QStringLiteral("Japanese Postcard 100 x 148 mm")},
        {44, QStringLiteral("9 x 11 in")},
        {45, QStringLiteral("10 x 11 in")},
        {46, QStringLiteral("15 x 11 in")},
        {47, QStringLiteral("Envelope Invite 220 x 220 mm")},
        {50, QStringLiteral("Letter Extra 9 \\275 x 12 in")},
        {51, QStringLiteral("Legal Extra 9 \\275 x 15 in")},
        {52, QStringLiteral("Tabloid Extra 11.69 x 18 in")},
        {53, QStringLiteral("A4 Extra 9.27 x 12.69 in")},
        {54, QStringLiteral("Letter Transverse 8 \\275 x 11 in")},
        {55, QStringLiteral("A4 Transverse 210 x 297 mm")},
        {56, QStringLiteral("Letter Extra Transverse 9\\275 x 12 in")},
        {57, QStringLiteral("SuperA/SuperA/A4 227 x 356 mm")},
        {58, QStringLiteral("SuperB/SuperB/A3 305 x 487 mm")},
        {59, QStringLiteral("Letter Plus 8.5 x 12.69 in")},
        {60, QStringLiteral("A4 Plus 210 x 330 mm")},
        {61, QStringLiteral("A5 Transverse 148 x 210 mm")},
        {62, QStringLiteral("B5 (JIS) Transverse 182 x 257 mm")},
        {63, QStringLiteral("A3 Extra 322 x 445 mm")},
        {64, QStringLiteral("A5 Extra 174 x 235 mm")},
        {65, QStringLiteral("B5 (ISO) Extra 201 x 276 mm")},
        {66, QStringLiteral("A2 420 x 594 mm")},
        {67, QStringLiteral("A3 Transverse 297 x 420 mm")},
        {68, QStringLiteral("A3 Extra Transverse 322 x 445 mm")},
        {256, QStringLiteral("Custom")},
    };
    return table;
}

QString paperSizeName(int code)
{
    // Compares codes row by row because the gaps rule out indexing; a code entered twice would
    // give the name of its first row.
    for (const PaperSizeName& p : GetPaperSizes())
        if (p.code == code)
            return p.name;
    // Reached by 48 and 49, by 69 to 255, and by anything below 1 or above 256.
    return {};
}

int usablePaperCode(int code)
{
    // Has to come before the range test, which would turn 256 into 1 for being above 68.
    if (code == 256)
        return code;
    // 9 stays 9, while 0, -3 and 69 become 1. 48 and 49 lie inside the range and pass unchanged,
    // though paperSizeName returns an empty text for them.
    return (code > 68 || code <= 0) ? 1 : code;
}

} // namespace rs
