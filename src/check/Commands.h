// The three things carlune-check does, each writing its report and giving the
// exit code.
#pragma once

#include "check/Arguments.h"

#include <iostream>
#include <string_view>

namespace CarluneCheck {

enum TExitCode : int { ExitChecked = 0, ExitFailure = 1, ExitRefused = 2 };

struct TStreams {
    std::istream &In;
    std::ostream &Out;
    std::ostream &Err;
};

inline constexpr std::string_view OutOfMemoryMessage = "mémoire insuffisante pour continuer";

// Sets the game rules as the window does, then runs the command. A failed
// write or a lack of memory ends it with a message and ExitFailure.
int RunCommand(const TCommand &command, TStreams streams);

// The usage error's message and the hint to --help, on `err`.
int ReportUsageError(const TUsageError &error, std::ostream &err);

} // namespace CarluneCheck
