#include "check/Arguments.h"

#include "check/Money.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace CarluneCheck {

namespace {

constexpr std::string_view HistoryOption = "--history";
constexpr std::string_view PriceOption = "--prix";
constexpr std::string_view ChartOption = "--graphique";

bool IsOption(std::string_view argument)
{
    // "-5" and "-" stay words of a draw: any non-digit separates numbers.
    return argument.size() > 1 && argument[0] == '-' &&
           !std::isdigit(static_cast<unsigned char>(argument[1]));
}

class TArgumentReader {
  public:
    explicit TArgumentReader(std::span<const std::string_view> arguments) : FArguments(arguments) {}

    std::variant<TCommand, TUsageError> Read()
    {
        bool optionsEnded = false;
        for (FAt = 0; FAt < FArguments.size() && !FError; ++FAt) {
            const std::string_view argument = FArguments[FAt];
            if (optionsEnded || !IsOption(argument))
                FCommand.DrawWords.emplace_back(argument);
            else if (argument == "--")
                optionsEnded = true;
            else
                Option(argument);
        }
        if (FError)
            return TUsageError{*FError};
        // Every word after --history names one more file.
        if (FCommand.Mode == TMode::History) {
            FCommand.HistoryPaths.insert(FCommand.HistoryPaths.end(), FCommand.DrawWords.begin(),
                                         FCommand.DrawWords.end());
            FCommand.DrawWords.clear();
        }
        if (FCommand.Mode != TMode::History &&
            (FCommand.GridPriceCents || !FCommand.ChartPath.empty()))
            return TUsageError{std::string(FCommand.GridPriceCents ? PriceOption : ChartOption) +
                               " ne sert qu'avec " + std::string(HistoryOption)};
        if (FCommand.Mode != TMode::Draw && !FCommand.DrawWords.empty())
            return TUsageError{"un tirage ne s'ajoute pas à " + std::string(ModeOption())};
        return FCommand;
    }

  private:
    void Option(std::string_view argument)
    {
        if (argument == "--csv")
            FCommand.Format = TFormat::Csv;
        else if (argument == "--guarantee")
            SetMode(TMode::Guarantee, argument);
        else if (argument == HistoryOption)
            History(argument, NextValue());
        else if (argument.starts_with(std::string(HistoryOption) + "="))
            History(HistoryOption, argument.substr(HistoryOption.size() + 1));
        else if (const auto price = Valued(argument, PriceOption))
            Price(*price);
        else if (const auto chart = Valued(argument, ChartOption))
            Chart(*chart);
        else
            FError = "option inconnue : " + std::string(argument);
    }

    void History(std::string_view option, std::optional<std::string_view> path)
    {
        if (!path || path->empty())
            return Fail(std::string(option) + " demande un nom de fichier");
        if (FCommand.Mode != TMode::History)
            SetMode(TMode::History, option);
        FCommand.HistoryPaths.emplace_back(*path);
    }

    // The value of "--option VALUE" or "--option=VALUE", when `argument` is
    // that option; an empty value when it lacks one.
    std::optional<std::string_view> Valued(std::string_view argument, std::string_view option)
    {
        if (argument == option)
            return NextValue().value_or("");
        if (argument.starts_with(std::string(option) + "="))
            return argument.substr(option.size() + 1);
        return std::nullopt;
    }

    void Price(std::string_view text)
    {
        const std::optional<std::int64_t> cents = CentsOfEuros(text);
        if (!cents || *cents == 0)
            return Fail(std::string(PriceOption) +
                        " demande le prix d'une grille en euros, comme 2,50 : « " +
                        std::string(text) + " »");
        FCommand.GridPriceCents = cents;
    }

    void Chart(std::string_view path)
    {
        if (path.empty())
            return Fail(std::string(ChartOption) + " demande un nom de fichier");
        FCommand.ChartPath = path;
    }

