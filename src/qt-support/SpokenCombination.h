// What a screen reader says for a combination or a count of numbers and
// stars as the windows show them: the star sign spelt out as "étoile", the
// counts in words. The texts shown stay as they are.
#pragma once

#include <QString>
#include <QStringList>

namespace QtSupport {

// "01-21-32-38-50 ¤01 ¤03" is said "01-21-32-38-50, étoiles 01 et 03"; an
// empty text is said "aucun".
QString SpokenCombination(const QString &shown);
// The same from its parts: the numbers as shown, "01-21-32-38-50", and the
// stars, {"01", "03"}.
QString SpokenCombination(const QString &numbers, const QStringList &stars);
// A French count: "1 étoile", "2 numéros"; 0 and 1 take the singular.
QString SpokenCount(int count, const QString &singular);
// 2 numbers and 1 star are said "2 numéros et 1 étoile", 2 and 0 "2 numéros".
QString SpokenFound(int numbers, int stars);

} // namespace QtSupport
