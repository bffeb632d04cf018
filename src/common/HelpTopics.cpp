/*
 * Holds the fixed tables of the help system and answers lookups over them. The topic number ties
 * them together: a keyword or a window name leads to a number, and the number gives both the page
 * title and the page's file name. Tables are built anew on each call and searched from the top, so
 * the functions share no state.
 */
#include "common/HelpTopics.h"

#include "common/Platform.h"

namespace rs::help {

QList<Topic> topics()
{
    return {{10, "Program Overview"},
            {15, "Main Menu"},
            {20, "Main Data Form"},
            {25, "Title and Volume Editor"},
            {17, "Category and Media Type Lists"},
            {30, "Custom Records Filter"},
            {35, "Custom and Star Reports"},
            {1204, "Print Preview"},
            {1205, "Change Report Style"},
            {1206, "Go To Page"},
            {40, "Program Preferences"},
            {45, "Importing Titles"},
            {302, "Backup and Restore"},
            {304, "Compact and Repair"}};
}

QString topicTitle(int topic)
{
    for (const Topic& t : topics())
        if (t.number == topic)
            return QString::fromLatin1(t.title);
    // A number outside the table, such as the 0 that topicOf gives for an unknown window, yields a
    // null string.
    return {};
}

// Each number used here also stands in topics(); a new keyword needs the same, or topicTitle finds
// no title for it. The entries are not in alphabetical order.
QList<Keyword> keywords()
{
    return {
        {"category types", 17},
        {"data file", 10},
        {"exit", 15},
        {"export", 1204},
        {"filter", 30},
        {"Find First", 20},
        {"Find Next", 20},
        {"grid", 20},
        {"media types", 17},
        {"preferences", 40},
        {"record detail", 20},
        {"reports", 15},
        {"search", 20},
        {"side bar", 15},
        {"sort", 20},
        {"title", 10},
        {"toolbar", 15},
        {"View Titles", 20},
        {"volume", 10},
        {"editor", 25},
        {"IMDB", 25},
        {"custom report", 35},
        {"star report", 35},
        {"print preview", 1204},
        {"printer", 40},
        {"font", 40},
        {"paper size", 40},
        {"report style", 1205},
        {"backup", 302},
        {"restore", 302},
        {"compact", 304},
        {"repair", 304},
        {"default folder", 40},
        {"tool tips", 40},
        {"go to page", 1206},
        {"page number", 1206},
        {"import", 45},
        {"CSV file", 45},
        {"column mapping", 45},
        {"ZIP archive", 302},
        {"top margin", 1204},
        {"What's This", 10},
        {"database utilities", 304},
    };
}

// Windows may share a topic: frmCustomRept and frmIndivStar both lead to 35.
QList<WindowTopic> windowTopics()
{
    return {{"frmVideoDB", 20},  {"frmRSData", 25},     {"frmLists", 17},    {"frmFilter", 30}, {"frmPrefs", 40},
            {"PrntPrevu", 1204}, {"PrntStyle", 1205},   {"GotoPage", 1206},  {"frmImport", 45}, {"frmDBUtil", 304},
            {"frmBakup", 302},   {"frmCustomRept", 35}, {"frmIndivStar", 35}};
}

int topicOf(const QString& window)
{
    // The match is exact, letter case included: "frmPrefs" gives 40, "frmprefs" gives 0.
    for (const WindowTopic& w : windowTopics())
        if (window == QLatin1String(w.window))
            return w.topic;
    return 0;
}

QString folderOf(const QString& programFolder) { return joinPath(programFolder, QStringLiteral("help")); }

// Topic 20 becomes "topic20.html". The number is not checked against topics().
QString pageName(int topic) { return QStringLiteral("topic%1.html").arg(topic); }

} // namespace rs::help
