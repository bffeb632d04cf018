#pragma once

#include "CatalogueFixture.h"
#include "engine/Engine.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace rs::test {

// Runs f and returns the engine error it throws; fails the test when it throws none.
template <typename F> EngineErrorInfo engineErrorOf(F&& f)
{
    try {
        f();
    } catch (const EngineError& e) {
        return e.info();
    }
    ADD_FAILURE() << "expected an engine error";
    return {};
}

// The values of one field over the whole record set, walked from first to last.
QStringList walkField(Recordset& rs, int field);

// Runs one statement on a plain SQLite connection (no dialect) and returns the first column of each row.
QStringList plainQuery(const QString& path, const QString& sql);

// Each row of a statement on a plain connection, its columns joined by "|".
QStringList plainRows(const QString& path, const QString& sql);

// Opens a data source on path with source and refreshes it.
std::unique_ptr<DataSource> openSource(Engine& engine, const QString& path, const QString& source);

QList<TitleRow> sampleRows();

// A copy (named name, in dir) of the catalogue at path taken in the middle of a change that sets
// every Notes to 'gone' and Location to 'lost': the file partly changed and its journal beside it,
// as a crash leaves them. The catalogue at path itself is left unchanged.
QString crashedCopy(const TempFolder& dir, const QString& path, const QString& name);

} // namespace rs::test
