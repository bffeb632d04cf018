#pragma once

#include "CatalogueFixture.h"
#include "PrintQt.h"
#include "TempFolder.h"
#include "engine/Engine.h"

#include <QStringList>
#include <memory>

namespace rs::test {

// The output lines of the stock sqlite3 tool running sql on path (columns joined by "|").
QStringList cliRows(const QString& path, const QString& sql);

// Title rows of a small catalogue: two volumes of two titles, one of one, one title without a
// volume, and a volume number with an apostrophe.
QList<TitleRow> editRows();

// An open catalogue made from rows, with Data1-like browse source over TitleSort.
struct OpenCatalogue {
    OpenCatalogue(const TempFolder& dir, const QList<TitleRow>& rows,
                  const QString& source = QStringLiteral("TitleSort"));
    QString path;
    Engine engine;
    std::unique_ptr<DataSource> data1;
    std::shared_ptr<Database> db() const { return data1->database(); }
    Recordset& rs() const { return *data1->recordset(); }
};

// The RecIDs of a record set from first to last, walked by position.
QList<qint64> keysOf(Recordset& rs);

} // namespace rs::test
