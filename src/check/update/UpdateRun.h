// What carlune-check does with the archives kept, where it is built with the
// update of the archives: --mettre-a-jour, the one command that goes to the
// network, and the paths --historique-garde reads.
#pragma once

#include "check/Commands.h"

namespace CarluneCheckUpdate {

// The commands of the store in the user's data (DefaultStoreFolder), with the
// operator's addresses or those CARLUNE_UPDATE_BASE names.
CarluneCheck::TKeptArchiveCommands KeptArchiveCommands();

} // namespace CarluneCheckUpdate
