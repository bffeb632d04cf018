#pragma once

#include "TempFolder.h"

#include <QList>
#include <QString>

namespace rs::test {

struct TitleRow {
    QString title, stars, category, media, volume, location, notes;
};

// A new catalogue file named name in dir holding rows (RecIDs 1..n in row order) and the
// template's starting lists. Returns its path.
QString makeCatalogue(const TempFolder& dir, const QString& name, const QList<TitleRow>& rows);

} // namespace rs::test
