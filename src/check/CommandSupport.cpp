#include "check/CommandSupport.h"

#include <cerrno>

namespace CarluneCheck {

using namespace CarluneHistory;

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

void CheckWritten(std::ostream &out, std::string_view where)
{
    if (!out)
        throw EWriteFailed(where, errno);
}

} // namespace CarluneCheck
