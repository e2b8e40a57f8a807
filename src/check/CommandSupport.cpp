#include "check/CommandSupport.h"

#include <cerrno>
#include <limits>

namespace CarluneCheck {

std::string RankCell(std::uint8_t rank) { return rank == 0 ? "-" : std::to_string(rank); }

std::string WriteErrorReason(int error) { return ErrorReason(error, TAccess::Write); }

EWriteFailed::EWriteFailed(std::string_view where, int error)
    : std::runtime_error("impossible d'écrire sur " + std::string(where) + " : " +
                         WriteErrorReason(error)),
      FPipeClosed(error == EPIPE)
{
}

EWriteFailed::EWriteFailed(std::string_view where, const std::string &reason)
    : std::runtime_error("impossible d'écrire sur " + std::string(where) + " : " + reason),
      FPipeClosed(false)
{
}

EAmountTooLarge::EAmountTooLarge()
    : std::runtime_error("montants trop grands pour être additionnés au centime près")
{
}

void AddExactly(std::int64_t &sum, std::int64_t value)
{
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Least = std::numeric_limits<std::int64_t>::min();
    if (value > 0 ? sum > Most - value : sum < Least - value)
        throw EAmountTooLarge();
    sum += value;
}

void CheckWritten(std::ostream &out, std::string_view where)
{
    if (!out)
        throw EWriteFailed(where, errno);
}

} // namespace CarluneCheck
