/*
 * Turns a result code of the archive reader or writer into the sentence shown to the user, by one
 * switch without any state.
 */
#include "backup/ZipCodes.h"

namespace rs {

QString zipErrorText(int code)
{
    // The number itself is not part of the text; callers such as restoretext::failure put "Error
    // #" and the code in front.
    switch (code) {
    case 2: return QStringLiteral("Unexpected end of zip file");
    case 3: return QStringLiteral("A generic error in the zipfile format was detected");
    case 4:
        return QStringLiteral("Zip was unable to allocate memory for one or ")
               + QStringLiteral("more buffers during program initialization");
    case 5: return QStringLiteral("A severe error in  the zipfile format was detected");
    case 6: return QStringLiteral("Entry too large to be split with zipsplit");
    case 7: return QStringLiteral("Invalid comment format");
    case 8: return QStringLiteral("Zip -T failed or out of memory");
    case 9: return QStringLiteral("The user aborted zip operation prematurely");
    case 10: return QStringLiteral("Zip encountered an error while using a temp file");
    case 11: return QStringLiteral("Read or seek error");
    case 12: return QStringLiteral("Zip has nothing to do");
    case 13: return QStringLiteral("Missing or empty zip file");
    case 14: return QStringLiteral("Error writing to a file");
    case 15: return QStringLiteral("Zip was unable to create a file to write to");
    case 16: return QStringLiteral("Bad command line parameters");
    case 18: return QStringLiteral("Zip could not open a specified file to read");
    // Codes 0, 1 and 17 also end here. As 0 is success, a caller has to test for it before asking
    // for a text, as ArchiveReading::run does.
    default: return QStringLiteral("Unknown error");
    }
}

} // namespace rs
