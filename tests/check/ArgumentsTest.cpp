/*
 * Checks how ParseArguments reads the command line, case by case. Each table pairs an argument
 * list with what it must yield: either a TCommand with its mode, format, history files, draw
 * words, price, chart, table pick and days played, or a TUsageError with its exact French message.
 * The last two tests read HelpText. One checks that it names every option and exit code; the other
 * parses each option word found in its options section and checks that none is reported as
 * unknown.
 */
#include "check/Arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace CarluneCheck;

namespace {

// Taking a vector of string views lets each case pass a braced list of literals straight in.
std::variant<TCommand, TUsageError> Parse(const std::vector<std::string_view> &arguments)
{
    return ParseArguments(arguments);
}

// One expected parse, with the draw words and history files read back as owned strings.
struct CommandCase {
    std::vector<std::string_view> arguments;
    TMode mode;
    TFormat format;
    std::vector<std::string> historyPaths;
    std::vector<std::string> drawWords;
};

TEST(Arguments, ReadsTheModesAndTheDraw)
{
    // Words that are not options become draw words, and "-" and "-5" pass as such without "--". A
    // "--" ends the options, so a later "--help" or "/?" is a draw word. Once --history is given,
    // the following non-option words are files; --history=b appends a further file. Help or
    // version wins over every other word, even an unknown option after --help. After --historique,
    // the first "--" ends the options and a second "--" is read as a file name.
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
        {{"--history", "a.csv", "b.csv", "-"},
         TMode::History,
         TFormat::Text,
         {"a.csv", "b.csv", "-"},
         {}},
        {{"--history", "a", "--csv", "--history=b"}, TMode::History, TFormat::Csv, {"a", "b"}, {}},
        {{"--guarantee"}, TMode::Guarantee, TFormat::Text, {}, {}},
        {{"--csv", "--guarantee"}, TMode::Guarantee, TFormat::Csv, {}, {}},
        {{"1", "--help", "--bogus"}, TMode::Help, TFormat::Text, {}, {}},
        {{"-h"}, TMode::Help, TFormat::Text, {}, {}},
        {{"--version", "--guarantee"}, TMode::Version, TFormat::Text, {}, {}},
        {{"-V"}, TMode::Version, TFormat::Text, {}, {}},
        // The French names, and "/?" as on Windows.
        {{"--historique", "h.csv"}, TMode::History, TFormat::Text, {"h.csv"}, {}},
        {{"--historique=a", "--history", "b"}, TMode::History, TFormat::Text, {"a", "b"}, {}},
        {{"--garantie", "--csv"}, TMode::Guarantee, TFormat::Csv, {}, {}},
        {{"--tableur", "--garantie"}, TMode::Guarantee, TFormat::Csv, {}, {}},
        {{"--aide"}, TMode::Help, TFormat::Text, {}, {}},
        {{"/?"}, TMode::Help, TFormat::Text, {}, {}},
        {{"1", "2", "/?"}, TMode::Help, TFormat::Text, {}, {}},
        {{"--", "/?"}, TMode::Draw, TFormat::Text, {}, {"/?"}},
        // "--" ends the options, also right after --historique.
        {{"--historique", "--", "-a.csv", "--csv"},
         TMode::History,
         TFormat::Text,
         {"-a.csv", "--csv"},
         {}},
        {{"--csv", "--historique", "a", "--", "--", "-"},
         TMode::History,
         TFormat::Csv,
         {"a", "--", "-"},
         {}},
        {{"--historique", "a", "--historique", "--", "-b"},
         TMode::History,
         TFormat::Text,
         {"a", "-b"},
         {}},
        {{"--", "-1", "2"}, TMode::Draw, TFormat::Text, {}, {"-1", "2"}},
    };
    // ASSERT stops the test at the first case that fails to give a command; the argument count
    // streamed with it tells which case.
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

// --chances, alone or with the history of its payouts, in either order; the
// words after --historique are its files, as in the history mode.
TEST(Arguments, ReadsTheOddsAndTheirHistory)
{
    // The price is optional and in cents, so a case can expect either no price or a number.
    struct TOddsCase {
        std::vector<std::string_view> arguments;
        TFormat format;
        std::vector<std::string> historyPaths;
        std::optional<std::int64_t> price;
    };
    // --chances may come before or after --historique, and the files after --historique stay its
    // own. --prix is given in euros and stored in cents: 2 becomes 200 and 3 becomes 300.
    const std::vector<TOddsCase> cases = {
        {{"--chances"}, TFormat::Text, {}, std::nullopt},
        {{"--csv", "--chances"}, TFormat::Csv, {}, std::nullopt},
        {{"--chances", "--tableur"}, TFormat::Csv, {}, std::nullopt},
        {{"--chances", "--historique", "a.csv", "b.csv"}, TFormat::Text, {"a.csv", "b.csv"}, {}},
        {{"--historique", "a.csv", "--chances", "b.csv"}, TFormat::Text, {"a.csv", "b.csv"}, {}},
        {{"--chances", "--history=-"}, TFormat::Text, {"-"}, std::nullopt},
        {{"--chances", "--historique", "--", "-a.csv"}, TFormat::Text, {"-a.csv"}, std::nullopt},
        {{"--chances", "--prix", "2"}, TFormat::Text, {}, 200},
        {{"--prix=3", "--historique", "a", "--chances"}, TFormat::Text, {"a"}, 300},
    };
    for (const TOddsCase &c : cases) {
        const auto parsed = Parse(c.arguments);
        const auto *command = std::get_if<TCommand>(&parsed);
        ASSERT_NE(command, nullptr) << c.arguments.size() << " arguments";
        EXPECT_EQ(command->Mode, TMode::Odds);
        EXPECT_EQ(command->Format, c.format);
        EXPECT_EQ(command->HistoryPaths, c.historyPaths);
        // The odds mode takes no draw words.
        EXPECT_TRUE(command->DrawWords.empty());
        EXPECT_EQ(command->GridPriceCents, c.price);
    }
}

// --historique-garde reads the archives kept, before any file named with it
// or after --historique; --mettre-a-jour is a mode of its own.
TEST(Arguments, ReadsTheKeptArchivesAndTheUpdate)
{
    struct TCase {
        std::vector<std::string_view> arguments;
        TMode mode;
        bool kept;
        std::vector<std::string> historyPaths;
    };
    // --historique-garde sets KeptHistory and counts as a history on its own, even without files,
    // so --tableau is accepted after it. It combines with --historique in either order and with
    // --chances. A plain --historique leaves KeptHistory false, and help overrides
    // --mettre-a-jour.
    const std::vector<TCase> cases = {
        {{"--historique-garde"}, TMode::History, true, {}},
        {{"--csv", "--historique-garde", "--tableau", "annees"}, TMode::History, true, {}},
        {{"--historique-garde", "a.txt", "b.csv"}, TMode::History, true, {"a.txt", "b.csv"}},
        {{"--historique", "a", "--historique-garde"}, TMode::History, true, {"a"}},
        {{"--historique-garde", "--historique", "a"}, TMode::History, true, {"a"}},
        {{"--historique-garde", "--", "-a"}, TMode::History, true, {"-a"}},
        {{"--historique", "a"}, TMode::History, false, {"a"}},
        {{"--historique-garde", "--chances"}, TMode::Odds, true, {}},
        {{"--chances", "--historique-garde", "a"}, TMode::Odds, true, {"a"}},
        {{"--mettre-a-jour"}, TMode::Update, false, {}},
        {{"--mettre-a-jour", "--aide"}, TMode::Help, false, {}},
    };
    for (const TCase &c : cases) {
        const auto parsed = Parse(c.arguments);
        const auto *command = std::get_if<TCommand>(&parsed);
        // Every case has at least one argument, so front() is defined, and it labels the failure.
        ASSERT_NE(command, nullptr) << c.arguments.front();
        EXPECT_EQ(command->Mode, c.mode) << c.arguments.front();
        EXPECT_EQ(command->KeptHistory, c.kept) << c.arguments.front();
        EXPECT_EQ(command->HistoryPaths, c.historyPaths) << c.arguments.front();
        EXPECT_TRUE(command->DrawWords.empty());
    }
}

TEST(Arguments, ReadsThePriceAndTheChart)
{
    // Either a comma or a dot separates the cents, and the whole part may be left out: ",9" gives
    // 90, "2.2" gives 220 and "2,50" gives 250. Both ends of the range, 0,10 and 10,00, are
    // accepted.
    const std::vector<std::pair<std::vector<std::string_view>, std::int64_t>> cases = {
        {{"--history", "a", "--prix", "2,50"}, 250},
        {{"--prix=2", "--history", "a"}, 200},
        {{"--history", "a", "--prix", ",9"}, 90},
        {{"--history", "a", "--prix", "2.2"}, 220},
        {{"--historique", "a", "--prix", "0,10"}, 10}, // the range's ends
        {{"--historique", "a", "--prix", "10,00"}, 1000},
    };
    for (const auto &[arguments, cents] : cases) {
        const auto parsed = Parse(arguments);
        const auto *command = std::get_if<TCommand>(&parsed);
        ASSERT_NE(command, nullptr) << cents;
        EXPECT_EQ(command->GridPriceCents, cents);
        EXPECT_EQ(command->HistoryPaths, std::vector<std::string>{"a"});
    }
    // Without --prix, --tableau or --tableur, the price is absent, every table is picked and the
    // spreadsheet form is off; --graphique keeps its file name as given.
    const auto parsed = Parse({"--history", "a", "--graphique", "g.svg"});
    ASSERT_TRUE(std::holds_alternative<TCommand>(parsed));
    EXPECT_EQ(std::get<TCommand>(parsed).ChartPath, "g.svg");
    EXPECT_EQ(std::get<TCommand>(parsed).GridPriceCents, std::nullopt);
    EXPECT_EQ(std::get<TCommand>(parsed).Table, TTablePick::All);
    EXPECT_FALSE(std::get<TCommand>(parsed).Spreadsheet);
}

// --joue, --depuis and --pause, in either form, the pauses joined; refused
// with the French reason and the usage error's exit code otherwise.
TEST(Arguments, ReadsTheDrawsPlayed)
{
    using namespace CarluneHistory;
    // The two pauses, July and then August, follow each other with no gap, so the text shows them
    // joined into one span from 01/07 to 31/08.
    const auto parsed =
        Parse({"--historique", "a", "--joue=vendredis", "--depuis", "07/01/2011", "--pause",
               "01/07/2021-31/07/2021", "--pause=01/08/2021-31/08/2021"});
    const auto *command = std::get_if<TCommand>(&parsed);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(PlayedText(command->Played),
              "les vendredis depuis le 07/01/2011, sauf du 01/07/2021 au 31/08/2021");
    EXPECT_EQ(command->HistoryPaths, std::vector<std::string>{"a"});
    // With no --joue, every draw counts as played.
    const auto every = Parse({"--historique", "a"});
    EXPECT_TRUE(std::get<TCommand>(every).Played.EveryDraw());
    // The singular "mardi" is also accepted, and --historique-garde counts as a history for
    // --joue.
    const auto tuesday = Parse({"--joue", "mardi", "--historique-garde"});
    ASSERT_TRUE(std::holds_alternative<TCommand>(tuesday));
    EXPECT_EQ(std::get<TCommand>(tuesday).Played.Days(), TPlayedDays::Tuesdays);
    // The odds mode keeps the days played when it is given a history.
    const auto odds = Parse({"--chances", "--historique", "a", "--joue=vendredis"});
    ASSERT_TRUE(std::holds_alternative<TCommand>(odds));
    EXPECT_EQ(std::get<TCommand>(odds).Mode, TMode::Odds);
    EXPECT_EQ(std::get<TCommand>(odds).Played.Days(), TPlayedDays::Fridays);

    // Refused are: a day name outside the three, an empty --joue, a date not in dd/mm/yyyy form,
    // an impossible date such as 31/02, a pause with one date, and a pause that ends before it
    // starts. Each message quotes the word as typed. Without a history, --joue, --pause and
    // --depuis are refused in every mode, update and odds included.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> refused = {
        {{"--historique", "a", "--joue=lundis"},
         "--joue demande tous, mardis ou vendredis : « lundis »"},
        {{"--historique", "a", "--joue"}, "--joue demande tous, mardis ou vendredis : «  »"},
        {{"--historique", "a", "--depuis", "2021-01-01"},
         "--depuis demande une date jj/mm/aaaa, comme 07/01/2011 : « 2021-01-01 »"},
        {{"--historique", "a", "--depuis=31/02/2021"},
         "--depuis demande une date jj/mm/aaaa, comme 07/01/2011 : « 31/02/2021 »"},
        {{"--historique", "a", "--pause", "01/07/2021"},
         "--pause : une pause s'écrit jj/mm/aaaa-jj/mm/aaaa, du premier jour au dernier : « "
         "01/07/2021 »"},
        {{"--historique", "a", "--pause=31/08/2021-01/07/2021"},
         "--pause : une pause finit avant de commencer : du 31/08/2021 au 01/07/2021 : « "
         "31/08/2021-01/07/2021 »"},
        {{"--joue=mardis"}, "--joue ne sert qu'avec --historique"},
        {{"--mettre-a-jour", "--pause=01/07/2021-31/08/2021"},
         "--pause ne sert qu'avec --historique"},
        // The odds count the draws played of a history, and of none without.
        {{"--chances", "--depuis=07/01/2011"}, "--depuis ne sert qu'avec --historique"},
    };
    for (const auto &[arguments, message] : refused) {
        const auto result = Parse(arguments);
        const auto *error = std::get_if<TUsageError>(&result);
        ASSERT_NE(error, nullptr) << message;
        EXPECT_EQ(error->Message, message);
    }
}

