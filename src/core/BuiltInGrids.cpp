#include "core/BuiltInCombinations.h"

namespace SoftwareUtils {

std::vector<TCombination> BuiltInGrids()
{
    std::vector<TCombination> grids;
    ReadCombinationLines(SplitLines(BuiltInCombinationFile()), grids);
    return grids;
}

} // namespace SoftwareUtils
