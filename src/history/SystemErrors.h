// The system's error numbers in French words: why a path could not be
// followed, a file opened, read or written.
#pragma once

#include <string>
#include <string_view>

namespace CarluneHistory {

enum class TAccess { Read, Write };

// The reason for `error` (an errno value), in French. Every number a path,
// an open, a read or a write can give has its own words; any other gets a
// French sentence that still names the system's own text, never a bare
// number.
std::string ErrorReason(int error, TAccess access);

// The reason table's own words for `error`, or an empty view when it has
// none (then ErrorReason falls back on the general sentence).
std::string_view TabledErrorReason(int error, TAccess access);

} // namespace CarluneHistory
