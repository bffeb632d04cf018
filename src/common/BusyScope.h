#pragma once

#include "common/ProcessState.h"

namespace rs {

// Holds the program's busy flag for its lifetime: set on entry, clear on every way out, so an
// engine error thrown half-way never leaves the row-change handlers switched off.
class BusyScope {
public:
    explicit BusyScope(ProcessState& state) : m_state(state) { m_state.busy = true; }
    ~BusyScope() { m_state.busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ProcessState& m_state;
};

} // namespace rs
