/*
 * Checks one draw text against a list of grids. ParseDraw reads the text and keeps any conversion
 * error's message instead of letting the exception escape. CheckDraw turns a parse error or a
 * DrawRefusal into a UTF-8 refusal with no rows. Otherwise it builds one row per grid with that
 * grid's prize rank, keeps the rows that are listed or that win a prize, and notes whether the
 * draw has a star that no grid carries.
 */
#include "check/DrawCheck.h"

#include "core/CheckRun.h"
#include "core/PrizeRanks.h"
#include "history/Utf8.h"

#include <optional>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

std::string WithoutClosingSpaces(const std::string &text)
{
    // find_last_not_of gives npos for an empty or all-space text, and npos + 1 wraps to 0, so the
    // result is empty.
    return Utf8FromWindows1252(text.substr(0, text.find_last_not_of(' ') + 1));
}

TDrawRow RowOf(const TCombination &draw, std::size_t gridNumber, const TCombination &grid)
{
    const TFound found = CompareCombinations(draw, grid);
    std::string verification = CombinationText(grid);
    // Verification starts as the grid's text and is handed to MatchedNumbersText to build on.
    MatchedNumbersText(draw, grid, verification);
    return {gridNumber,
            WithoutClosingSpaces(CombinationText(grid)),
            FoundText(found),
            WithoutClosingSpaces(verification),
            PrizeRank(SharedValues(draw, grid)),
            IsListed(found)};
}

} // namespace

TParsedDraw ParseDraw(std::string_view text)
{
    TParsedDraw parsed;
    try {
        parsed.Count = ParseCombination(text, parsed.Draw, &parsed.WideNumbers);
    } catch (const EConvertError &error) {
        parsed.ConversionError = error.what();
    }
    return parsed;
}

TDrawCheck CheckDraw(std::string_view drawText, std::span<const TCombination> grids)
{
    const TParsedDraw parsed = ParseDraw(drawText);
    if (!parsed.ConversionError.empty())
        return {Utf8FromWindows1252(ErrorBoxText(parsed.ConversionError)), {}};
    if (const std::optional<std::string> refusal =
            DrawRefusal(parsed.Count, parsed.Draw, parsed.WideNumbers))
        return {Utf8FromWindows1252(*refusal), {}};
    const TCombination &draw = parsed.Draw;

    TDrawCheck check;
    std::vector<TDrawRow> unlistedPrizes;
    // Grid numbers are 1-based. Listed rows keep their grid order, unlisted winners go after all
    // of them, and unlisted rows with rank 0 are dropped. For example, grid 1 listed, grid 2
    // unlisted with rank 11 and grid 3 listed give the rows 1, 3, 2.
    for (std::size_t k = 0; k < grids.size(); ++k) {
        TDrawRow row = RowOf(draw, k + 1, grids[k]);
        if (row.Listed)
            check.Rows.push_back(std::move(row));
        else if (row.Rank != 0)
            unlistedPrizes.push_back(std::move(row));
    }
    check.Rows.insert(check.Rows.end(), unlistedPrizes.begin(), unlistedPrizes.end());
    check.StarTwelve = HasStarTwelve(draw);
    return check;
}

} // namespace CarluneCheck
