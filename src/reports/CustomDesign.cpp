/*
 * Turns the custom report designer's choices into the criteria, the SQL statement and the column
 * layout of a report. Each criteria row is looked up in one table of conditions, which supplies
 * the operator and closing text around its value. Ticked field boxes become a string of digits,
 * and customColumns turns such digits into formats, headings and record positions, so both rely on
 * the same 0 to 5 numbering.
 */
#include "reports/CustomDesign.h"

#include "engine/JetDialect.h"
#include "reports/ReportFormats.h"

namespace rs {

namespace {

QString doubled(QString s)
{
    s.replace(u'\'', QStringLiteral("''"));
    return s;
}

// The op text goes between field and value and the after text follows the value, closing both the
// quote and the parenthesis opened before the field. The pattern flag marks the Like forms, whose
// values need their wildcards made literal.
struct ConditionForm {
    const char* name;
    const char* op;
    const char* after;
    bool pattern;
};

const ConditionForm kConditions[] = {
    {"Contains", "LIKE '*", "*')", true},         {"Equals", " = '", "')", false},
    {"Equal/greater than", " >= '", "')", false}, {"Equal/less than", " <= '", "')", false},
    {"Greater than", " > '", "')", false},        {"Less than", " < '", "')", false},
    {"Starts with", "LIKE '", "*')", true},
};

// The match is exact and case-sensitive; null, as for an empty name, ends the criteria in
// buildCustomCriteria.
const ConditionForm* conditionNamed(const QString& name)
{
    for (const ConditionForm& c : kConditions)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

} // namespace

bool CriteriaRow::complete() const
{
    if (field.isEmpty() || condition.isEmpty())
        return false;
    return usesPick ? picked : !trimSpaces(value).isEmpty();
}

CustomCriteria buildCustomCriteria(const CustomDesign& design)
{
    CustomCriteria out;
    for (size_t r = 0; r < design.rows.size(); ++r) {
        const CriteriaRow& row = design.rows[r];
        if (r > 0 && row.field.isEmpty())
            break;
        const ConditionForm* form = conditionNamed(row.condition);
        // Stopping here rather than skipping the row keeps each connector between two neighbouring
        // rows; a first row that fails leaves both texts empty.
        if (!form || !row.complete())
            break;
        const QString value = row.usesPick ? row.value : trimSpaces(row.value);
        const QString head = QStringLiteral("([") + row.field + QStringLiteral("] ") + QLatin1String(form->op);
        const QString tail = QLatin1String(form->after);
        if (r > 0) {
            // Entry 0 links rows 1 and 2, so the row at index r takes entry r - 1.
            const QString join = design.joinAnd[r - 1] ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            out.text += join;
            out.sql += join;
        }
        out.text += head + doubled(value) + tail;
        // Pattern characters are bracketed before apostrophes are doubled; Contains on Notes with
        // O'Neil gives ([Notes] LIKE '*O''Neil*').
        out.sql += head + doubled(form->pattern ? jet::likeLiteral(value) : value) + tail;
    }
    return out;
}

QString customReportStatement(const QString& sqlCriteria, const QString& sortField)
{
    QString statement = QStringLiteral("Select * From Recordings Where (") + sqlCriteria + u')';
    const QString sort = trimSpaces(sortField);
    if (!sort.isEmpty())
        statement += QStringLiteral(" ORDER BY [") + sort + u']';
    return statement + u';';
}

// Boxes 0, 2 and 5 ticked give "025"; none ticked gives an empty string.
QString customFieldCodes(const std::array<bool, 6>& fields)
{
    QString codes;
    for (int i = 0; i < 6; ++i)
        if (fields[size_t(i)])
            codes += QChar(u'0' + i);
    return codes;
}

QStringList criteriaFields()
{
    return {QStringLiteral("Category Type"), QStringLiteral("Location"), QStringLiteral("Media Type"),
            QStringLiteral("Notes"),         QStringLiteral("Star(s)"),  QStringLiteral("Video Title"),
            QStringLiteral("Volume #")};
}

QStringList criteriaConditions()
{
    QStringList out;
    for (const ConditionForm& c : kConditions)
        out << QLatin1String(c.name);
    return out;
}

QStringList customSortFields()
{
    return {QStringLiteral("Category Type"), QStringLiteral("Location"),    QStringLiteral("Media Type"),
            QStringLiteral("Star(s)"),       QStringLiteral("Video Title"), QStringLiteral("Volume #")};
}

QStringList customFieldCaptions()
{
    return {QStringLiteral("Video Title"), QStringLiteral("Star(s)"),  QStringLiteral("Category"),
            QStringLiteral("Media Type"),  QStringLiteral("Volume #"), QStringLiteral("Location")};
}

bool isTypeField(const QString& field)
{
    return field == QLatin1String("Category Type") || field == QLatin1String("Media Type");
}

CustomColumns customColumns(const QString& fieldCodes)
{
    static const char* const formats[6] = {"<2.35in", "<2.175in", "<.9in", "^.65in", "^.375in", "<1.05in"};
    static const char* const headings[6] = {"Video Title", "Star(s)", "Category", "Media", "Vol#", "Location"};
    CustomColumns out;
    QStringList items, heads;
    for (int code = 0; code < 6; ++code) {
        // Testing the codes in ascending order fixes the column order and ignores repeats: "520"
        // yields positions 0, 2 and 5.
        if (!fieldCodes.contains(QChar(u'0' + code)))
            continue;
        items << QLatin1String(formats[code]);
        heads << QLatin1String(headings[code]);
        out.positions << code;
    }
    out.format = items.join(u'|') + QChar(0xA8);
    out.heading = heads.join(u'|') + QChar(0xA8);
    return out;
}

} // namespace rs
