#pragma once

#include "common/Prompt.h"

namespace rs {

// The fixed texts of the browse tools' message boxes: search, custom filter, grid export and
// file statistics.
namespace msg {

// The status text while the grid has the focus.
QString gridHelpText();

// Search
Message refusedSearchCharacter(QChar key); // the eight refused keys; others give an empty text
Message noSearchCriteria();
Message searchNotFound(bool findNext);

// Custom filter
Message notEnoughRecordsToFilter();
Message noFilterConditionsCurrentlySet();
Message noFilterConditionsSet();
Message noRecordsMatchFilter(const QString& statement);

// Grid export
Message confirmBlankGridExport();
Message illegalExportName();
Message exportReplaceFile(const QString& path);
Message exportComplete(const QString& path);
Message exportFailed(int number, const QString& description);

// The engine failed while the browse view changed its record source (a sort or a title letter).
Message viewFailed(int number, const QString& description);

// File statistics
Message fileStatistics(const QString& path, int titles, int categories, int media);

} // namespace msg
} // namespace rs
