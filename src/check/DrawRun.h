// The one-draw mode of carlune-check: the grids a draw wins with, as rows.
#pragma once

#include "check/Arguments.h"
#include "check/CommandSupport.h"

namespace CarluneCheck {

int CheckOneDraw(const TCommand &command, TStreams streams);

} // namespace CarluneCheck
