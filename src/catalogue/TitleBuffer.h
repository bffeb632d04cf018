#pragma once

#include <QString>
#include <array>

namespace rs {

// The eight values of a title record, in the order of the Recordings fields.
enum TitleField { VideoTitle = 0, Stars, CategoryType, MediaType, VolumeNo, Location, Notes, RecID, TitleFieldCount };

using TitleRecord = std::array<QString, TitleFieldCount>;

// Greatest length the editor lets each field take; 0 = no limit set by the program.
inline constexpr std::array<int, TitleFieldCount> titleFieldLimits{50, 100, 0, 0, 5, 15, 0, 0};

// The title editor's working copy: the record being edited, the saved copy (as loaded or last
// saved) and whether the user changed anything since.
struct TitleBuffer {
    TitleRecord current;
    TitleRecord saved;
    bool changed = false;

    void clear()
    {
        current = {};
        saved = {};
        changed = false;
    }
    // The current record becomes the saved copy.
    void commit()
    {
        saved = current;
        changed = false;
    }
};

} // namespace rs
