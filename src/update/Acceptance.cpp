/*
 * ReadArchive checks the ZIP signature, then runs the history engine over the file with a
 * collector for dated draws, a log keeping its first message and a watch bounding the inflated
 * bytes; each way it can stop becomes a TArchiveRefusal. CompareWithKept then walks the kept and
 * fresh draws, both in day order, in a single merge.
 */
#include "update/Acceptance.h"

#include "history/HistoryEngine.h"
#include "history/Sources.h"
#include "history/Utf8.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace CarluneUpdate {

namespace {

using namespace CarluneHistory;

// A local file header's signature opens every ZIP the operator publishes
// (APPNOTE.TXT 6.3, 4.3.7): "PK\3\4".
constexpr std::string_view ZipSignature{"PK\x03\x04", 4};

// Thrown when a text inflates beyond the bound, to leave the engine.
struct TTooLarge {};

// A text whose bytes are counted as they are inflated.
class TDrawCollector final : public TRecordSink {
  public:
    // Draws with no day are dropped; a second draw for the same day replaces the first, so the map
    // holds one draw a day.
    void Record(const TScoredDraw &scored) override
    {
        if (!scored.Draw.Day)
            return;
        FDraws[*scored.Draw.Day] = {*scored.Draw.Day, scored.Draw.Date, scored.Draw.Draw,
                                    scored.Draw.PayoutCents};
    }

    // The map iterates in day order, so Draws come out oldest first, as CompareWithKept needs.
    TArchiveContent Content() const
    {
        TArchiveContent content;
        for (const auto &[day, draw] : FDraws)
            content.Draws.push_back(draw);
        return content;
    }

  private:
    std::map<std::chrono::sys_days, TArchiveDraw> FDraws;
};

// The engine's first words on a refused archive, for its reason.
class TFirstWords final : public THistoryLog {
  public:
    // Only the first message is kept; later ones, and every skipped line, are ignored.
    void Write(std::string_view message) override
    {
        if (FWords.empty())
            FWords = message;
    }
    void Skipped(const std::string &, const THistoryProblem &) override {}
    const std::string &Words() const { return FWords; }

  private:
    std::string FWords;
};

std::string Megabytes(std::uint64_t bytes)
{
    // Whole mebibytes, rounded down: 64 × 1024 × 1024 bytes gives "64 Mio", 1.5 MiB gives "1 Mio".
    return std::to_string(bytes / (1024 * 1024)) + " Mio";
}

bool StartsAsZip(const std::string &path)
{
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    char start[ZipSignature.size()] = {};
    file.read(start, std::streamsize(sizeof start));
    // A file that is missing or shorter than four bytes yields fewer bytes, and so is not taken as
    // a ZIP.
    return file.gcount() == std::streamsize(sizeof start) &&
           std::string_view(start, sizeof start) == ZipSignature;
}

std::string Numbers(const TArchiveDraw &draw) { return SoftwareUtils::CombinationText(draw.Draw); }

} // namespace

std::variant<TArchiveContent, TArchiveRefusal>
ReadArchive(const std::string &path, std::chrono::sys_days today, std::uint64_t mostInflated)
{
    // The signature is checked before the engine starts, so a file of another kind gets this
    // reason and not one from the engine.
    if (!StartsAsZip(path))
        return TArchiveRefusal{"ce n'est pas une archive ZIP"};
    const THistoryChecks checks{today, true};
    TDrawCollector collector;
    TFirstWords log;
    std::istringstream noStandardInput;
    THistorySources sources({path}, noStandardInput);
    std::uint64_t inflated = 0;
    // The bound counts what the archive's texts give, inflated: a ZIP that
    // expands past it is given up at once.
    const TReadingWatch watch{{}, [&](std::size_t bytes) {
                                  inflated += bytes;
                                  // Strictly above the bound: a text inflating to exactly
                                  // mostInflated bytes passes; the throw leaves the engine and is
                                  // caught below.
                                  if (inflated > mostInflated)
                                      throw TTooLarge{};
                              }};
    try {
        sources.Check();
        THistoryEngine engine(checks, std::nullopt, collector, log);
        // The engine's first logged words, when there are any, come before the reading's refusal,
        // joined by " ; ".
        if (std::optional<TReadingRefusal> refusal = ReadTexts(sources, engine, watch))
            return TArchiveRefusal{log.Words().empty() ? refusal->Message
                                                       : log.Words() + " ; " + refusal->Message};
        engine.Finish();
    } catch (const EUnreadable &refusal) {
        return TArchiveRefusal{refusal.Reason()};
    } catch (const TTooLarge &) {
        return TArchiveRefusal{"son contenu décompressé dépasse " + Megabytes(mostInflated) +
                               " : refusée (archive piégée ?)"};
    }
    TArchiveContent content = collector.Content();
    if (content.Draws.empty())
        return TArchiveRefusal{"elle ne contient aucun tirage daté"};
    return content;
}

std::optional<TArchiveRefusal> CompareWithKept(const TArchiveContent &kept,
                                               const TArchiveContent &fresh,
                                               std::vector<TArchiveDraw> &added)
{
    // Preconditions: both lists are in ascending day order with one draw a day, as ReadArchive
    // gives them; on a refusal, added keeps the draws met before it.
    added.clear();
    // Both by day: one walk through each.
    auto next = fresh.Draws.begin();
    for (const TArchiveDraw &old : kept.Draws) {
        // Fresh draws before a kept day are new: kept days {1, 3} and fresh {1, 2, 3, 4} add 2
        // here while looking for 3, then 4 after the loop.
        for (; next != fresh.Draws.end() && next->Day < old.Day; ++next)
            added.push_back(*next);
        if (next == fresh.Draws.end() || next->Day != old.Day)
            return TArchiveRefusal{"le tirage du " + old.Date + ", gardé jusqu'ici, n'y est plus"};
        if (next->Draw != old.Draw)
            return TArchiveRefusal{"le tirage du " + old.Date + " y a changé (" + Numbers(old) +
                                   " devenu " + Numbers(*next) + ")"};
        if (next->PayoutCents != old.PayoutCents)
            return TArchiveRefusal{"les gains du tirage du " + old.Date + " y ont changé"};
        ++next;
    }
    added.insert(added.end(), next, fresh.Draws.end());
    return std::nullopt;
}

} // namespace CarluneUpdate
