#include "check/HistoryRun.h"

#include "core/BuiltInCombinations.h"
#include "core/CheckRun.h"
#include "check/Chart.h"
#include "check/CommandSupport.h"
#include "check/Console.h"
#include "core/GamePeriods.h"
#include "check/History.h"
#include "check/HistorySummary.h"
#include "check/Input.h"
#include "check/Money.h"
#include "check/Table.h"
#include "check/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <unordered_set>

namespace CarluneCheck {

using namespace SoftwareUtils;

namespace {

std::string Numbers(unsigned count) { return std::to_string(count); }

// "5 + 2" for rank 1: what today's rank asks for.
std::string RankShares(std::uint8_t rank) { return FoundText(CurrentGamePeriod().Ranks[rank - 1u]); }

// The draw as the core's CombinationText shows it, written straight in
// UTF-8: it is made for every line of the history.
std::string DrawLabel(const THistoryDraw &draw)
{
    std::string label;
    label.reserve(24);
    const auto two = [&](std::uint8_t value) {
        label += static_cast<char>('0' + value / 10 % 10);
        label += static_cast<char>('0' + value % 10);
    };
    for (unsigned i = GameRules.FirstNumberPos; i <= GameRules.LastNumberPos; ++i) {
        if (i != GameRules.FirstNumberPos)
            label += '-';
        two(draw.Draw[i]);
    }
    for (unsigned i = GameRules.FirstStarPos; i <= GameRules.LastStarPos; ++i) {
        label += " ¤";
        two(draw.Draw[i]);
    }
    return label;
}

TTable SummaryTable(const THistorySummary &summary, const THistoryMoney &money, TFormat format)
{
    TTable table({"Rang", "Trouvé", "Tirages", "Grilles gagnantes", "Tirages étoile 12",
                  "Grilles gagnantes étoile 12", "Gains"});
    const TTally &usual = summary.Usual, &twelve = summary.StarTwelve;
    unsigned usualWins = 0, twelveWins = 0;
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank) {
        const std::size_t i = rank - 1u;
        table.AddRow({Numbers(rank), RankShares(rank), Numbers(usual.DrawsByRank[i]),
                      Numbers(usual.WinsByRank[i]), Numbers(twelve.DrawsByRank[i]),
                      Numbers(twelve.WinsByRank[i]),
                      AmountText(money.WinningsByTodaysRank[i], format)});
        usualWins += usual.WinsByRank[i];
        twelveWins += twelve.WinsByRank[i];
    }
    table.AddRow({"Sans gain", "", Numbers(usual.NoPrize), "", Numbers(twelve.NoPrize), "", ""});
    table.AddRow({"Total", "", Numbers(usual.Draws), Numbers(usualWins), Numbers(twelve.Draws),
                  Numbers(twelveWins), AmountText(money.Total.Winnings, format)});
    return table;
}

TTable YearTable(const THistoryMoney &money, TFormat format)
{
    TTable table({"Année", "Tirages", "Mise", "Gains", "Résultat net"});
    const auto add = [&](const std::string &label, const TMoney &figures) {
        table.AddRow({label, Numbers(figures.Draws), AmountText(figures.Stake, format),
                      AmountText(figures.Winnings, format), AmountText(figures.Net(), format)});
    };
    for (const auto &[year, figures] : money.ByYear)
        if (year != THistoryMoney::UndatedYear)
            add(std::to_string(year), figures);
    if (const auto undated = money.ByYear.find(THistoryMoney::UndatedYear);
        undated != money.ByYear.end())
        add("sans date", undated->second);
    add("Total", money.Total);
    return table;
}

const std::vector<std::string> DrawColumns = {
    "Ligne", "Date", "Tirage", "Meilleur rang", "Grilles gagnantes", "Gains", "Étoile 12"};

// The rows of the draws, written as they are read: in text their columns
// have set widths, since the widest cell is not known before the end.
class TDrawRows {
  public:
    TDrawRows(TFormat format, std::size_t lineWidth)
        : FFormat(format), FWidths{std::max<std::size_t>(lineWidth, 5), 10, 22, 13, 17, 14, 9}
    {
    }

    // Appends one row, with its line end, to `out`.
    void Append(std::string &out, std::initializer_list<std::string_view> cells) const
    {
        std::size_t c = 0;
        for (const std::string_view cell : cells) {
            if (FFormat == TFormat::Csv) {
                if (c++ != 0)
                    out += ';';
                out += cell;
                continue;
            }
            if (c != 0)
                out += "  ";
            out += cell;
            const std::size_t width = Utf8Width(cell);
            if (width < FWidths[c])
                out.append(FWidths[c] - width, ' ');
            ++c;
        }
        out.erase(out.find_last_not_of(' ') + 1);
        out += '\n';
    }