TEST(Arguments, PicksOneTableAndTheSpreadsheetForm)
{
    // Both the plain and the accented spelling of "années" map to the years table.
    const std::vector<std::pair<std::string_view, TTablePick>> cases = {
        {"tirages", TTablePick::Draws}, {"rangs", TTablePick::Ranks},
        {"grilles", TTablePick::Grids}, {"annees", TTablePick::Years},
        {"années", TTablePick::Years},  {"comptes", TTablePick::Counts},
    };
    for (const auto &[name, table] : cases) {
        // --tableur both sets the spreadsheet flag and switches the format to CSV.
        const auto parsed = Parse({"--tableur", "--historique", "a", "--tableau", name});
        const auto *command = std::get_if<TCommand>(&parsed);
        ASSERT_NE(command, nullptr) << name;
        EXPECT_EQ(command->Table, table) << name;
        EXPECT_EQ(command->Format, TFormat::Csv);
        EXPECT_TRUE(command->Spreadsheet);
    }
}

TEST(Arguments, RefusesWhatDoesNotGoTogether)
{
    // A conflict is reported in the order the options were typed, and always under the French
    // names, even when the English alias was used. --prix is refused when empty, when it carries a
    // unit, below 0,10, above 10,00, and for a number too large to be a price. Standard input "-"
    // may be named only once, and the chart may not go to "-". A "--" right after --historique or
    // --graphique leaves it without a file name. --mettre-a-jour refuses draws, --historique and
    // any CSV form, and --historique-garde takes no "=" value.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--bogus"}, "option inconnue : --bogus"},
        {{"-x", "1"}, "option inconnue : -x"},
        {{"--history"}, "--historique demande un nom de fichier"},
        {{"--history="}, "--historique demande un nom de fichier"},
        {{"--history", "a", "--guarantee"}, "--historique et --garantie ne vont pas ensemble"},
        {{"--guarantee", "--history", "a"}, "--garantie et --historique ne vont pas ensemble"},
        {{"--prix", "2,50"}, "--prix ne sert qu'avec --historique"},
        {{"--graphique", "g.svg", "--guarantee"}, "--graphique ne sert qu'avec --historique"},
        {{"--tableau", "rangs"}, "--tableau ne sert qu'avec --historique"},
        {{"--history", "a", "--prix"},
         "--prix demande le prix d'une grille en euros, de 0,10 € à 10,00 €, comme 2,50 : «  »"},
        {{"--history", "a", "--prix=2,5€"},
         "--prix demande le prix d'une grille en euros, de 0,10 € à 10,00 €, comme 2,50 : « 2,5€ "
         "»"},
        {{"--history", "a", "--prix", "0"},
         "--prix demande le prix d'une grille en euros, de 0,10 € à 10,00 €, comme 2,50 : « 0 »"},
        {{"--historique", "a", "--prix", "0,09"},
         "--prix demande le prix d'une grille en euros, de 0,10 € à 10,00 €, comme 2,50 : « 0,09 "
         "»"},
        {{"--historique", "a", "--prix", "10,01"},
         "--prix demande le prix d'une grille en euros, de 0,10 € à 10,00 €, comme 2,50 : « 10,01 "
         "»"},
        {{"--historique", "a", "--prix", "999999999999"},
         "--prix demande le prix d'une grille en euros, de 0,10 € à 10,00 €, comme 2,50 : « "
         "999999999999 »"},
        {{"--history", "a", "--graphique="}, "--graphique demande un nom de fichier"},
        {{"1", "--guarantee"}, "un tirage ne s'ajoute pas à --garantie"},
        {{"1", "--chances"}, "un tirage ne s'ajoute pas à --chances"},
        {{"--chances", "--garantie"}, "--chances et --garantie ne vont pas ensemble"},
        {{"--garantie", "--chances"}, "--garantie et --chances ne vont pas ensemble"},
        {{"--chances", "--historique"}, "--historique demande un nom de fichier"},
        {{"--chances", "--historique", "a", "--tableau", "rangs"},
         "--tableau ne va pas avec --chances"},
        {{"--chances", "--graphique", "g.svg"}, "--graphique ne va pas avec --chances"},
        {{"--csv", "--history"}, "--historique demande un nom de fichier"},
        {{"--historique", "a", "--tableau", "mois"},
         "--tableau demande tirages, rangs, grilles, annees ou comptes : « mois »"},
        {{"--historique", "-", "a", "-"}, "« - » (l'entrée standard) ne peut être lu qu'une fois"},
        {{"--historique", "-", "--history=-"},
         "« - » (l'entrée standard) ne peut être lu qu'une fois"},
        {{"--historique", "--"}, "--historique demande un nom de fichier"},
        {{"--historique", "a", "--graphique", "--", "g.svg"},
         "--graphique demande un nom de fichier"},
        {{"--historique", "a", "--graphique", "-"},
         "--graphique - : le graphique ne s'écrit pas sur la sortie standard, qui reçoit le "
         "rapport ; pour un fichier nommé « - », écrivez ./-"},
        {{"--historique", "a", "--graphique=-"},
         "--graphique - : le graphique ne s'écrit pas sur la sortie standard, qui reçoit le "
         "rapport ; pour un fichier nommé « - », écrivez ./-"},
        {{"--mettre-a-jour", "1"}, "un tirage ne s'ajoute pas à --mettre-a-jour"},
        {{"--mettre-a-jour", "--historique", "a"},
         "--mettre-a-jour et --historique ne vont pas ensemble"},
        {{"--historique-garde", "--garantie"},
         "--historique-garde et --garantie ne vont pas ensemble"},
        {{"--garantie", "--historique-garde"},
         "--garantie et --historique-garde ne vont pas ensemble"},
        {{"--mettre-a-jour", "--tableau", "rangs"}, "--tableau ne sert qu'avec --historique"},
        {{"--csv", "--mettre-a-jour"},
         "--mettre-a-jour écrit son compte rendu en mots, sans --csv ni --tableur"},
        {{"--historique-garde=a"}, "option inconnue : --historique-garde=a"},
        // What the user typed comes back on one line, its controls escaped.
        {{"--bo\ngus\x1b[2J"}, "option inconnue : '--bo'$'\\n''gus'$'\\033''[2J'"},
        {{"--historique", "a", "--tableau", "rangs\r"},
         "--tableau demande tirages, rangs, grilles, annees ou comptes : « 'rangs'$'\\r' »"},
    };
    for (const auto &[arguments, message] : cases) {
        const auto parsed = Parse(arguments);
        const auto *error = std::get_if<TUsageError>(&parsed);
        ASSERT_NE(error, nullptr) << message;
        EXPECT_EQ(error->Message, message);
    }
}

