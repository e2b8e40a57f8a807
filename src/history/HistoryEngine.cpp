/*
 * Drives the reading of a history text by text. TState receives each draw and bad line from
 * THistoryReader, drops repeated days, and holds dated draws without payouts until the end in case
 * a copy with payouts turns up; it scores the others and hands them to the sink. A text's bad
 * lines are held until it shows itself a history, so a refused text reports only its first ones.
 * CheckInputs and ReadTexts run the sources through an engine, and Finish must follow them to
 * release the held draws and write the no-payout note.
 */
#include "history/HistoryEngine.h"

#include "core/BuiltInCombinations.h"
#include "history/Input.h"
#include "history/Money.h"
#include "history/SeenDraws.h"

#include <algorithm>
#include <vector>

namespace CarluneHistory {

using namespace SoftwareUtils;

std::string SkippedLine(const std::string &name, const THistoryProblem &problem)
{
    return name + ':' + std::to_string(problem.Line) + ": " + problem.Message + " ; ligne sautée";
}

// A log that does not override Skipped gets each bad line as a plain written message.
void THistoryLog::Skipped(const std::string &name, const THistoryProblem &problem)
{
    Write(SkippedLine(name, problem));
}

std::string Unreadable(const EUnreadable &refusal)
{
    return "impossible de lire " + refusal.Name() + " : " + refusal.Reason();
}

std::string NoPayoutsMessage()
{
    return "aucun rapport des gains dans l'historique : gains inconnus, seule la mise est comptée";
}

class THistoryEngine::TState final : public THistorySink {
  public:
    TState(const THistoryChecks &checks, std::optional<std::int64_t> gridPriceCents,
           TRecordSink &sink, THistoryLog &log)
        : FChecks(checks), FGridPriceCents(gridPriceCents), FScorer(BuiltInGrids()), FSink(sink),
          FLog(log)
    {
    }

    // Per-text counts and the showing flag reset here. FFile is given to the reader and advanced
    // once the text is read without an exception, even if FileVerdict then refuses it.
    std::optional<std::string> Read(THistoryText &text)
    {
        FName = text.Name();
        FFileDraws = FFileProblems = 0;
        FShowing = false;
        THistoryReader reader(*this, FChecks, FFile);
        try {
            FeedLines(text, reader);
            reader.Finish();
        } catch (const ENotAHistory &error) {
            return Refused(FName + " : " + error.what());
        } catch (const EUnreadable &refusal) {
            return Refused(Unreadable(refusal));
        }
        ++FFile;
        if (const std::optional<std::string> verdict = FileVerdict(FFileDraws, FFileProblems))
            return Refused(FName + " : " + *verdict);
        // A short text that never reached DrawsBeforeShowing still writes its held bad lines once
        // it is accepted.
        Show();
        return std::nullopt;
    }

    void Finish()
    {
        // Held draws go out in the order they were held, each with the count of on-time records
        // handed before it; replaced ones were already reported as copies.
        for (THeld &held : FHeld)
            if (!held.Replaced)
                Hand(held.Draw, false, held.After);
        FHeld.clear();
        // FDraws also counts the held draws handed just above, so a history made only of draws
        // without payouts gets the note.
        if (FDraws != 0 && FDrawsWithPayouts == 0)
            FLog.Write(NoPayoutsMessage());
    }

