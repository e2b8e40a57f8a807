#include "check/Arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CarluneCheck;

namespace {

std::variant<TCommand, TUsageError> Parse(const std::vector<std::string_view> &arguments)
{
    return ParseArguments(arguments);
}

struct CommandCase {
    std::vector<std::string_view> arguments;
    TMode mode;
    TFormat format;
    std::vector<std::string> historyPaths;
    std::vector<std::string> drawWords;
};

TEST(Arguments, ReadsTheModesAndTheDraw)
{
    const std::vector<CommandCase> cases = {
        {{}, TMode::Draw, TFormat::Text, {}, {}},
        {{"01", "03", "25", "38", "47", "01", "02"},
         TMode::Draw,
         TFormat::Text,
         {},
         {"01", "03", "25", "38", "47", "01", "02"}},
        {{"--csv", "01-03-25-38-47 ¤01 ¤02"},
         TMode::Draw,
         TFormat::Csv,
         {},
         {"01-03-25-38-47 ¤01 ¤02"}},
        {{"-", "-5"}, TMode::Draw, TFormat::Text, {}, {"-", "-5"}},
        {{"--", "--csv"}, TMode::Draw, TFormat::Text, {}, {"--csv"}},
        {{"--", "--help"}, TMode::Draw, TFormat::Text, {}, {"--help"}},
        {{"--history", "h.csv"}, TMode::History, TFormat::Text, {"h.csv"}, {}},
        {{"--history=h.csv", "--csv"}, TMode::History, TFormat::Csv, {"h.csv"}, {}},
        {{"--history", "a.csv", "b.csv", "-"}, TMode::History, TFormat::Text, {"a.csv", "b.csv", "-"}, {}},
        {{"--history", "a", "--csv", "--history=b"}, TMode::History, TFormat::Csv, {"a", "b"}, {}},
        {{"--guarantee"}, TMode::Guarantee, TFormat::Text, {}, {}},
        {{"--csv", "--guarantee"}, TMode::Guarantee, TFormat::Csv, {}, {}},
        {{"1", "--help", "--bogus"}, TMode::Help, TFormat::Text, {}, {}},
        {{"-h"}, TMode::Help, TFormat::Text, {}, {}},
        {{"--version", "--guarantee"}, TMode::Version, TFormat::Text, {}, {}},
        {{"-V"}, TMode::Version, TFormat::Text, {}, {}},
    };
    for (const CommandCase &c : cases) {
        const auto parsed = Parse(c.arguments);
        const auto *command = std::get_if<TCommand>(&parsed);
        ASSERT_NE(command, nullptr) << c.arguments.size() << " arguments";
        EXPECT_EQ(command->Mode, c.mode);
        EXPECT_EQ(command->Format, c.format);
        EXPECT_EQ(command->HistoryPaths, c.historyPaths);
        EXPECT_EQ(command->DrawWords, c.drawWords);
    }
}

TEST(Arguments, ReadsThePriceAndTheChart)
{
    const std::vector<std::pair<std::vector<std::string_view>, std::int64_t>> cases = {
        {{"--history", "a", "--prix", "2,50"}, 250},
        {{"--prix=2", "--history", "a"}, 200},
        {{"--history", "a", "--prix", ",9"}, 90},
        {{"--history", "a", "--prix", "2.2"}, 220},
    };
    for (const auto &[arguments, cents] : cases) {
        const auto parsed = Parse(arguments);
        const auto *command = std::get_if<TCommand>(&parsed);
        ASSERT_NE(command, nullptr) << cents;
        EXPECT_EQ(command->GridPriceCents, cents);
        EXPECT_EQ(command->HistoryPaths, std::vector<std::string>{"a"});
    }
    const auto parsed = Parse({"--history", "a", "--graphique", "g.svg"});
    ASSERT_TRUE(std::holds_alternative<TCommand>(parsed));
    EXPECT_EQ(std::get<TCommand>(parsed).ChartPath, "g.svg");
    EXPECT_EQ(std::get<TCommand>(parsed).GridPriceCents, std::nullopt);
}

TEST(Arguments, RefusesWhatDoesNotGoTogether)
{
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--bogus"}, "option inconnue : --bogus"},
        {{"-x", "1"}, "option inconnue : -x"},
        {{"--history"}, "--history demande un nom de fichier"},
        {{"--history="}, "--history demande un nom de fichier"},
        {{"--history", "a", "--guarantee"}, "--history et --guarantee ne vont pas ensemble"},
        {{"--guarantee", "--history", "a"}, "--guarantee et --history ne vont pas ensemble"},
        {{"--prix", "2,50"}, "--prix ne sert qu'avec --history"},
        {{"--graphique", "g.svg", "--guarantee"}, "--graphique ne sert qu'avec --history"},
        {{"--history", "a", "--prix"}, "--prix demande le prix d'une grille en euros, comme 2,50 : «  »"},
        {{"--history", "a", "--prix=2,5€"},
         "--prix demande le prix d'une grille en euros, comme 2,50 : « 2,5€ »"},
        {{"--history", "a", "--prix", "0"},
         "--prix demande le prix d'une grille en euros, comme 2,50 : « 0 »"},
        {{"--history", "a", "--graphique="}, "--graphique demande un nom de fichier"},
        {{"1", "--guarantee"}, "un tirage ne s'ajoute pas à --guarantee"},
        {{"--csv", "--history"}, "--history demande un nom de fichier"},
    };
    for (const auto &[arguments, message] : cases) {
        const auto parsed = Parse(arguments);
        const auto *error = std::get_if<TUsageError>(&parsed);
        ASSERT_NE(error, nullptr) << message;
        EXPECT_EQ(error->Message, message);
    }
}

TEST(Arguments, HelpNamesEveryOptionAndExitCode)
{
    const std::string help = HelpText();
    EXPECT_TRUE(help.starts_with("Usage : carlune-check"));
    for (const char *part : {"--history FICHIER", "--prix EUROS", "--graphique IMAGE.svg", "--guarantee", "--csv", "-h, --help",
                             "-V, --version", "Codes de sortie", "\n  0 ", "\n  1 ", "\n  2 "})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_TRUE(VersionText().starts_with("carlune-check (Carlune 36) "));
}

} // namespace
