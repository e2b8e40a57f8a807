// The modes of carlune-check, dispatched: each writes its report and gives
// the exit code.
#pragma once

#include "check/Arguments.h"
#include "check/CommandSupport.h"

#include <ostream>

namespace CarluneCheck {

// Sets the core's game rules once for a checking command, then runs the
// command's mode. A failed write, a sum too large or a lack of memory ends
// it with a message and ExitFailure; a closed pipe ends it quietly.
int RunCommand(const TCommand &command, TStreams streams);

// The usage error's message and the hint to --aide, on `err`.
int ReportUsageError(const TUsageError &error, std::ostream &err);

} // namespace CarluneCheck
