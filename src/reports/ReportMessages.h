#pragma once

#include "common/Prompt.h"

namespace rs::msg {

// The report frame's font is missing on the chosen printer.
Message fontNotFound();

} // namespace rs::msg

namespace rs {

// The fixed texts of the report commands, the preview window and its dialogs.
namespace reportmsg {

Message noActiveRecords();
Message noDisplayedRecords();
// The engine failed while the records of a report were being counted.
Message countFailed(int number, const QString& description);
// Error codes 3, 4 and 6 read as an unavailable printer; any other as an unexpected error.
Message printerUnavailable(int code);
Message fontNotSupported();
Message noCollation();
Message noTwoSided();
Message noCopies();
Message notValidExportName(const QString& name, const QString& kind);
Message wrongExtension(const QString& kind);
Message exportSaved(const QString& name, const QString& kind);
Message exportFailed(const QString& name, const QString& reason);
Message replaceExisting(const QString& name);
Message saveError(int number, const QString& description);
Message gotoRange(int pages);
Message helpMissing(const QString& caption);

// The custom report designer and the individual star report.
Message selectionCharacterRefused(QChar key); // the designer's seven refused keys; others: empty text
Message criteriaLineOneIncomplete();
Message noFieldsMarked();
Message noFieldsMarkedTryAgain();
Message noValidCriteria();
Message noMatchingRecords();
Message starTextRequired();
inline const QString processingCriteria = QStringLiteral("Processing selection criteria ...");

inline const QString composing = QStringLiteral("Composing report ...");
inline const QString composingGrid = QStringLiteral("Composing currently displayed grid...");
inline const QString updating = QStringLiteral("Please wait ... updating with new settings");

} // namespace reportmsg
} // namespace rs