  private:
    TFormat FFormat;
    std::array<std::size_t, 7> FWidths;
};

// The dated draws seen, for telling repeats: one slot a day from the first
// draw, in pages allocated when a date in them is first seen, so that memory
// follows the span of the dates and not the length of the files. A second
// draw on a day already holding another goes to a set.
class TSeenDraws {
  public:
    // True when the draw was not seen before.
    bool Insert(std::int64_t day, std::uint64_t numbers)
    {
        const auto page = static_cast<std::size_t>(day) / PageDays;
        if (page >= FPages.size())
            FPages.resize(page + 1);
        if (!FPages[page])
            FPages[page] = std::make_unique<std::uint64_t[]>(PageDays);
        std::uint64_t &slot = FPages[page][static_cast<std::size_t>(day) % PageDays];
        if (slot == 0 || slot == numbers) {
            const bool added = slot == 0;
            slot = numbers;
            return added;
        }
        return FOthers.insert({day, numbers}).second;
    }

  private:
    static constexpr std::size_t PageDays = 4096;

    struct TDatedDraw {
        std::int64_t Day;
        std::uint64_t Numbers;

        friend bool operator==(const TDatedDraw &, const TDatedDraw &) = default;
    };
    struct THash {
        std::size_t operator()(const TDatedDraw &draw) const
        {
            return std::hash<std::uint64_t>()(draw.Numbers ^ static_cast<std::uint64_t>(draw.Day));
        }
    };

    std::vector<std::unique_ptr<std::uint64_t[]>> FPages;
    std::unordered_set<TDatedDraw, THash> FOthers;
};

// One run over one or more files: each draw is checked with the rules of its
// date, written, and added to the tallies. What a file gives is held back
// until it has shown itself a history (many more draws than bad lines), so
// that a file that is none gets one message and nothing else.
class THistoryRun final : public THistorySink {
  public:
    THistoryRun(const TCommand &command, TStreams streams)
        : FCommand(command), FStreams(streams), FScorer(BuiltInGrids()),
          FRows(command.Format, LineWidth(command))
    {
    }

    int Run()
    {
        std::string header;
        FRows.Append(header, {DrawColumns[0], DrawColumns[1], DrawColumns[2], DrawColumns[3],
                              DrawColumns[4], DrawColumns[5], DrawColumns[6]});
        FHeldOut.push_back(std::move(header));
        for (FFile = 0; FFile < FCommand.HistoryPaths.size(); ++FFile)
            if (const std::optional<std::string> refusal = ReadFile()) {
                FStreams.Err << ProgramName << ": " << *refusal << '\n';
                return ExitFailure;
            }
        WriteReport();
        if (!FCommand.ChartPath.empty())
            WriteChart();
        return ExitChecked;
    }

    void Draw(const THistoryDraw &draw) override
    {
        ++FFileDraws;
        if (IsRepeat(draw))
            return;
        const TGamePeriod &period = draw.Day ? GamePeriodOn(*draw.Day) : CurrentGamePeriod();
        const TDrawOutcome outcome = FScorer.Check(draw.Draw, period);
        FSummary.Add(outcome);
        const std::int64_t price = FCommand.GridPriceCents.value_or(
            GridPriceCents(draw.Day.value_or(CurrentGamePeriod().From)));
        FMoney.Add(draw, outcome, price);
        const std::optional<std::int64_t> winnings = DrawWinnings(outcome, draw);
        unsigned winning = 0;
        for (unsigned wins : outcome.WinsByRank)
            winning += wins;
        FRow.clear();
        FRows.Append(FRow, {LineCell(draw.Line), draw.Date, DrawLabel(draw),
                            RankCell(outcome.BestRank), Numbers(winning),
                            winnings ? AmountText(*winnings, FCommand.Format) : "inconnu",
                            outcome.StarTwelve ? "oui" : "non"});
        Out(FRow);
    }

    void Problem(const THistoryProblem &problem) override
    {
        ++FFileProblems;
        ++FSkipped;
        Err(std::string(ProgramName) + ": " + FileName(FFile) + ':' +
            std::to_string(problem.Line) + ": " + problem.Message + " ; ligne sautée\n");
    }

  private:
    static constexpr unsigned DrawsBeforeShowing = 1000;

    static std::size_t LineWidth(const TCommand &command)
    {
        std::size_t width = 0;
        if (command.HistoryPaths.size() > 1)
            for (const std::string &path : command.HistoryPaths)
                width = std::max(width, Utf8Width(path) + 1);
        return width + 6;
    }

    std::string FileName(std::size_t file) const
    {
        const std::string &path = FCommand.HistoryPaths[file];
        return path == "-" ? "(entrée standard)" : path;
    }

    std::string LineCell(std::size_t line) const
    {
        return (FCommand.HistoryPaths.size() > 1 ? FileName(FFile) + ":" : "") +
               std::to_string(line);
    }

