// The history mode of carlune-check: every file read, each draw checked
// with the rules of its date, and the report of ranks and money.
#pragma once

#include "check/Arguments.h"
#include "check/CommandSupport.h"

#include <chrono>

namespace CarluneCheck {

// `today`: the last date a draw may have.
int CheckHistory(const TCommand &command, TStreams streams, std::chrono::sys_days today);

} // namespace CarluneCheck
