/*
 * Turns the checking tool's command line into either a command or a usage error, and writes its
 * help and version texts. ParseArguments first answers help or version if either is named before
 * "--". Otherwise one TArgumentReader walks the arguments once, in order. Options it recognises
 * set the mode, format and values; every other word is kept as a draw word. After the walk, Read
 * moves those words to the history paths when a history is read, then refuses combinations of
 * options that do not fit together. The Options table drives both this reading and the help, so
 * both stay in step.
 */
#include "check/Arguments.h"

#include "check/CommandSupport.h"
#include "core/GamePeriods.h"
#include "history/Money.h"
#include "history/ShellQuoting.h"
#include "history/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace CarluneCheck {

using namespace CarluneHistory;

namespace {

// Error messages quote these same constants, so a message always names an option the reader
// accepts.
constexpr std::string_view HistoryOption = "--historique";
constexpr std::string_view GuaranteeOption = "--garantie";
constexpr std::string_view PriceOption = "--prix";
constexpr std::string_view ChartOption = "--graphique";
constexpr std::string_view TableOption = "--tableau";
constexpr std::string_view OddsOption = "--chances";
constexpr std::string_view KeptHistoryOption = "--historique-garde";
constexpr std::string_view UpdateOption = "--mettre-a-jour";
constexpr std::string_view PlayedOption = "--joue";
constexpr std::string_view FromOption = "--depuis";
constexpr std::string_view PauseOption = "--pause";

// Earlier names, kept since scripts use them.
constexpr std::string_view HistoryAlias = "--history";
constexpr std::string_view GuaranteeAlias = "--guarantee";

// Take switches on every value with no default, so a new id also needs a case there and a row in
// Options.
enum class TOptionId {
    History,
    KeptHistory,
    Price,
    Played,
    From,
    Pause,
    Chart,
    Table,
    Guarantee,
    Odds,
    Update,
    Csv,
    Spreadsheet,
    Help,
    Version
};

// Empty Short or Alias means the option has none. A non-empty Value means the option takes one,
// either as the next argument or after "=".
struct TOption {
    TOptionId Id;
    std::string_view Short, Name, Alias;
    std::string_view Value; // what follows it; empty: it takes none
    std::string_view Help;  // one paragraph, wrapped by HelpText
};

// Every option, in the order --aide lists them: the reader knows them by
// these names, and the help says them from here.
constexpr std::array<TOption, 15> Options = {{
    {TOptionId::History, "", HistoryOption, HistoryAlias, "FICHIER...",
     "vérifie chaque tirage d'un ou plusieurs historiques (« - » : l'entrée standard, une "
     "fois) : les archives de l'opérateur depuis 2004 (séparées par « ; », colonnes "
     "date_de_tirage, boule_1 à boule_5, etoile_1, etoile_2 et, s'il y en a, les rapports des "
     "rangs) ou un texte d'un tirage par ligne, précédé ou non d'une date jj/mm/aaaa ; les "
     "lignes vides ou qui commencent par « # » sont ignorées. Chaque tirage est classé selon "
     "les règles de sa date ; un tirage lu deux fois ne compte qu'une fois ; une date future, "
     "un jour sans tirage ou un second tirage à la même date est une ligne sautée. Un rang "
     "gagné sans son rapport des gains est « inconnu », jamais compté pour zéro"},
    {TOptionId::KeptHistory, "", KeptHistoryOption, "", "",
     "lit comme historique les archives de l'opérateur gardées par la mise à jour "
     "(--mettre-a-jour), avant les FICHIERs donnés ; sans rien demander au réseau"},
    {TOptionId::Price, "", PriceOption, "", "EUROS",
     "prix d'une grille pour tous les tirages, de 0,10 à 10,00 (2,50) ; sans cette option, le "
     "prix en vigueur à chaque date"},
    {TOptionId::Played, "", PlayedOption, "", "JOURS",
     "les tirages joués : tous (sans cette option), mardis ou vendredis. La mise, les gains, "
     "les tableaux et le graphique ne comptent que les tirages joués ; les autres restent dans "
     "les lignes des tirages, avec ce qu'ils auraient gagné, la colonne Joué disant non. Un "
     "tirage sans date n'est joué que si tous le sont"},
    {TOptionId::From, "", FromOption, "", "JJ/MM/AAAA", "les tirages joués commencent ce jour-là"},
    {TOptionId::Pause, "", PauseOption, "", "JJ/MM/AAAA-JJ/MM/AAAA",
     "une période sans jouer, du premier jour au dernier, compris ; l'option se répète"},
    {TOptionId::Chart, "", ChartOption, "", "IMAGE.svg",
     "dessine la mise et les gains cumulés, mois par mois ; chaque tirage doit alors être daté. "
     "Le fichier est écrit entier à la fin, ou pas du tout : jamais sur un historique lu (même "
     "par un lien), un fichier protégé en écriture (même pour root), un dossier ou un disque ; "
     "un fichier remplacé garde ses permissions et son propriétaire ; un terminal, /dev/null ou "
     "un tube nommé reçoit l'image après le rapport. « - » est refusé : la sortie standard "
     "reçoit le rapport (./- pour un fichier nommé « - »)"},
    {TOptionId::Table, "", TableOption, "", "TABLEAU",
     "n'écrit qu'un tableau : tirages, rangs, grilles (chaque grille : ses rangs gagnés, ses "
     "gains, son meilleur tirage), annees ou comptes"},
    {TOptionId::Guarantee, "", GuaranteeOption, GuaranteeAlias, "",
     "calcule la garantie des grilles sur tous les ensembles de cinq numéros de 1 à 50"},
    {TOptionId::Odds, "", OddsOption, "", "",
     "calcule les chances des grilles à un tirage, comptées sur tous les tirages possibles "
     "des règles de chaque période du jeu (celles d'aujourd'hui d'abord) : chaque rang, le "
     "nombre de grilles gagnantes, la chance de ne rien gagner, à côté de 36 grilles "
     "différentes prises au hasard ; avec --historique, le gain moyen par tirage d'après les "
     "rapports moyens de l'historique, et sa part de la mise (--prix : le prix d'une grille)"},
    {TOptionId::Update, "", UpdateOption, "", "",
     "télécharge les archives des tirages de l'opérateur (HTTPS, serveur authentifié), les "
     "vérifie et garde celles qui gardent chaque tirage déjà gardé, puis dit ce qu'elle a "
     "fait et ce que les 36 grilles ont gagné à chaque nouveau tirage ; en cas d'échec, les "
     "archives gardées restent telles quelles. C'est la seule commande qui va sur le réseau"},
    {TOptionId::Csv, "", "--csv", "", "",
     "écrit des tableaux séparés par « ; » pour les scripts (RFC 4180, virgule décimale)"},
    {TOptionId::Spreadsheet, "", "--tableur", "", "",
     "le même CSV, que les tableurs ouvrent avec ses accents : marque d'ordre UTF-8 et fins de "
     "ligne CR LF"},
    {TOptionId::Help, "-h", "--aide", "--help", "", "affiche cette aide et quitte (aussi « /? »)"},
    {TOptionId::Version, "-V", "--version", "", "", "affiche la version et quitte"},
}};

// The match is dereferenced without a check, so each id must have a row in Options, as all fifteen
// do.
const TOption &OptionOf(TOptionId id)
{
    return *std::find_if(Options.begin(), Options.end(),
                         [id](const TOption &option) { return option.Id == id; });
}

// Empty names are skipped, so an empty argument never matches a missing short name or alias.
bool Names(const TOption &option, std::string_view argument)
{
    return argument == option.Name || (!option.Alias.empty() && argument == option.Alias) ||
           (!option.Short.empty() && argument == option.Short);
}

struct TTableName {
    std::string_view Name;
    TTablePick Table;
};
// "annees" and "années" both pick the years table. The error message lists only the unaccented
// one.
constexpr std::array<TTableName, 6> TableNames = {{
    {"tirages", TTablePick::Draws},
    {"rangs", TTablePick::Ranks},
    {"grilles", TTablePick::Grids},
    {"annees", TTablePick::Years},
    {"années", TTablePick::Years},
    {"comptes", TTablePick::Counts},
}};

// Examples: "-5" and "-" are draw words, "-a" is an option, and "--" is an option that Read
// handles itself.
bool IsOption(std::string_view argument)
{
    // "-5" and "-" stay words of a draw: any non-digit separates numbers.
    return argument.size() > 1 && argument[0] == '-' &&
           !std::isdigit(static_cast<unsigned char>(argument[1]));
}

// Reads the arguments once. FAt is shared with NextValue and EndOptionsForHistory, which move it
// forward past the arguments they consume. Call Read once per reader.
class TArgumentReader {
  public:
    explicit TArgumentReader(std::span<const std::string_view> arguments) : FArguments(arguments) {}

