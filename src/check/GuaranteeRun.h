// The guarantee mode of carlune-check: the most numbers a grid shares with
// every set of five main numbers, counted exhaustively.
#pragma once

#include "check/Arguments.h"
#include "check/CommandSupport.h"

namespace CarluneCheck {

int CheckGuarantee(const TCommand &command, TStreams streams);

} // namespace CarluneCheck
