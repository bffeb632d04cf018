#include "settings/SettingsMessages.h"

namespace rs::msg {

Message dataNotSaved(const QString& file)
{
    return {MsgIcon::Warning, QStringLiteral("DATA NOT SAVED"),
            QStringLiteral("Error saving your data to the ") + file + QStringLiteral(" file ... please investigate."),
            MsgButtons::Ok};
}

} // namespace rs::msg
