/*
 * Checks the SVG that MoneyChartSvg draws for each case of ChartCases. FillMoney builds the money
 * from the case. The test then checks the opening title and description, the accessibility
 * attributes, and how many polylines and dashed marks there are. It also checks the text labels in
 * their order and that each text's anchor point lies within the picture's width and height. Texts
 * pulls every text element out with a regex, and Attribute reads the first numeric attribute of a
 * given name.
 */
#include "history/Chart.h"
#include "ChartCases.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace HistoryTest;

namespace {

// One text element as Texts reads it: its position, its text-anchor value and its raw content.
struct SvgText {
    double X, Y;
    std::string Anchor, Content;
};

std::vector<SvgText> Texts(const std::string &svg)
{
    // Matches only when x, y and text-anchor come first and in that order, and the content holds
    // no markup. A text element written any other way is left out of the list. Entities in the
    // content are not unescaped.
    static const std::regex text(
        "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" text-anchor=\"([a-z]+)\"[^>]*>([^<]*)</text>");
    std::vector<SvgText> texts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
         ++it)
        texts.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3], (*it)[4]});
    return texts;
}

double Attribute(const std::string &svg, const std::string &name)
{
    // Takes the first occurrence in the whole string. For "width", `at` is the space before it, so
    // at + 5 + 3 is the first digit: ` width="640"` gives 640, and stod stops at the closing
    // quote.
    const std::size_t at = svg.find(" " + name + "=\"");
    // A missing attribute gives -1, which makes every text fail its check against the width or
    // height.
    return at == std::string::npos ? -1 : std::stod(svg.substr(at + name.size() + 3));
}

TEST(Chart, NamesItsPeriodTotalsAndTimeOnEverySpan)
{
    for (const ChartCase &c : ChartCases()) {
        SCOPED_TRACE(c.Name);
        THistoryMoney money;
        FillMoney(c, money);
        const std::string svg = MoneyChartSvg(money);

        // The title and the description are the first two children.
        const std::string opening = "<title id=\"chart-title\">" + c.Title +
                                    "</title>\n<desc id=\"chart-desc\">" + c.Description +
                                    "</desc>\n";
        const std::size_t root = svg.find("<svg ");
        ASSERT_NE(root, std::string::npos);
        EXPECT_EQ(svg.substr(svg.find(">\n", root) + 2, opening.size()), opening);
        EXPECT_NE(svg.find(" role=\"img\" aria-labelledby=\"chart-title chart-desc\""),
                  std::string::npos);
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
        // The stake's line always, the winnings' while they are known, and
        // a dashed mark where they stop being.
        const auto count = [&](const std::string &what) {
            std::size_t found = 0;
            for (std::size_t at = svg.find(what); at != std::string::npos;
                 at = svg.find(what, at + 1))
                ++found;
            return found;
        };
        EXPECT_EQ(count("<polyline "), c.WinningsLine ? 2u : 1u);
        EXPECT_EQ(count(" stroke-dasharray=\""), c.UnknownMark ? 1u : 0u);

        // In order: the heading and the period, the amounts (right-aligned
        // on the axis), the months or years, the legend.
        const std::vector<SvgText> texts = Texts(svg);
        // Makes sure indices 0 and 1 exist and that texts.size() - Legend.size() below cannot wrap
        // around.
        ASSERT_GE(texts.size(), 2u + c.Legend.size());
        EXPECT_EQ(texts[0].Content, ChartTitle);
        EXPECT_EQ(texts[1].Content, c.Period);
        std::vector<std::string> amounts, time, legend;
        // From index 2 on, a text anchored "end" is an amount, even among the last ones. Of the
        // rest, the last Legend.size() texts are the legend and the others are time labels. For
        // example, with 10 texts and a legend of 2, indices 8 and 9 are legend unless anchored
        // "end".
        for (std::size_t i = 2; i < texts.size(); ++i)
            (texts[i].Anchor == "end"              ? amounts
             : i >= texts.size() - c.Legend.size() ? legend
                                                   : time)
                .push_back(texts[i].Content);
        EXPECT_EQ(time, c.TimeLabels);
        EXPECT_EQ(legend, c.Legend);
        // Amount labels are compared only when the case lists them.
        if (!c.AmountLabels.empty()) {
            EXPECT_EQ(amounts, c.AmountLabels);
        }

        // Every text starts inside the picture; the rendering test checks
        // that none runs past its edges.
        const double width = Attribute(svg, "width"), height = Attribute(svg, "height");
        for (const SvgText &text : texts) {
            EXPECT_GT(text.X, 0) << text.Content;
            EXPECT_LT(text.X, width) << text.Content;
            EXPECT_GT(text.Y, 0) << text.Content;
            EXPECT_LT(text.Y, height) << text.Content;
        }
    }
}

} // namespace