    std::variant<TCommand, TUsageError> Read()
    {
        // The walk stops at the first error. FAt may already have been moved inside the body, so
        // the ++FAt here skips what was consumed.
        for (FAt = 0; FAt < FArguments.size() && !FError; ++FAt) {
            const std::string_view argument = FArguments[FAt];
            // After "--", every argument is a word, even another "--".
            if (FOptionsEnded || !IsOption(argument))
                FCommand.DrawWords.emplace_back(argument);
            else if (argument == "--")
                FOptionsEnded = true;
            else
                Option(argument);
        }
        if (FError)
            return TUsageError{*FError};
        // --chances reads a history only when a history option came with it.
        const bool readsHistory =
            FCommand.Mode == TMode::History || (FCommand.Mode == TMode::Odds && FHistoryGiven);
        // Draw words count as sources here, because they become file names just below.
        if (readsHistory && FCommand.HistoryPaths.empty() && FCommand.DrawWords.empty() &&
            !FCommand.KeptHistory)
            return TUsageError{std::string(HistoryOption) + " demande un nom de fichier"};
        // Every word after --history names one more file.
        if (readsHistory) {
            // Example: in "--historique a.csv b.csv", NextValue takes a.csv and b.csv stays a draw
            // word. Both end up as paths, a.csv first.
            FCommand.HistoryPaths.insert(FCommand.HistoryPaths.end(), FCommand.DrawWords.begin(),
                                         FCommand.DrawWords.end());
            FCommand.DrawWords.clear();
        }
        // The chart and the single table belong to a history's report, which --chances does not
        // write.
        if (FCommand.Mode == TMode::Odds && !FReportOnly.empty())
            return TUsageError{FReportOnly + " ne va pas avec " + std::string(OddsOption)};
        // The odds count the draws played against what they were expected to
        // win: without a history, there are none.
        if (FCommand.Mode == TMode::Odds && !FHistoryGiven && !FPlayedOnly.empty())
            return TUsageError{FPlayedOnly + " ne sert qu'avec " + std::string(HistoryOption)};
        // --prix sets FHistoryOnly but not FPlayedOnly. So "--prix 2,50 --chances" passes the
        // checks above and here, as the usage text shows.
        if (FCommand.Mode != TMode::History && FCommand.Mode != TMode::Odds &&
            !FHistoryOnly.empty())
            return TUsageError{FHistoryOnly + " ne sert qu'avec " + std::string(HistoryOption)};
        // Standard input can be read only once, so a second "-" is refused.
        if (std::count(FCommand.HistoryPaths.begin(), FCommand.HistoryPaths.end(), "-") > 1)
            return TUsageError{"« - » (l'entrée standard) ne peut être lu qu'une fois"};
        // Draw words were already moved away for History and Odds. Any left over in another mode
        // are refused, naming the option that set that mode.
        if (FCommand.Mode != TMode::Draw && !FCommand.DrawWords.empty())
            return TUsageError{"un tirage ne s'ajoute pas à " + std::string(ModeOption())};
        // The update's report is in words, for a person or a log.
        if (FCommand.Mode == TMode::Update && FCommand.Format != TFormat::Text)
            return TUsageError{std::string(UpdateOption) + " écrit son compte rendu en mots, " +
                               "sans --csv ni --tableur"};
        return FCommand;
    }