    void Draw(const THistoryDraw &draw) override
    {
        const bool payouts = HasPayouts(draw);
        // Undated draws skip the day check and are always handed on.
        if (draw.Day)
            switch (FSeen.Insert(draw)) {
            // The first draw of its day without payouts is held, not handed, so a later copy with
            // payouts can replace it.
            case TSeen::New:
                if (!payouts)
                    return Hold(draw);
                break;
            // The same draw again counts for the file and as a repeat, is reported as a copy and
            // is never handed.
            case TSeen::Again:
                ++FFileDraws;
                ++FCounts.Repeats;
                FSink.Copy(draw);
                return;
            // The day was held without payouts and this copy has them. Mark returns the mark set
            // by Hold, the held position plus one, so the held draw is flagged replaced and
            // reported as the copy, and this one is handed now as an on-time record.
            case TSeen::WithPayouts: {
                ++FCounts.Repeats;
                THeld &held = FHeld[FSeen.Mark(*draw.Day) - 1u];
                held.Replaced = true;
                FSink.Copy(held.Draw);
                break;
            }
            // Conflicting draws on a day already read become bad lines, not draws.
            case TSeen::OtherNumbers:
                return Problem({draw.Line, "un autre tirage a déjà été lu le " + draw.Date + " (" +
                                               FSeen.DrawOn(*draw.Day) + ")"});
            case TSeen::OtherPayouts:
                return Problem({draw.Line, "le tirage du " + draw.Date +
                                               " a déjà été lu avec d'autres rapports"});
            }
        ++FFileDraws;
        // Bad lines start going to the log once the text has 1000 draws and more draws than bad
        // lines. For example, at the 1000th draw with 40 bad lines, the 40 held ones are written
        // and later ones go straight to the log.
        if (!FShowing && FFileDraws >= DrawsBeforeShowing && FFileDraws > FFileProblems)
            Show();
        Hand(draw, payouts, std::nullopt);
    }

    void Problem(const THistoryProblem &problem) override
    {
        ++FFileProblems;
        ++FCounts.Skipped;
        // Before showing, at most MostHeldProblems are kept; any beyond that are only counted, for
        // the untold note.
        if (FShowing)
            FLog.Skipped(FName, problem);
        else if (FHeldProblems.size() < MostHeldProblems)
            FHeldProblems.push_back(problem);
        else
            ++FUnheldProblems;
    }

    THistoryCounts FCounts;
    TPlayedDraws FPlayed;

  private:
    static constexpr unsigned DrawsBeforeShowing = 1000;
    // Bad lines kept while a file has not shown itself a history; past them,
    // they are only counted, so memory stays bounded.
    static constexpr std::size_t MostHeldProblems = 10000;
    // The reasons shown for a file refused as no history.
    static constexpr std::size_t RefusalReasons = 10;

    // A dated draw without payouts, one a day at most.
    struct THeld {
        THistoryDraw Draw;
        std::size_t After = 0; // records handed before it was read
        bool Replaced = false; // by a copy with payouts
    };

    void Hold(const THistoryDraw &draw)
    {
        ++FFileDraws;
        // FHanded at this moment becomes the draw's After, its place among the on-time records.
        FHeld.push_back({draw, FHanded, false});
        FSeen.SetMark(*draw.Day, static_cast<std::uint32_t>(FHeld.size()));
    }

    // `payouts`: HasPayouts(draw).
    void Hand(const THistoryDraw &draw, bool payouts, std::optional<std::size_t> lateAfter)
    {
        // `scored` references `draw` and lives only during this call, so a sink that keeps it must
        // copy what it needs.
        TScoredDraw scored = ScoreDraw(FScorer, draw, FGridPriceCents);
        scored.LateAfter = lateAfter;
        MarkPlayed(scored, FPlayed);
        ++FDraws;
        if (payouts)
            ++FDrawsWithPayouts;
        // Only on-time records advance FHanded, so After counts on-time records only.
        if (!lateAfter)
            ++FHanded;
        FSink.Record(scored);
    }

    std::string Refused(std::string verdict)
    {
        WriteHeldProblems(RefusalReasons);
        return verdict;
    }

    // Writes at most `most` held lines and adds the rest to the unheld ones. With 25 held, 3
    // unheld and most 10, ten lines are written and the note tells of 18.
    void WriteHeldProblems(std::size_t most)
    {
        for (std::size_t i = 0; i < FHeldProblems.size() && i < most; ++i)
            FLog.Skipped(FName, FHeldProblems[i]);
        const std::size_t untold =
            FUnheldProblems + FHeldProblems.size() - std::min(most, FHeldProblems.size());
        if (untold != 0)
            FLog.Write(FName + " : " +
                       Counted(untold, "autre ligne sautée, non détaillée",
                               "autres lignes sautées, non détaillées"));
        FHeldProblems.clear();
        FUnheldProblems = 0;
    }

