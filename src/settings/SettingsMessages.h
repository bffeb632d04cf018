#pragma once

#include "common/Prompt.h"

namespace rs::msg {

// A settings file could not be written back.
Message dataNotSaved(const QString& file);

} // namespace rs::msg