  private:
    // Each row is tried in table order. First comes the special "--historique --" case, then an
    // exact name, then the "--name=VALUE" form, which only options that take a value accept. So
    // "--csv=x" is unknown.
    void Option(std::string_view argument)
    {
        for (const TOption &option : Options) {
            if (option.Id == TOptionId::History && Names(option, argument) && NextIsEnd())
                // "--historique -- -a.csv": the names follow the end of the options.
                return EndOptionsForHistory();
            if (Names(option, argument))
                return Take(option, option.Value.empty() ? std::nullopt : NextValue());
            if (!option.Value.empty())
                if (const auto value = ValueOf(argument, option.Name, option.Alias))
                    return Take(option, value);
        }
        FError = "option inconnue : " + ShownOnOneLine(argument);
    }

    // `value`: what followed the option, or nothing when it lacks one.
    void Take(const TOption &option, std::optional<std::string_view> value)
    {
        switch (option.Id) {
        // Example: "--csv --tableur" and "--tableur --csv" both end as Csv, and Spreadsheet is set
        // in each case.
        case TOptionId::Csv:
            FCommand.Format = TFormat::Csv;
            break;
        case TOptionId::Spreadsheet:
            FCommand.Format = TFormat::Csv, FCommand.Spreadsheet = true;
            break;
        case TOptionId::Guarantee:
            SetMode(TMode::Guarantee, GuaranteeOption);
            break;
        // In the other order, History sees mode Odds, keeps it and only records the file. So both
        // orders give Odds with a history.
        case TOptionId::Odds:
            // --historique before --chances gives the payouts' history too.
            if (FCommand.Mode == TMode::History)
                FCommand.Mode = TMode::Odds, FModeOption = OddsOption, FHistoryGiven = true;
            else
                SetMode(TMode::Odds, OddsOption);
            break;
        case TOptionId::History:
            History(value);
            break;
        // No value is taken. With no path and no word after it, the source check in Read still
        // passes because KeptHistory is set.
        case TOptionId::KeptHistory:
            FHistoryGiven = true;
            if (FCommand.Mode != TMode::History && FCommand.Mode != TMode::Odds)
                SetMode(TMode::History, KeptHistoryOption);
            FCommand.KeptHistory = true;
            break;
        case TOptionId::Update:
            SetMode(TMode::Update, UpdateOption);
            break;
        case TOptionId::Price:
            // A missing value becomes "", which the handler refuses with its own message. The
            // option's name is recorded for the combination checks after the walk.
            Price(value.value_or("")), FHistoryOnly = PriceOption;
            break;
        case TOptionId::Played:
            Played(value.value_or("")), FHistoryOnly = FPlayedOnly = PlayedOption;
            break;
        case TOptionId::From:
            From(value.value_or("")), FHistoryOnly = FPlayedOnly = FromOption;
            break;
        case TOptionId::Pause:
            Pause(value.value_or("")), FHistoryOnly = FPlayedOnly = PauseOption;
            break;
        case TOptionId::Chart:
            Chart(value.value_or("")), FHistoryOnly = FReportOnly = ChartOption;
            break;
        case TOptionId::Table:
            Table(value.value_or("")), FHistoryOnly = FReportOnly = TableOption;
            break;
        case TOptionId::Help:
        case TOptionId::Version:
            break; // taken before any other (ParseArguments)
        }
    }