    void Show()
    {
        if (FShowing)
            return;
        FShowing = true;
        // MostHeldProblems is at least the number held, so all of them are written and the note
        // tells only of the lines counted past that limit.
        WriteHeldProblems(MostHeldProblems);
    }

    THistoryChecks FChecks;
    std::optional<std::int64_t> FGridPriceCents;
    TGridScorer FScorer;
    TRecordSink &FSink;
    THistoryLog &FLog;
    TSeenDraws FSeen;
    std::vector<THeld> FHeld;
    std::string FName;
    std::size_t FFile = 0, FHanded = 0, FUnheldProblems = 0;
    unsigned FFileDraws = 0, FFileProblems = 0, FDraws = 0, FDrawsWithPayouts = 0;
    bool FShowing = false;
    std::vector<THistoryProblem> FHeldProblems;
};

THistoryEngine::THistoryEngine(const THistoryChecks &checks,
                               std::optional<std::int64_t> gridPriceCents, TRecordSink &sink,
                               THistoryLog &log)
    : FState(std::make_unique<TState>(checks, gridPriceCents, sink, log))
{
}

// Defined here, where TState is complete, because unique_ptr must see the complete type to destroy
// it.
THistoryEngine::~THistoryEngine() = default;

std::optional<std::string> THistoryEngine::Read(THistoryText &text) { return FState->Read(text); }

// Finish is not called here; the caller calls it after its last file.
std::optional<std::string> THistoryEngine::Read(const std::string &path,
                                                std::istream &standardInput)
{
    THistorySources sources({path}, standardInput);
    std::optional<TReadingRefusal> refusal = CheckInputs(sources);
    if (!refusal)
        refusal = ReadTexts(sources, *this);
    if (refusal)
        return std::move(refusal->Message);
    return std::nullopt;
}

void THistoryEngine::SetPlayed(const TPlayedDraws &played) { FState->FPlayed = played; }

void THistoryEngine::Finish() { FState->Finish(); }

const THistoryCounts &THistoryEngine::Counts() const { return FState->FCounts; }

namespace {

// A text whose reading is told after each chunk.
class TWatchedText final : public THistoryText {
  public:
    TWatchedText(THistoryText &text, const std::function<void(std::size_t bytes)> &read)
        : THistoryText(text.Name()), FText(text), FRead(read)
    {
    }

    std::size_t Read(char *buffer, std::size_t size) override
    {
        const std::size_t got = FText.Read(buffer, size);
        FRead(got);
        return got;
    }

  private:
    THistoryText &FText;
    // A reference to the watch's function, which must outlive this text; ReadTexts keeps the watch
    // for the whole reading.
    const std::function<void(std::size_t bytes)> &FRead;
};

} // namespace

std::optional<TReadingRefusal> CheckInputs(THistorySources &sources)
{
    try {
        sources.Check();
    } catch (const EUnreadable &refusal) {
        // sources.Input() names the input the check stopped on.
        return TReadingRefusal{sources.Input(), Unreadable(refusal)};
    }
    return std::nullopt;
}

std::optional<TReadingRefusal> ReadTexts(THistorySources &sources, THistoryEngine &engine,
                                         const TReadingWatch &watch)
{
    // `index` counts texts, not inputs, since one input can give several texts.
    for (std::size_t index = 0;; ++index) {
        const std::unique_ptr<THistoryText> text = sources.Next();
        if (!text)
            return std::nullopt;
        if (watch.TextStarted)
            watch.TextStarted(index);
        std::optional<std::string> refusal;
        if (watch.ChunkRead) {
            TWatchedText watched(*text, watch.ChunkRead);
            refusal = engine.Read(watched);
        } else {
            refusal = engine.Read(*text);
        }
        // The first refusal ends the reading, and no later text is read.
        if (refusal)
            return TReadingRefusal{sources.Input(), std::move(*refusal)};
    }
}

} // namespace CarluneHistory
