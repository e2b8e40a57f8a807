// The system's error numbers in French words: why a path could not be
// followed, a file opened, read or written; and the failed write that says so.
#pragma once

#include <stdexcept>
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

// Why a file or stream could not be written, from the system's error
// number, in French.
std::string WriteErrorReason(int error);

// A write that failed; what() is the whole message, in French:
// "impossible d'écrire sur <where> : <reason>".
class EWriteFailed : public std::runtime_error {
  public:
    EWriteFailed(std::string_view where, int error);
    // A refusal of the program's own, `reason` in French.
    EWriteFailed(std::string_view where, const std::string &reason);

    // A closed pipe: the reader wants no more, as after `| head`.
    bool PipeClosed() const { return FPipeClosed; }

  private:
    bool FPipeClosed;
};

} // namespace CarluneHistory