    // The value of "--option=VALUE" under either name.
    static std::optional<std::string_view> ValueOf(std::string_view argument,
                                                   std::string_view option, std::string_view alias)
    {
        // The "=" must come right after the full name, so "--prixx=1" does not match. "--prix="
        // gives an empty value, which Price refuses. An empty alias never matches, because an
        // option argument begins with '-'.
        for (const std::string_view name : {option, alias})
            if (argument.size() > name.size() && argument.starts_with(name) &&
                argument[name.size()] == '=')
                return argument.substr(name.size() + 1);
        return std::nullopt;
    }

    void Table(std::string_view name)
    {
        const auto found = std::find_if(TableNames.begin(), TableNames.end(),
                                        [&](const TTableName &t) { return t.Name == name; });
        if (found == TableNames.end())
            return Fail(std::string(TableOption) +
                        " demande tirages, rangs, grilles, annees ou comptes : « " +
                        ShownOnOneLine(name) + " »");
        FCommand.Table = found->Table;
    }

    // Moving FAt onto the "--" makes the loop's ++FAt step past it, so the "--" is not kept as a
    // word. The following words become paths in Read.
    void EndOptionsForHistory()
    {
        ++FAt;
        FOptionsEnded = true;
        FHistoryGiven = true;
        if (FCommand.Mode != TMode::History && FCommand.Mode != TMode::Odds)
            SetMode(TMode::History, HistoryOption);
    }

