// The history mode of carlune-check: every file read, each draw checked
// with the rules of its date, and the report of ranks and money.
#pragma once

#include "check/Commands.h"

namespace CarluneCheck {

int CheckHistory(const TCommand &command, TStreams streams);

} // namespace CarluneCheck
