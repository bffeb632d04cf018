#include "browse/BrowseMessages.h"

namespace rs::msg {

Message viewFailed(int number, const QString& description)
{
    return {MsgIcon::Critical, QStringLiteral("Error Changing View..."),
            description + QStringLiteral(": ") + QString::number(number), MsgButtons::Ok};
}

} // namespace rs::msg
