#pragma once

#include "VectorRecordset.h"

#include <QString>
#include <QStringList>

namespace rs {
class PageEngine;
}

namespace rs::test {

class FakeServices;
class TempFolder;

// The sample full listing: titles by star(s), fancy grid, notes included, user name on, composed
// on engine from a catalogue of count generated titles in dir. Returns the catalogue's path.
QString composeSampleListing(PageEngine& engine, FakeServices& services, const TempFolder& dir, int count);

// Runs a program and returns its standard output ("" when it cannot start).
QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr);
// Page count by pdfinfo; -1 when it cannot be read.
int pdfPageCount(const QString& path);
// The text of one page by pdftotext -layout.
QString pdfPageText(const QString& path, int page);
// Text lines of a page, trailing blanks removed, empty lines dropped.
QStringList pdfPageLines(const QString& path, int page);

} // namespace rs::test
