#include "core/CheckRun.h"

namespace SoftwareUtils {

namespace {

bool HasOutOfBounds(const TCombination &draw, TPositionMask wideNumbers, std::uint8_t first,
                    std::uint8_t last, std::uint8_t lowest, std::uint8_t highest)
{
    for (unsigned i = first; i <= last; ++i) {
        const bool wide = i < 32 && (wideNumbers >> i) & 1u;
        if (wide || draw[i] < lowest || draw[i] > highest)
            return true;
    }
    return false;
}

std::string BoundsMessage(const char *what, std::uint8_t lowest, std::uint8_t highest)
{
    return std::string(what) + " doivent \xEAtre compris entre " + std::to_string(lowest) + " et " +
           std::to_string(highest) + ".";
}

} // namespace

std::optional<std::string> DrawRefusal(std::uint8_t count, const TCombination &draw,
                                       TPositionMask wideNumbers)
{
    const TGameRules &rules = GameRules;
    if (count == 0)
        return "Entrez d'abord une combinaison gagnante.";
    if (count < rules.NumbersTotal)
        return "La combinaison doit contenir " + std::to_string(rules.NumbersTotal) +
               " num\xE9ros en tout, incluant les \xE9toiles ou le compl\xE9mentaire.";
    if (count > rules.NumbersTotal)
        return "Il y a un num\xE9ro en trop.";
    if (HasOutOfBounds(draw, wideNumbers, rules.FirstNumberPos, rules.LastNumberPos,
                       rules.LowestNumber, rules.HighestNumber))
        return BoundsMessage("Les num\xE9ros", rules.LowestNumber, rules.HighestNumber);
    if (HasOutOfBounds(draw, wideNumbers, rules.FirstStarPos, rules.LastStarPos, rules.LowestStar,
                       rules.HighestStar))
        return BoundsMessage("Les \xE9toiles ou N\xB0"
                             "Chance",
                             rules.LowestStar, rules.HighestStar);
    return std::nullopt;
}

std::string ErrorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

bool IsListed(const TFound &found)
{
    return found.NumbersFound >= GameRules.MinNumbersFound &&
           found.StarsFound >= GameRules.MinStarsFound;
}

std::string FoundText(const TFound &found)
{
    std::string text = std::to_string(found.NumbersFound);
    if (found.StarsFound != 0)
        text += " + " + std::to_string(found.StarsFound);
    return text;
}

std::vector<TListedGrid> ListedGrids(const TCombination &winning,
                                     std::span<const TCombination> grids)
{
    std::vector<TListedGrid> listed;
    for (std::size_t k = 0; k < grids.size(); ++k) {
        const TFound found = CompareCombinations(winning, grids[k]);
        if (IsListed(found))
            listed.push_back({k + 1, grids[k], found});
    }
    return listed;
}

} // namespace SoftwareUtils
