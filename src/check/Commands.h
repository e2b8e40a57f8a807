// The modes of carlune-check, dispatched: each writes its report and gives
// the exit code.
#pragma once

#include "check/Arguments.h"
#include "check/CommandSupport.h"

#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace CarluneCheck {

// The archives kept by the update: where carlune-check is built with the
// update of the archives (Qt Network), its program gives these; left empty,
// --mettre-a-jour and --historique-garde say the program has no update.
struct TKeptArchiveCommands {
    // Runs --mettre-a-jour: its report on Out, its failure on Err; the exit code.
    std::function<int(TStreams streams)> Update;
    // The paths of the archives kept, oldest first, or why they cannot be read
    // (UTF-8). Warnings go to Err.
    std::function<std::variant<std::vector<std::string>, std::string>(std::ostream &err)> Paths;
};

// Sets the core's game rules once for a checking command, then runs the
// command's mode. A failed write, a sum too large or a lack of memory ends
// it with a message and ExitFailure; a closed pipe ends it quietly.
int RunCommand(const TCommand &command, TStreams streams, const TKeptArchiveCommands &kept = {});

// The usage error's message and the hint to --aide, on `err`.
int ReportUsageError(const TUsageError &error, std::ostream &err);

} // namespace CarluneCheck
