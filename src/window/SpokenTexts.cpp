#include "window/SpokenTexts.h"

#include <QStringList>

namespace {

// The star sign of the grid's texts, U+00A4.
constexpr QChar StarSign(0x00A4);

// "01", "01 et 02", "01, 02 et 03".
QString ListedInWords(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") +
           items.back();
}

// French counts: 0 and 1 take the singular.
QString Counted(int count, const QString &singular)
{
    return QString::number(count) + u' ' + singular + (count > 1 ? QStringLiteral("s") : QString());
}

} // namespace

QString SpokenCombination(const QString &shown)
{
    QStringList numbers;
    QStringList stars;
    for (const QString &word : shown.split(u' ', Qt::SkipEmptyParts)) {
        if (word.startsWith(StarSign))
            stars.append(word.mid(1));
        else
            numbers.append(word);
    }
    QStringList parts;
    if (!numbers.isEmpty())
        parts.append(numbers.join(u' '));
    if (!stars.isEmpty())
        parts.append((stars.size() == 1 ? QStringLiteral("étoile ") : QStringLiteral("étoiles ")) +
                     ListedInWords(stars));
    return parts.isEmpty() ? QStringLiteral("aucun") : parts.join(QStringLiteral(", "));
}

QString SpokenFound(const SoftwareUtils::TFound &found)
{
    QString text = Counted(found.NumbersFound, QStringLiteral("numéro"));
    if (found.StarsFound != 0)
        text += QStringLiteral(" et ") + Counted(found.StarsFound, QStringLiteral("étoile"));
    return text;
}

QString SpokenVerification(const QString &shown)
{
    return QStringLiteral("Numéros gagnants : ") + SpokenCombination(shown);
}

QString SpokenRunResult(int listedCount, const SpokenFirstGrid &first)
{
    if (listedCount == 0)
        return QStringLiteral("Aucune grille trouvée.");
    QString text = Counted(listedCount, QStringLiteral("grille")) +
                   (listedCount > 1 ? QStringLiteral(" trouvées. ") : QStringLiteral(" trouvée. "));
    return text + QStringLiteral("Grille %1 : ").arg(first.GridNumber) + SpokenFound(first.Found) +
           QStringLiteral(", ") + SpokenCombination(first.Shared);
}
