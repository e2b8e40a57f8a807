/*
 * Turns a combination as displayed into words for a screen reader: the one-string form splits off
 * the star-marked words and hands both parts to the two-argument form, which puts the stars into a
 * French list; SpokenFound is built on SpokenCount.
 */
#include "qt-support/SpokenCombination.h"

#include <QStringList>

namespace QtSupport {

namespace {

// The star sign of the grids' texts, U+00A4.
constexpr QChar StarSign(0x00A4);

// "01", "01 et 02", "01, 02 et 03".
QString ListedInWords(const QStringList &items)
{
    // Fewer than two items need no "et": none gives an empty text, one gives that item alone.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") +
           items.back();
}

} // namespace

QString SpokenCombination(const QString &shown)
{
    QStringList numbers;
    QStringList stars;
    for (const QString &word : shown.split(u' ', Qt::SkipEmptyParts)) {
        // A word opening with the star sign loses that first character; every other word stays
        // among the numbers, rejoined with single spaces.
        if (word.startsWith(StarSign))
            stars.append(word.mid(1));
        else
            numbers.append(word);
    }
    return SpokenCombination(numbers.join(u' '), stars);
}

QString SpokenCombination(const QString &numbers, const QStringList &stars)
{
    QStringList parts;
    if (!numbers.isEmpty())
        parts.append(numbers);
    if (!stars.isEmpty())
        parts.append((stars.size() == 1 ? QStringLiteral("étoile ") : QStringLiteral("étoiles ")) +
                     ListedInWords(stars));
    return parts.isEmpty() ? QStringLiteral("aucun") : parts.join(QStringLiteral(", "));
}

QString SpokenCount(int count, const QString &singular)
{
    // Any count up to 1, 0 and negatives included, keeps the singular; 2 gives "2 numéros".
    return QString::number(count) + u' ' + singular + (count > 1 ? QStringLiteral("s") : QString());
}

QString SpokenFound(int numbers, int stars)
{
    QString text = SpokenCount(numbers, QStringLiteral("numéro"));
    if (stars != 0)
        text += QStringLiteral(" et ") + SpokenCount(stars, QStringLiteral("étoile"));
    return text;
}

} // namespace QtSupport
