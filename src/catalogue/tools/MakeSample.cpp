// Writes the sample catalogue shipped beside the programs: rs_make_sample <titles.csv> <path>.
// The titles are made up; the file gives a newcomer a full grid to try before typing their own.

#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace {

// One record of a comma-separated file with "quoted" fields and doubled quotes inside them.
QStringList splitCsvLine(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: rs_make_sample <titles.csv> <path>\n");
        return 2;
    }
    QFile csv(args.at(1));
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString path = args.at(2);
    const QString fresh = path + QStringLiteral(".new");
    QFile::remove(fresh);
    try {
        rs::createCatalogueFile(fresh);
        sqlite3* db = rs::openConnection(fresh, false);
        rs::Database file(fresh, db, std::make_shared<QVector<rs::EngineErrorInfo>>());
        file.exec(QStringLiteral("BEGIN"));
        rs::Statement insert(db, QStringLiteral(
                                     "INSERT INTO Recordings ([Video Title], [Star(s)], [Category Type], [Media Type], "
                                     "[Volume #], [Location], [Notes]) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList fields = splitCsvLine(lines.at(i));
            if (fields.size() != 7) {
                std::fprintf(stderr, "line %lld: %lld fields\n", static_cast<long long>(i + 1),
                             static_cast<long long>(fields.size()));
                return 1;
            }
            insert.reset();
            // An empty field is stored as no value, as the editor leaves a field nobody filled in.
            for (int f = 0; f < 7; ++f)
                insert.bind(f + 1, fields.at(f).isEmpty() ? QVariant() : QVariant(fields.at(f)));
            insert.step();
        }
        file.exec(QStringLiteral("COMMIT"));
        file.close();
    } catch (const rs::EngineError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QFile::remove(path);
    if (!QFile::rename(fresh, path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