// The help must name each option with its argument word, the exit codes 0, 1 and 2, and the French
// names of the English aliases.
TEST(Arguments, HelpNamesEveryOptionAndExitCode)
{
    const std::string help = HelpText();
    EXPECT_TRUE(help.starts_with("Usage : carlune-check"));
    for (const char *part : {"--historique FICHIER",
                             "--prix EUROS",
                             "de 0,10 à\n",
                             "10,00",
                             "--graphique IMAGE.svg",
                             "--garantie",
                             "--chances",
                             "--csv",
                             "--tableur",
                             "--tableau TABLEAU",
                             "-h, --aide",
                             "/?",
                             "-V, --version",
                             "--history, --guarantee et --help",
                             "Codes de sortie",
                             "\n  0 ",
                             "--historique-garde",
                             "--mettre-a-jour",
                             "--joue JOURS",
                             "--depuis JJ/MM/AAAA",
                             "--pause JJ/MM/AAAA-JJ/MM/AAAA",
                             "seule --mettre-a-jour va sur le réseau",
                             "\n      --  ",
                             "\n  1 ",
                             "\n  2 "})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // The chart's rules, wherever the help wraps them.
    std::string words;
    // Every run of spaces and newlines is folded into one space, so a phrase that the help wraps
    // over two lines, such as "est\n  refusé", still matches as "est refusé".
    for (std::size_t at = 0; at < help.size(); ++at)
        if (help[at] != ' ' && help[at] != '\n')
            words += help[at];
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    for (const char *part : {"« - » est refusé", "./- pour un fichier nommé", "même pour root"})
        EXPECT_NE(words.find(part), std::string::npos) << part;
    // The version text must begin with the program's name and its suite.
    EXPECT_TRUE(VersionText().starts_with("carlune-check (Carlune 36) "));
}

