/*
 * Makes the view's states and words the count label for them. The constructor is private, so a new
 * state comes from a factory here, from withAllTitlesApplied() or from the default; a letter index
 * other than 0 enters only through titleLetter().
 */
#include "browse/BrowseView.h"

namespace rs {

BrowseView BrowseView::noFile() { return {Applied::AllTitles, 0, 0, Wording::NoFile}; }

BrowseView BrowseView::allTitles(int count) { return {Applied::AllTitles, 0, count, Wording::InFile}; }

BrowseView BrowseView::recounted(int count) { return {Applied::AllTitles, 0, count, Wording::Recounted}; }

BrowseView BrowseView::titleLetter(int index, int count)
{
    return {Applied::TitleLetter, index, count, Wording::Displayed};
}

BrowseView BrowseView::customFilter(int count) { return {Applied::CustomFilter, 0, count, Wording::MatchingFilter}; }

// The wording is kept because cboSort_Click reads Displayed as the sign that the count covers one
// letter only.
BrowseView BrowseView::withAllTitlesApplied() const { return {Applied::AllTitles, 0, m_count, m_wording}; }

QString BrowseView::countLabel() const
{
    const QString n = QString::number(m_count);
    switch (m_wording) {
    case Wording::NoFile: return QStringLiteral("Records in file: (none)");
    case Wording::InFile:
        return m_count > 0 ? QStringLiteral("Records in file: ") + n : QStringLiteral("Records in file: (none)");
    case Wording::Recounted:
        return m_count > 0 ? QStringLiteral("Records in file: ") + n : QStringLiteral("Records in file: 0");
    case Wording::Displayed:
        return m_count > 0 ? QStringLiteral("Records displayed: ") + n : QStringLiteral("Records displayed: (none)");
    // An empty result has no special text: it reads "Records matching filter: 0".
    case Wording::MatchingFilter: return QStringLiteral("Records matching filter: ") + n;
    }
    // Reached only if m_wording holds none of the listed values.
    return {};
}

} // namespace rs
