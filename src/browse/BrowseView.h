#pragma once

#include <QString>

namespace rs {

// The browse view's state as a value: which view is applied (all titles, a title letter or a
// custom filter), the record count it shows, and the wording of the count label. The count
// label is written from this value only.
class BrowseView {
public:
    enum class Applied { AllTitles, TitleLetter, CustomFilter };
    // The count label's wording; the same count reads differently after different commands.
    enum class Wording {
        NoFile,         // "Records in file: (none)"
        InFile,         // "Records in file: n", "(none)" for 0
        Recounted,      // all titles counted again by a sort: "Records in file: n", "0" for 0
        Displayed,      // a title-letter view: "Records displayed: n", "(none)" for 0
        MatchingFilter, // "Records matching filter: n"
    };

    BrowseView() = default;

    static BrowseView noFile();
    static BrowseView allTitles(int count);
    static BrowseView recounted(int count);
    static BrowseView titleLetter(int index, int count);
    static BrowseView customFilter(int count);

    Applied applied() const { return m_applied; }
    // The applied entry of the title-letter list: 0 ("Show All") unless a letter is applied.
    int letterIndex() const { return m_letter; }
    int recordCount() const { return m_count; }
    Wording wording() const { return m_wording; }
    QString countLabel() const;

    // The same count and label with "Show All" applied (the label is rewritten by the next count).
    BrowseView withAllTitlesApplied() const;

    friend bool operator==(const BrowseView&, const BrowseView&) = default;

private:
    BrowseView(Applied applied, int letter, int count, Wording wording)
        : m_applied(applied), m_letter(letter), m_count(count), m_wording(wording)
    {
    }

    Applied m_applied = Applied::AllTitles;
    int m_letter = 0;
    int m_count = 0;
    Wording m_wording = Wording::NoFile;
};

} // namespace rs