    // A missing or empty path, as in "--historique=", is refused. In History or Odds mode the mode
    // is kept, so repeating the option just adds files.
    void History(std::optional<std::string_view> path)
    {
        if (!path || path->empty())
            return Fail(std::string(HistoryOption) + " demande un nom de fichier");
        FHistoryGiven = true;
        if (FCommand.Mode != TMode::History && FCommand.Mode != TMode::Odds)
            SetMode(TMode::History, HistoryOption);
        FCommand.HistoryPaths.emplace_back(*path);
    }

    void Price(std::string_view text)
    {
        const std::optional<std::int64_t> cents = CentsOfEuros(text);
        // Both unreadable amounts and amounts outside the allowed price range are refused. The
        // message gives the bounds in the same text format the report uses.
        if (!cents || *cents < LeastGridPriceCents || *cents > MostGridPriceCents)
            return Fail(std::string(PriceOption) + " demande le prix d'une grille en euros, de " +
                        AmountText(LeastGridPriceCents, TFormat::Text) + " à " +
                        AmountText(MostGridPriceCents, TFormat::Text) + ", comme 2,50 : « " +
                        ShownOnOneLine(text) + " »");
        FCommand.GridPriceCents = cents;
    }

    void Played(std::string_view word)
    {
        const std::optional<TPlayedDays> days = PlayedDaysOfText(word);
        if (!days)
            return Fail(std::string(PlayedOption) + " demande tous, mardis ou vendredis : « " +
                        ShownOnOneLine(word) + " »");
        // The last --joue wins, since each one sets the days again.
        FCommand.Played.SetDays(*days);
    }

    void From(std::string_view text)
    {
        const std::optional<std::chrono::sys_days> day = SoftwareUtils::DateOfText(text);
        if (!day)
            return Fail(std::string(FromOption) +
                        " demande une date jj/mm/aaaa, comme 07/01/2011 : « " +
                        ShownOnOneLine(text) + " »");
        // The last --depuis wins as well.
        FCommand.Played.SetFrom(day);
    }

    void Pause(std::string_view text)
    {
        // The variant holds either the pause or the reason it was refused. Pauses add up, one per
        // --pause.
        std::variant<TPause, std::string> pause = PauseOfText(text);
        if (const auto *reason = std::get_if<std::string>(&pause))
            return Fail(std::string(PauseOption) + " : " + *reason + " : « " +
                        ShownOnOneLine(text) + " »");
        FCommand.Played.AddPause(std::get<TPause>(pause));
    }

    // Only a path equal to StandardInputPath is refused. "./-" is written differently and names a
    // file.
    void Chart(std::string_view path)
    {
        if (path.empty())
            return Fail(std::string(ChartOption) + " demande un nom de fichier");
        // Standard output holds the report: the picture goes to a file.
        if (path == StandardInputPath)
            return Fail(std::string(ChartOption) +
                        " - : le graphique ne s'écrit pas sur la sortie standard, qui reçoit le "
                        "rapport ; pour un fichier nommé « - », écrivez ./-");
        FCommand.ChartPath = path;
    }