// The help and the reader share one table: every option the help names,
// alias included, is one the reader knows.
TEST(Arguments, EveryOptionTheHelpNamesIsRead)
{
    const std::string help = HelpText();
    // Only words from the options section onward are scanned, so "-" inside prose before it is not
    // picked up.
    std::istringstream words(help.substr(help.find("Options :"), help.find("Codes de sortie")));
    std::vector<std::string> named;
    for (std::string word; words >> word;) {
        // Trailing commas and periods are dropped, so "-h," in the help is read as "-h".
        while (!word.empty() && (word.back() == ',' || word.back() == '.'))
            word.pop_back();
        // Only words that start with a dash and are longer than one character count as options, so
        // a lone "-" meaning standard input is left out.
        if (word.starts_with("-") && word.size() > 1 && word != "-")
            named.push_back(word);
    }
    // At least twelve options must be found, so a help change that breaks this extraction fails
    // here instead of passing with nothing to check.
    EXPECT_GE(named.size(), 12u) << help;
    for (const std::string &option : named) {
        // Each option is followed by "x", so that options needing a value get one. Any refusal
        // other than an unknown option passes, since only the reader's knowledge of the name is
        // checked.
        const auto parsed = ParseArguments(std::vector<std::string_view>{option, "x"});
        const auto *error = std::get_if<TUsageError>(&parsed);
        EXPECT_TRUE(error == nullptr || !error->Message.starts_with("option inconnue"))
            << option << ": " << error->Message;
    }
}

} // namespace
