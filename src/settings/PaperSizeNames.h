#pragma once

#include <QString>
#include <QVector>

namespace rs {

struct PaperSizeName {
    int code;
    QString name;
};

// The named paper sizes the preferences offer, in code order: 1 to 68 without 48 and 49, then
// 256 "Custom". The names keep the printer driver's own notation ("\275" stands as written).
const QVector<PaperSizeName>& GetPaperSizes();

// The name of a code; empty for a code without one.
QString paperSizeName(int code);

// The paper size code the engine is set to when a stored one is out of range: above 68 (other
// than 256) or not above 0 gives 1.
int usablePaperCode(int code);

} // namespace rs
