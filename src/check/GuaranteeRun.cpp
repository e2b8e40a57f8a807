/*
 * Times ComputeGuarantee over the built-in grids with a steady clock and writes the result. The
 * first table gives, for each "best" value, how many sets have it, followed by a total row. Then
 * the least best value and the duration follow: a second table in CSV format, or two French
 * sentences otherwise.
 */
#include "check/GuaranteeRun.h"

#include "core/BuiltInCombinations.h"
#include "core/Guarantee.h"
#include "history/Table.h"

#include <chrono>
#include <cstdio>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

// "38,5": one decimal, after a comma, as every figure of the tool.
std::string Milliseconds(std::chrono::duration<double, std::milli> time)
{
    char text[32];
    // With "%.1f" a value of 38.46 becomes "38.5", and the loop then makes it "38,5".
    std::snprintf(text, sizeof text, "%.1f", time.count());
    std::string figure = text;
    for (char &c : figure)
        if (c == '.')
            c = ',';
    return figure;
}

} // namespace

int CheckGuarantee(const TCommand &command, TStreams streams)
{
    const std::vector<TCombination> grids = BuiltInGrids();
    // Only ComputeGuarantee is timed, not the writing of the tables.
    const auto start = std::chrono::steady_clock::now();
    const TGuaranteeTable guarantee = ComputeGuarantee(grids);
    const auto time = std::chrono::steady_clock::now() - start;

    TTable table({"Meilleur", "Ensembles"});
    // The row label is the index itself, so the rows run from 0 upward, including values with a
    // count of 0.
    for (std::size_t best = 0; best < guarantee.SetsByBest.size(); ++best)
        table.AddRow({std::to_string(best), std::to_string(guarantee.SetsByBest[best])});
    table.AddRow({"Total", std::to_string(guarantee.Sets())});
    table.Write(streams.Out, command.Format);
    streams.Out << '\n';

    const std::string leastBest = std::to_string(guarantee.LeastBest());
    if (command.Format == TFormat::Csv) {
        TTable promise({"plus_petit_meilleur", "duree_ms"});
        promise.AddRow({leastBest, Milliseconds(time)});
        promise.Write(streams.Out, command.Format);
    } else {
        streams.Out << "Plus petit meilleur : " << leastBest << " (tout tirage partage au moins "
                    << leastBest << " numéros avec une grille)\n"
                    << "Durée : " << Milliseconds(time) << " ms\n";
    }
    return ExitChecked;
}

} // namespace CarluneCheck