    std::optional<std::string_view> NextValue()
    {
        if (FAt + 1 >= FArguments.size())
            return std::nullopt;
        return FArguments[++FAt];
    }

    void SetMode(TMode mode, std::string_view option)
    {
        if (FCommand.Mode != TMode::Draw)
            return Fail(std::string(ModeOption()) + " et " + std::string(option) +
                        " ne vont pas ensemble");
        FCommand.Mode = mode;
    }

    std::string_view ModeOption() const
    {
        return FCommand.Mode == TMode::History ? HistoryOption : "--guarantee";
    }

    void Fail(std::string message)
    {
        if (!FError)
            FError = std::move(message);
    }

    std::span<const std::string_view> FArguments;
    std::size_t FAt = 0;
    TCommand FCommand;
    std::optional<std::string> FError;
};

bool Asks(std::span<const std::string_view> arguments, std::string_view shortName,
          std::string_view longName)
{
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::any_of(arguments.begin(), end,
                       [&](std::string_view a) { return a == shortName || a == longName; });
}

} // namespace

std::variant<TCommand, TUsageError> ParseArguments(std::span<const std::string_view> arguments)
{
    if (Asks(arguments, "-h", "--help"))
        {
        TCommand help;
        help.Mode = TMode::Help;
        return help;
    }
    if (Asks(arguments, "-V", "--version"))
        {
        TCommand version;
        version.Mode = TMode::Version;
        return version;
    }
    return TArgumentReader(arguments).Read();
}

std::string HelpText()
{
    return R"(Usage : carlune-check [--csv] [NUMÉRO]...
   ou : carlune-check [--csv] [--prix EUROS] [--graphique IMAGE.svg]
                      --history FICHIER...
   ou : carlune-check [--csv] --guarantee
Vérifie des tirages EuroMillions avec les 36 grilles de Carlune.

Sans option, vérifie le tirage donné : cinq numéros puis deux étoiles, en
arguments séparés ou en un seul (« 01-03-25-38-47 ¤01 ¤02 »), ou sur l'entrée
standard quand il n'y a pas d'argument. Tout caractère qui n'est pas un
chiffre sépare les numéros. Affiche les grilles que la fenêtre liste (au
moins deux numéros trouvés), puis les grilles qui gagnent le rang 11 (un
numéro et deux étoiles) sans être listées, marquées « non ».

Options :
      --history FICHIER...
                         vérifie chaque tirage d'un ou plusieurs historiques
                         (« - » : l'entrée standard) : les archives de
                         l'opérateur depuis 2004 (séparées par « ; », colonnes
                         date_de_tirage, boule_1 à boule_5, etoile_1, etoile_2
                         et, s'il y en a, les rapports des rangs) ou un texte
                         d'un tirage par ligne, précédé ou non d'une date
                         jj/mm/aaaa ; les lignes vides ou qui commencent par
                         « # » sont ignorées. Chaque tirage est classé selon
                         les règles de sa date ; un tirage lu deux fois ne
                         compte qu'une fois
      --prix EUROS       prix d'une grille pour tous les tirages (2,50) ; sans
                         cette option, le prix en vigueur à chaque date
      --graphique IMAGE.svg
                         dessine la mise et les gains cumulés, mois par mois
      --guarantee        calcule la garantie des grilles sur tous les ensembles
                         de cinq numéros de 1 à 50
      --csv              écrit des tableaux séparés par « ; » pour les scripts
  -h, --help             affiche cette aide et quitte
  -V, --version          affiche la version et quitte

Codes de sortie :
  0  vérification faite (les lignes illisibles d'un historique sont signalées
     sur la sortie d'erreur et sautées)
  1  erreur d'utilisation, fichier illisible ou qui n'est pas un historique,
     mémoire insuffisante ou écriture impossible
  2  tirage refusé, ou nombre trop grand
)";
}

std::string VersionText() { return "carlune-check (Carlune 36) " CARLUNE_VERSION "\n"; }

} // namespace CarluneCheck
