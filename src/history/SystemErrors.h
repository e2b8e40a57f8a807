// The reasons, in French, that the system gives for a failed open, read or
// write: one place for every error number a message shows.
#pragma once

#include <string>

namespace CarluneHistory {

enum class TAccess { Read, Write };

// Why a file or stream could not be read or written, from the system's
// error number, in French.
std::string ErrorReason(int error, TAccess access);

} // namespace CarluneHistory
