// Linked into the fuzz targets that need the game rules: sets them once
// before the first input, as the window does when it is created.
#include "core/SoftwareUtils.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    SoftwareUtils::GameRules = SoftwareUtils::EuroMillionsRules;
    return 0;
}
