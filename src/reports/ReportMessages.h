#pragma once

#include "common/Prompt.h"

namespace rs::msg {

// The report frame's font is missing on the chosen printer.
Message fontNotFound();

} // namespace rs::msg
