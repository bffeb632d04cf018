#pragma once

#include <QString>

namespace rs {

// What the individual star dialog hands back after Continue.
struct StarChoice {
    int option = 0;    // 0: the current title's star text, 1: a typed name with a condition
    QString condition; // option 1: "Contains", "Equals" or "Starts with"
    QString text;      // the label's or the text box's text, as shown
};

// The statement over Recordings for the choice, ordered by title. The star text is trimmed and
// upper-cased, its apostrophes doubled; inside a Like pattern its pattern characters are also
// bracketed, so a stored text such as "#1 Fan" or "[Live]" matches itself.
QString starReportStatement(const StarChoice& choice);
// The star name the listing's heading shows: the trimmed text in upper case.
QString starReportName(const StarChoice& choice);

// The dialog's label for the current title's Star(s) text: "(blank)" when it is empty.
QString starLabelText(const QString& currentStars);

} // namespace rs
