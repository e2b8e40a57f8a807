// What the commands of carlune-check share: the program's name, rank cells
// and failed writes.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CarluneCheck {

inline constexpr std::string_view ProgramName = "carlune-check";

// A rank, or "-" for none.
std::string RankCell(std::uint8_t rank);

// Why a write failed, from the system's error number, in French.
std::string WriteErrorReason(int error);

// A write that failed; what() is the whole message, in French.
class EWriteFailed : public std::runtime_error {
  public:
    EWriteFailed(std::string_view where, int error);
};

// Throws EWriteFailed when `out` failed a write.
void CheckWritten(std::ostream &out, std::string_view where = "la sortie standard");

} // namespace CarluneCheck
