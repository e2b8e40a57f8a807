/*
 * Turns a failed stream write into EWriteFailed with errno.
 */
#include "check/CommandSupport.h"

#include <cerrno>

namespace CarluneCheck {

void CheckWritten(std::ostream &out, std::string_view where)
{
    if (!out)
        throw EWriteFailed(where, errno);
}

} // namespace CarluneCheck
