// Reading a draw history over any bytes: either the whole is refused as no
// history, or every draw read keeps to the rules of its date, and every bad
// line gets a short UTF-8 message.
#include "FuzzSupport.h"
#include "history/History.h"
#include "history/Input.h"
#include "history/Utf8.h"

#include <sstream>
#include <string>

using namespace CarluneHistory;
using namespace SoftwareUtils;
using FuzzSupport::Require;

namespace {

// The values of a message: the quoted 40 characters, the column names and
// the counts around them.
constexpr std::size_t LongestMessage = 400;

class TCheckingSink final : public THistorySink {
  public:
    void Draw(const THistoryDraw &draw) override
    {
        const TGamePeriod &period = draw.Day ? GamePeriodOn(*draw.Day) : CurrentGamePeriod();
        Require(!draw.Day || *draw.Day >= FirstDrawDate(), "no draw is dated before the first");
        Require(draw.Date.empty() == !draw.Day, "a draw has a date text when it has a date");
        Require(draw.Date.empty() ||
                    (draw.Date.size() == 10 && draw.Date[2] == '/' && draw.Date[5] == '/'),
                "a date is written dd/mm/yyyy");
        for (unsigned i = 1; i <= 7; ++i) {
            const bool star = i > 5;
            const unsigned highest = star ? period.HighestStar : 50;
            Require(draw.Draw[i] >= 1 && draw.Draw[i] <= highest, "values are in their range");
            for (unsigned j = star ? 6 : 1; j < i; ++j)
                Require(draw.Draw[j] != draw.Draw[i], "no value repeats in its part");
        }
        for (std::size_t r = 0; r < draw.PayoutCents.size(); ++r)
            Require(draw.PayoutCents[r] >= 0 || draw.PayoutCents[r] == UnknownPayout,
                    "a payout is known and not negative, or unknown");
        Require(Line < draw.Line, "lines come in order");
        Line = draw.Line;
    }

    void Problem(const THistoryProblem &problem) override
    {
        Require(IsValidUtf8(problem.Message), "a message is UTF-8");
        Require(problem.Message.size() <= LongestMessage, "a message is short");
        Require(Line < problem.Line, "lines come in order");
        Line = problem.Line;
    }

    std::size_t Line = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TCheckingSink sink;
    // Every date up to the last one the reader takes.
    THistoryReader reader(sink, {std::chrono::sys_days(std::chrono::year(9999) / 12 / 31), false});
    std::istringstream in(std::string(FuzzSupport::AsText(data, size)));
    try {
        if (!FeedLines(in, reader))
            reader.Finish();
    } catch (const ENotAHistory &error) {
        Require(IsValidUtf8(error.what()), "a refusal is UTF-8");
    }
    return 0;
}
