#pragma once

#include "common/Prompt.h"

namespace rs::msg {

// The engine failed while the browse view changed its record source (a sort or a title letter).
Message viewFailed(int number, const QString& description);

} // namespace rs::msg
