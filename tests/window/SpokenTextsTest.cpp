// What a screen reader says for the window's texts: stars spelt out, counts
// in words, a run's result in one sentence.
#include "window/SpokenTexts.h"

#include <QTest>

using SoftwareUtils::TFound;

// Three data-driven cases: each _data slot fills a table of rows, and QtTest runs the slot of the
// same name once per row, taking the row's columns by name with QFETCH.
class SpokenTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void combinations_data();
    void combinations();
    void foundCounts_data();
    void foundCounts();
    void runResults_data();
    void runResults();
};

void SpokenTextsTest::combinations_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    // The shown text marks each star with ¤ and may end in padding spaces; the spoken text drops
    // the padding and joins the stars with commas and a final "et", so "01-21-32-38-50 ¤01 ¤03
    // " becomes "01-21-32-38-50, étoiles 01 et 03".
    QTest::newRow("a grid cell, padded") << QStringLiteral("01-21-32-38-50 ¤01 ¤03     ")
                                         << QStringLiteral("01-21-32-38-50, étoiles 01 et 03");
    QTest::newRow("one star") << QStringLiteral("01-38 ¤01 ") << QStringLiteral("01-38, étoile 01");
    QTest::newRow("three stars") << QStringLiteral("05 ¤02 ¤07 ¤11")
                                 << QStringLiteral("05, étoiles 02, 07 et 11");
    QTest::newRow("stars alone") << QStringLiteral("¤04 ¤09 ")
                                 << QStringLiteral("étoiles 04 et 09");
    QTest::newRow("numbers alone") << QStringLiteral("10-25 ") << QStringLiteral("10-25");
    // A null string and a string of spaces alone both read "aucun".
    QTest::newRow("nothing") << QString() << QStringLiteral("aucun");
    QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("aucun");
}

void SpokenTextsTest::combinations()
{
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenCombination(shown), spoken);
    // One table serves both functions: the verification text must be "Numéros gagnants : "
    // followed by exactly what SpokenCombination says for the same shown text.
    QCOMPARE(SpokenVerification(shown), QStringLiteral("Numéros gagnants : ") + spoken);
}

void SpokenTextsTest::foundCounts_data()
{
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("5 + 2") << 5 << 2 << QStringLiteral("5 numéros et 2 étoiles");
    QTest::newRow("2 + 1") << 2 << 1 << QStringLiteral("2 numéros et 1 étoile");
    // With no star the star clause is left out entirely; with no number the count stays in the
    // singular, "0 numéro".
    QTest::newRow("no star") << 2 << 0 << QStringLiteral("2 numéros");
    QTest::newRow("one number, two stars") << 1 << 2 << QStringLiteral("1 numéro et 2 étoiles");
    QTest::newRow("none") << 0 << 0 << QStringLiteral("0 numéro");
}

void SpokenTextsTest::foundCounts()
{
    QFETCH(int, numbers);
    QFETCH(int, stars);
    QFETCH(QString, spoken);
    // Every value in the table lies between 0 and 5, so the casts to std::uint8_t lose nothing.
    const TFound found{static_cast<std::uint8_t>(numbers), static_cast<std::uint8_t>(stars)};
    QCOMPARE(SpokenFound(found), spoken);
}

void SpokenTextsTest::runResults_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("gridNumber");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("spoken");
    // The sentence is the grid count, with its noun and participle agreeing in number, then the
    // first grid's number, its found counts and the spoken form of the combination it shares.
    QTest::newRow("five grids") << 5 << 1 << 5 << 2 << QStringLiteral("01-03-25-38-47 ¤01 ¤02 ")
                                << QStringLiteral(
                                       "5 grilles trouvées. Grille 1 : 5 numéros et 2 étoiles, "
                                       "01-03-25-38-47, étoiles 01 et 02");
    QTest::newRow("one grid")
        << 1 << 18 << 2 << 1 << QStringLiteral("21-25 ¤02 ")
        << QStringLiteral("1 grille trouvée. Grille 18 : 2 numéros et 1 étoile, 21-25, étoile 02");
    // With nothing listed, the zeroed first grid and its null text are ignored and only "Aucune
    // grille trouvée." is spoken.
    QTest::newRow("none") << 0 << 0 << 0 << 0 << QString()
                          << QStringLiteral("Aucune grille trouvée.");
}

void SpokenTextsTest::runResults()
{
    QFETCH(int, listed);
    QFETCH(int, gridNumber);
    QFETCH(int, numbers);
    QFETCH(int, stars);
    QFETCH(QString, shared);
    QFETCH(QString, spoken);
    // The SpokenFirstGrid initialiser takes, in order, the grid's number, its found counts as
    // numbers then stars, and the shared combination text.
    const SpokenFirstGrid first{
        static_cast<std::size_t>(gridNumber),
        {static_cast<std::uint8_t>(numbers), static_cast<std::uint8_t>(stars)},
        shared};
    QCOMPARE(SpokenRunResult(listed, first), spoken);
}

QTEST_GUILESS_MAIN(SpokenTextsTest)
#include "SpokenTextsTest.moc"