    // The next argument, unless there is none or it is "--", which ends the
    // options and is no option's value.
    std::optional<std::string_view> NextValue()
    {
        // The next argument is taken even when it looks like an option. Example: "--historique
        // --csv" reads a file named --csv. Only a missing argument or "--" gives no value.
        if (FAt + 1 >= FArguments.size() || NextIsEnd())
            return std::nullopt;
        return FArguments[++FAt];
    }

    // Checks that the argument after the current one exists and is exactly "--".
    bool NextIsEnd() const { return FAt + 1 < FArguments.size() && FArguments[FAt + 1] == "--"; }

    // A mode can only be set from the default Draw mode. Example: "--garantie --chances" fails,
    // naming both options. History becoming Odds is handled in Take without calling this.
    void SetMode(TMode mode, std::string_view option)
    {
        if (FCommand.Mode != TMode::Draw)
            return Fail(std::string(ModeOption()) + " et " + std::string(option) +
                        " ne vont pas ensemble");
        FCommand.Mode = mode;
        FModeOption = option;
    }

    // The option that set the mode.
    std::string_view ModeOption() const { return FModeOption; }

    // The first message is kept, because Read's loop stops once FError is set.
    void Fail(std::string message)
    {
        if (!FError)
            FError = std::move(message);
    }

    std::span<const std::string_view> FArguments;
    std::size_t FAt = 0;
    TCommand FCommand;
    // These three hold the name of the last option seen of each kind, so that Read's checks after
    // the walk can name it.
    std::string FHistoryOnly; // the last option that needs --historique
    std::string FReportOnly;  // the last option of a history's report only
    std::string FPlayedOnly;  // the last option that says which draws were played
    // Tells --chances alone apart from --chances with a history, whatever order they came in.
    bool FHistoryGiven = false;
    // Always points at one of the static option constants, so it stays valid.
    std::string_view FModeOption;
    std::optional<std::string> FError;
    bool FOptionsEnded = false;
};

// `option` among the arguments before "--"; "/?" too for the help, as
// Windows tools take it.
bool Asks(std::span<const std::string_view> arguments, TOptionId id)
{
    const TOption &option = OptionOf(id);
    // Only arguments before "--" count. After it, "--aide" is a draw word.
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::any_of(arguments.begin(), end, [&](std::string_view a) {
        return Names(option, a) || (id == TOptionId::Help && a == "/?");
    });
}

// Option names are padded to column 25, and their help wraps at column 78.
constexpr std::size_t HelpWidth = 78, HelpColumn = 25;

// `text` wrapped at HelpWidth, each line after the first `indent` spaces in.
std::string Wrapped(std::string_view text, std::size_t at, std::size_t indent)
{
    // `at` is the column where the text starts. A word is measured with Utf8Width, so accented
    // letters count as one column each.
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        const std::size_t width = Utf8Width(word);
        if (at > indent && at + 1 + width > HelpWidth) {
            out += '\n' + std::string(indent, ' ');
            at = indent;
        } else if (at > indent) {
            out += ' ';
            ++at;
        }
        out += word;
        at += width;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return out + '\n';
}

// The options' part of the help, from the table.
std::string OptionsHelp()
{
    std::string help = "Options :\n";
    std::string aliases;
    for (const TOption &option : Options) {
        // "  -h, " and six spaces are the same width, so long names line up at column 6 whether or
        // not a short name is shown.
        std::string names =
            option.Short.empty() ? "      " : "  " + std::string(option.Short) + ", ";
        names += option.Name;
        if (!option.Value.empty())
            names += " " + std::string(option.Value);
        const std::size_t width = Utf8Width(names);
        help += names;
        // Names 24 or more columns wide get their help on the next line. Example: "      --pause
        // JJ/MM/AAAA-JJ/MM/AAAA" is 35 columns.
        if (width + 2 > HelpColumn)
            help += "\n" + std::string(HelpColumn, ' ');
        else
            help.append(HelpColumn - width, ' ');
        help += Wrapped(option.Help, HelpColumn, HelpColumn);
        if (!option.Alias.empty())
            aliases += (aliases.empty() ? "" : ", ") + std::string(option.Alias);
    }
    // From the table order this gives "--history, --guarantee et --help".
    const std::size_t last = aliases.rfind(", ");
    if (last != std::string::npos)
        aliases.replace(last, 2, " et ");
    // "      --" is 8 columns, so 17 spaces bring its help to column 25.
    help += "      --" + std::string(HelpColumn - 8, ' ') +
            Wrapped("termine les options : les mots suivants sont des numéros ou, après "
                    "--historique, des noms de fichiers",
                    HelpColumn, HelpColumn);
    return help + "Les noms " + aliases + " restent acceptés.\n";
}

} // namespace

