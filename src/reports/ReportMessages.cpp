#include "reports/ReportMessages.h"

namespace rs::msg {

Message fontNotFound()
{
    return {MsgIcon::Warning, QStringLiteral("SELECTED FONT NOT FOUND"),
            QStringLiteral("Currently selected font not found for your printer!") + crlf + crlf
                + QStringLiteral("Please select the 'Font setup...' button to choose a new font to be used with the "
                                 "currently selected printer ")
                + QStringLiteral("or select a different printer using the 'Printer setup...' button."),
            MsgButtons::Ok};
}

} // namespace rs::msg
