// What a screen reader says for the texts the window shows: the star sign
// spelt out as "étoile", the found counts in words, the result of a run in
// one sentence. The window's own texts stay as they are shown.
#pragma once

#include "core/SoftwareUtils.h"
#include "qt-support/SpokenCombination.h"

#include <QString>

#include <cstddef>

// "01-21-32-38-50 ¤01 ¤03" is said "01-21-32-38-50, étoiles 01 et 03"; an
// empty text is said "aucun".
using QtSupport::SpokenCombination;
// {2, 1} is said "2 numéros et 1 étoile", {2, 0} "2 numéros".
QString SpokenFound(const SoftwareUtils::TFound &found);
// What a grid shares with the draw, as the verification box shows it.
QString SpokenVerification(const QString &shown);
// The result of a run: how many grids are listed and what the first one
// shares with the draw, "5 grilles trouvées. Grille 1 : 5 numéros et
// 2 étoiles, 01-03-25-38-47, étoiles 01 et 02".
struct SpokenFirstGrid {
    std::size_t GridNumber = 0;
    SoftwareUtils::TFound Found;
    QString Shared; // as the verification box shows it
};
QString SpokenRunResult(int listedCount, const SpokenFirstGrid &first);
