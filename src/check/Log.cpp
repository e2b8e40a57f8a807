#include "check/Log.h"

#include "check/CommandSupport.h"

namespace CarluneCheck {

void TLog::Write(std::string_view message) { FErr << ProgramName << ": " << message << '\n'; }

} // namespace CarluneCheck
