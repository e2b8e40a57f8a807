/*
 * Builds the refusal of an unreadable input, its message the name then the reason.
 */
#include "history/Bytes.h"

#include "history/SystemErrors.h"

namespace CarluneHistory {

// An empty reason falls back to the system's words for error.
EUnreadable::EUnreadable(std::string name, int error, std::string reason)
    : std::runtime_error(name + " : " +
                         (reason.empty() ? ErrorReason(error, TAccess::Read) : reason)),
      FName(std::move(name)), FReason(reason.empty() ? ErrorReason(error, TAccess::Read) : reason),
      FError(error)
{
}

} // namespace CarluneHistory
