// The odds mode of carlune-check: for one draw under the rules of each period
// of the game, today's first, what the 36 grids win, counted over every draw
// the period can make, beside 36 distinct grids picked at random; with a
// history, what they win on average from its payouts.
#pragma once

#include "check/Arguments.h"
#include "check/CommandSupport.h"

#include <chrono>

namespace CarluneCheck {

// `today`: the last date a draw of the history may have, and the end of
// today's period.
int CheckOdds(const TCommand &command, TStreams streams, std::chrono::sys_days today);

} // namespace CarluneCheck