    // A dated draw seen before, with the same numbers in any order, counts
    // once.
    bool IsRepeat(const THistoryDraw &draw)
    {
        if (!draw.Day)
            return false;
        std::array<std::uint8_t, 7> values{};
        std::copy(draw.Draw.begin() + 1, draw.Draw.begin() + 8, values.begin());
        std::sort(values.begin(), values.begin() + 5);
        std::sort(values.begin() + 5, values.end());
        std::uint64_t numbers = 0; // never 0: every value is 1 or more
        for (std::uint8_t value : values)
            numbers = numbers << 8 | value;
        if (FSeen.Insert((*draw.Day - FirstDrawDate()).count(), numbers))
            return false;
        ++FRepeats;
        return true;
    }

    // Nothing, or why the file is refused.
    std::optional<std::string> ReadFile()
    {
        FFileDraws = FFileProblems = 0;
        FShowing = false; // the header stays held until the first file shows
        THistoryReader reader(*this);
        const std::string &path = FCommand.HistoryPaths[FFile];
        std::optional<std::string> failure;
        try {
            failure = path == "-" ? FeedLines(FStreams.In, reader) : FeedFile(path, reader);
            if (!failure)
                reader.Finish();
        } catch (const ENotAHistory &error) {
            return FileName(FFile) + " : " + error.what();
        }
        WriteOutBlock();
        if (failure)
            return "impossible de lire " + FileName(FFile) + " : " + *failure;
        const std::string notAHistory = FileName(FFile) + " : ce n'est pas un historique de tirages : ";
        if (FFileDraws == 0)
            return notAHistory + "aucune ligne ne tient un tirage";
        if (FFileProblems > FFileDraws)
            return notAHistory + Numbers(FFileProblems) + " lignes illisibles pour " +
                   Numbers(FFileDraws) + " tirages";
        Show();
        return std::nullopt;
    }

    // Rows go out in blocks of this size.
    static constexpr std::size_t OutBlock = 1 << 16;

    void Out(const std::string &text)
    {
        if (!FShowing && FFileDraws >= DrawsBeforeShowing && FFileDraws > FFileProblems)
            Show();
        if (!FShowing)
            return FHeldOut.push_back(text);
        FOutBlock += text;
        if (FOutBlock.size() >= OutBlock)
            WriteOutBlock();
    }

    void WriteOutBlock()
    {
        FStreams.Out << FOutBlock;
        FOutBlock.clear();
        CheckWritten(FStreams.Out);
    }

    void Err(std::string text)
    {
        if (!FShowing)
            return FHeldErr.push_back(std::move(text));
        FStreams.Err << text;
    }

    void Show()
    {
        FShowing = true;
        for (const std::string &text : FHeldErr)
            FStreams.Err << text;
        for (const std::string &text : FHeldOut)
            FStreams.Out << text;
        FHeldOut.clear();
        FHeldErr.clear();
        CheckWritten(FStreams.Out);
    }

    void WriteReport()
    {
        const TFormat format = FCommand.Format;
        std::ostream &out = FStreams.Out;
        out << '\n';
        SummaryTable(FSummary, FMoney, format).Write(out, format);
        out << '\n';
        YearTable(FMoney, format).Write(out, format);
        out << '\n';
        if (format == TFormat::Csv) {
            TTable counts(
                {"Lignes sautées", "Tirages lus deux fois", "Tirages gagnants sans rapport"});
            counts.AddRow({Numbers(FSkipped), Numbers(FRepeats),
                           Numbers(FMoney.Total.UnknownWinnings)});
            counts.Write(out, format);
        } else {
            out << "Mise : " << GridCount << " grilles par tirage, à "
                << (FCommand.GridPriceCents ? AmountText(*FCommand.GridPriceCents, format)
                                            : std::string("son prix à la date du tirage"))
                << "\nLignes sautées : " << FSkipped
                << "\nTirages lus deux fois, comptés une fois : " << FRepeats << '\n';
            if (FMoney.Total.UnknownWinnings != 0)
                out << "Tirages gagnants sans rapport des gains (gains non comptés) : "
                    << FMoney.Total.UnknownWinnings << '\n';
        }
        out.flush();
        CheckWritten(out);
    }

    void WriteChart() const
    {
        std::ofstream chart(PathFromUtf8(FCommand.ChartPath), std::ios::binary | std::ios::trunc);
        if (!chart)
            throw EWriteFailed(FCommand.ChartPath, errno);
        chart << MoneyChartSvg(FMoney);
        chart.flush();
        CheckWritten(chart, FCommand.ChartPath);
    }

    const TCommand &FCommand;
    TStreams FStreams;
    TGridScorer FScorer;
    TDrawRows FRows;
    THistorySummary FSummary;
    THistoryMoney FMoney;
    TSeenDraws FSeen;
    std::size_t FFile = 0;
    unsigned FFileDraws = 0, FFileProblems = 0, FSkipped = 0, FRepeats = 0;
    bool FShowing = false;
    std::vector<std::string> FHeldOut, FHeldErr;
    std::string FRow, FOutBlock;
};

} // namespace

int CheckHistory(const TCommand &command, TStreams streams)
{
    return THistoryRun(command, streams).Run();
}

} // namespace CarluneCheck
