// Working out what a record source is: its statement, base table, fields, key and text limits.

#include "engine/SqlRecordset.h"
#include "engine/SqlRecordsetDetail.h"

#include "engine/SortKeys.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace rs {

namespace {

// The whole word must match, so a table called Selections is still a name. A name that does begin
// with one of these words, such as Select Items, is read as a query unless it is given in square
// brackets.
bool isQueryText(const QString& s)
{
    static const QRegularExpression start(QStringLiteral("^(select|with|values)\\b|^\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    return start.match(s).hasMatch();
}

// Takes the first bracketed whole number of the declared type: VARCHAR(50) gives 50. TEXT and
// DECIMAL(10, 2) do not match and give 0, which setField takes as no limit.
int textLimit(const QString& declaredType)
{
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto m = size.match(declaredType);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
} // namespace

// Settles how the records will be read: straight from a table, through a query that carries the
// table's key, or materialized when rows cannot be traced to a key. Names and columns are appended
// to, and the key field is set only when one is found, so this relies on a fresh object.
void SqlRecordset::analyse(const QString& recordSource)
{
    sqlite3* h = m_db->handle();
    m_isTable = false;
    m_findInBase = false;
    const QString s = normaliseSource(recordSource);
    QString sortKeys;
    if (s.isEmpty())
        fail(err::UnknownSource, QStringLiteral("The record source is empty."));
    bool isTable = false;
    m_named = !isQueryText(s);
    if (!m_named) {
        m_selectSql = s;
    } else {
        QString name = s;
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        Statement look(h, QStringLiteral("SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view') "
                                         "AND lower(name) = lower(?) AND name NOT LIKE 'sqlite[_]*'"));
        look.bind(1, name);
        if (!look.step())
            fail(err::UnknownSource,
                 QStringLiteral("The record source '%1' names no table or saved query of this file.").arg(name));
        // The lookup ignores case, so the name as the schema spells it is used from here on.
        const QString real = look.value(0).toString();
        isTable = look.value(1).toString() == QLatin1String("table");
        m_selectSql = QStringLiteral("SELECT * FROM ") + quoteName(real);
        // A saved sort view as this version makes it gives its order from the keys alone.
        if (!isTable && look.value(2).toString() == sortViewSql(real))
            sortKeys = sortViewKeysSql(real);
    }

    Statement st(h, m_selectSql);
    // The statement is only prepared, never stepped. The check matters because WITH can also
    // introduce an INSERT, UPDATE or DELETE, which isQueryText lets through.
    if (!sqlite3_stmt_readonly(st.get()) || sqlite3_column_count(st.get()) == 0)
        fail(err::SyntaxError, QStringLiteral("A record source must be a query that selects records: '%1'.").arg(s));

    const int n = sqlite3_column_count(st.get());
    QString table;
    bool oneTable = true;
    for (int i = 0; i < n; ++i) {
        m_names << QString::fromUtf8(sqlite3_column_name(st.get(), i));
        const char* t = sqlite3_column_table_name(st.get(), i);
        const char* o = sqlite3_column_origin_name(st.get(), i);
        const char* d = sqlite3_column_database_name(st.get(), i);
        // An expression such as count(*) has no origin column. The empty entry keeps m_columns in
        // step with m_names, so one index serves both.
        if (!t || !o || !d || qstrcmp(d, "main") != 0) {
            oneTable = false;
            m_columns << QString();
            continue;
        }
        const QString tn = QString::fromUtf8(t);
        if (table.isEmpty())
            table = tn;
        else if (table != tn)
            oneTable = false;
        const QString col = QString::fromUtf8(o);
        // With the same column selected twice, one table column would answer to two fields.
        if (m_columns.contains(col))
            oneTable = false;
        m_columns << col;
    }
    // Filled before the early return, so that every field has an entry even in a materialized set.
    m_limits = QVector<int>(n, 0);
    if (!oneTable || table.isEmpty()) {
        m_materialized = true;
        return;
    }

    // The integer primary key of the table is the row id itself: the record's key.
    QString rowidColumn;
    int pkCount = 0;
    QHash<QString, int> limits;
    {
        Statement info(h, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)));
        while (info.step()) {
            const QString name = info.value(1).toString();
            const QString type = info.value(2).toString();
            limits.insert(name, textLimit(type));
            // Column 5 of table_info is the place in the primary key, counted from 1, or 0 outside
            // it. Only the exact type INTEGER makes a key column the row id; INT does not.
            if (info.value(5).toInt() > 0) {
                ++pkCount;
                if (type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    rowidColumn = name;
            }
        }
    }
    // A key of two columns is not the row id, even if both are INTEGER.
    if (pkCount != 1)
        rowidColumn.clear();
    for (int i = 0; i < n; ++i)
        m_limits[i] = limits.value(m_columns.at(i), 0);
    // Gives -1 when the query leaves the key column out.
    if (!rowidColumn.isEmpty())
        m_keyField = int(m_columns.indexOf(rowidColumn));

    QStringList cols;
    for (const QString& c : std::as_const(m_columns))
        cols << quoteName(c);
    if (isTable) {
        m_isTable = true;
        // A table gives its rows in the order they were added.
        m_keysSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoteName(table));
        m_streamSql = QStringLiteral("SELECT %1, rowid FROM %2 ORDER BY rowid")
                          .arg(cols.join(QStringLiteral(", ")), quoteName(table));
        // The row id follows the n columns: with three columns at 0 to 2, it is at 3.
        m_streamKeyColumn = int(n);
    } else if (m_keyField >= 0) {
        // The outer SELECT sees the query's output names, so a key selected as RecID AS Id must be
        // asked for as Id.
        m_keysSql = !sortKeys.isEmpty()
                        ? sortKeys
                        : QStringLiteral("SELECT %1 FROM (%2)").arg(quoteName(m_names.at(m_keyField)), m_selectSql);
        m_streamSql = m_selectSql;
        m_streamKeyColumn = m_keyField;
        // The view lists the table's own rows, so a search need not sort them all first.
        m_findInBase = !sortKeys.isEmpty() && !table.isEmpty();
    } else {
        // Without the key among its fields, a row of the query cannot be found again in the table.
        m_materialized = true;
        return;
    }
    m_baseTable = table;
}

} // namespace rs