std::variant<TCommand, TUsageError> ParseArguments(std::span<const std::string_view> arguments)
{
    // Help is checked before version, so "--aide --version" gives the help. Neither one is checked
    // against any other option.
    if (Asks(arguments, TOptionId::Help)) {
        TCommand help;
        help.Mode = TMode::Help;
        return help;
    }
    if (Asks(arguments, TOptionId::Version)) {
        TCommand version;
        version.Mode = TMode::Version;
        return version;
    }
    return TArgumentReader(arguments).Read();
}

std::string HelpText()
{
    // The usage lines are fixed text, apart from the options part generated from the table. An
    // option added to Options shows up there, but not in these usage lines.
    return R"(Usage : carlune-check [--csv | --tableur] [NUMÉRO]...
   ou : carlune-check [--csv | --tableur] [--tableau TABLEAU] [--prix EUROS]
                      [--joue JOURS] [--depuis JJ/MM/AAAA]
                      [--pause JJ/MM/AAAA-JJ/MM/AAAA]...
                      [--graphique IMAGE.svg] --historique FICHIER...
   ou : carlune-check [--csv | --tableur] [--tableau TABLEAU] [--prix EUROS]
                      [--joue JOURS] [--depuis JJ/MM/AAAA]
                      [--pause JJ/MM/AAAA-JJ/MM/AAAA]...
                      [--graphique IMAGE.svg] --historique-garde [FICHIER]...
   ou : carlune-check [--csv | --tableur] --garantie
   ou : carlune-check [--csv | --tableur] [--prix EUROS] --chances
                      [[--joue JOURS] [--depuis JJ/MM/AAAA]
                       [--pause JJ/MM/AAAA-JJ/MM/AAAA]... --historique FICHIER...]
   ou : carlune-check --mettre-a-jour
Vérifie des tirages EuroMillions avec les 36 grilles de Carlune.

Sans option, vérifie le tirage donné : cinq numéros puis deux étoiles, en
arguments séparés ou en un seul (« 01-03-25-38-47 ¤01 ¤02 »), ou sur l'entrée
standard quand il n'y a pas d'argument. Tout caractère qui n'est pas un
chiffre sépare les numéros. Affiche les grilles que la fenêtre liste (au
moins deux numéros trouvés), puis les grilles qui gagnent le rang 11 (un
numéro et deux étoiles) sans être listées, marquées « non ».

)" + OptionsHelp() +
           R"(
Réseau : seule --mettre-a-jour va sur le réseau, et seulement quand elle est
donnée ; aucune autre commande ne s'y connecte jamais.

Codes de sortie :
  0  vérification faite (les lignes illisibles d'un historique sont signalées
     sur la sortie d'erreur et sautées)
  1  erreur d'utilisation, fichier illisible ou qui n'est pas un historique,
     montants trop grands, mémoire insuffisante ou écriture impossible ; mise
     à jour échouée ou incomplète (les archives gardées restent telles
     quelles), ou déjà en cours
  2  tirage refusé, ou nombre trop grand
)";
}

// CARLUNE_VERSION must expand to a string literal, since it is joined to the text at compile time.
std::string VersionText() { return "carlune-check (Carlune 36) " CARLUNE_VERSION "\n"; }

} // namespace CarluneCheck
