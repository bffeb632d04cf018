#pragma once

#include "reports/FontStyle.h"
#include "reports/ReportTable.h"

#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace rs {

// The logical document kept beside the pages: what was composed, in order, so the flowing
// outputs (RTF, HTML) can be written without the page geometry.
struct DocRule {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 1;
};
struct DocText { // text printed at the current position
    QString text;
    int align = 0;
    FontStyle font;
};
struct DocParagraph {
    QString text;
    int align = 0;
    FontStyle font;
};
struct DocTable {
    std::shared_ptr<const ReportTable> table;
    FontStyle font;
};
using DocBlock = std::variant<DocRule, DocText, DocParagraph, DocTable>;

// Header or footer: three parts and their font.
struct PageBand {
    QString left, centre, right;
    FontStyle font;
    bool empty() const { return left.isEmpty() && centre.isEmpty() && right.isEmpty(); }
};

struct ReportDocument {
    std::vector<DocBlock> blocks;
    double pageWidth = 12240, pageHeight = 15840;
    double marginLeft = 720, marginRight = 720, marginTop = 1440, marginBottom = 1440;
    PageBand firstHeader, firstFooter, laterHeader, laterFooter;
    int firstRules = 0, laterRules = 0; // page rules: 0 none, 1 bottom, 2 top, 3 both
    // Header for pages after the first in flowing outputs; "{PAGE}" and "{PAGES}" become fields.
    PageBand flowingLaterHeader;
    QString title;
};

} // namespace rs
