/*
 * Builds the French sentences a screen reader speaks: found counts through QtSupport, the
 * verification box's text after "Numéros gagnants", and the summary of a run.
 */
#include "window/SpokenTexts.h"

using QtSupport::SpokenCount;

QString SpokenFound(const SoftwareUtils::TFound &found)
{
    return QtSupport::SpokenFound(found.NumbersFound, found.StarsFound);
}

QString SpokenVerification(const QString &shown)
{
    return QStringLiteral("Numéros gagnants : ") + SpokenCombination(shown);
}

QString SpokenRunResult(int listedCount, const SpokenFirstGrid &first)
{
    if (listedCount == 0)
        return QStringLiteral("Aucune grille trouvée.");
    // One grid gives "trouvée" and more than one give "trouvées"; with none, the sentence stops at
    // "Aucune grille trouvée."
    const QString text =
        SpokenCount(listedCount, QStringLiteral("grille")) +
        (listedCount > 1 ? QStringLiteral(" trouvées. ") : QStringLiteral(" trouvée. "));
    return text + QStringLiteral("Grille %1 : ").arg(first.GridNumber) + SpokenFound(first.Found) +
           QStringLiteral(", ") + SpokenCombination(first.Shared);
}
