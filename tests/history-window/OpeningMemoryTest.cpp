// What the history window remembers between runs, on settings in a
// temporary INI file: the draws new since last time, whichever files are
// opened together; the recent files bounded whatever the settings hold; the
// archives' memory pruned; a last file gone told once.
#include "history-window/OpeningMemory.h"
#include "ManyRecentFiles.h"
#include "ReadDocument.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace HistoryWindow;

namespace {

const QString Archive = QStringLiteral(CARLUNE_TEST_DATA "/euromillions_202002.csv");
const QDate Today(2026, 12, 17);

// The key of a file's memory, as every version has written it: its path in
// URL-safe Base64, so that a user's memory carries over.
QString ArchiveKey(const QString &path)
{
    return QStringLiteral("archives/") +
           QString::fromLatin1(path.toUtf8().toBase64(QByteArray::Base64UrlEncoding |
                                                      QByteArray::OmitTrailingEquals));
}

std::shared_ptr<const HistoryDocument> Read(const QStringList &paths)
{
    return ReadDocument(paths, Today);
}

// The archive's header and its rows, the `skipNewest` newest left out.
bool WriteArchive(const QString &path, int skipNewest)
{
    QFile in(Archive);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    out.write(in.readLine());
    for (int row = 0; !in.atEnd(); ++row) {
        const QByteArray line = in.readLine();
        if (row >= skipNewest)
            out.write(line);
    }
    return true;
}

int MarkedRows(const HistoryDocument &document, const TNewDraws &fresh)
{
    const TReportTable draws = document.Table(TTableKind::Draws, WholeHistory(), fresh);
    return static_cast<int>(std::count(draws.Marked.begin(), draws.Marked.end(), true));
}

// Days of May 2026, "3,4", for the cases.
QString DaysText(const TNewDraws &dates)
{
    QList<QDate> sorted(dates.begin(), dates.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList days;
    for (const QDate &date : sorted)
        days.push_back(QString::number(date.day()));
    return days.join(u',');
}

} // namespace

class OpeningMemoryTest : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    std::unique_ptr<QSettings> FSettings;

    QString Path(const QString &name) const { return FDir.filePath(name); }

    // An empty file of that name: the memory keeps only files still there.
    QString Touch(const QString &name) const
    {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly);
        return Path(name);
    }

  private slots:
    void init()
    {
        QFile::remove(Path("reglages.ini"));
        FSettings = std::make_unique<QSettings>(Path("reglages.ini"), QSettings::IniFormat);
    }
    void cleanup() { FSettings.reset(); }

    // Each opening "A=1,2;B=1,2,3": the files opened together, each with the
    // days of May 2026 it holds; `fresh`: the draws new at the last opening.
    void newDrawsFollowEveryFileOpened_data()
    {
        QTest::addColumn<QStringList>("openings");
        QTest::addColumn<QString>("fresh");
        QTest::newRow("a file opened the first time") << QStringList{"A=1,2"} << "";
        QTest::newRow("draws added to a file") << QStringList{"A=1,2", "A=1,2,3,4"} << "3,4";
        QTest::newRow("the same file again") << QStringList{"A=1,2", "A=1,2"} << "";
        QTest::newRow("a file that lost draws") << QStringList{"A=1,2,3", "A=1"} << "";
        QTest::newRow("copies held beside another file")
            << QStringList{"A=1,2", "B=1,2;A=1,2", "A=1,2"} << "";
        // Shown when B was opened: no news, though A did not hold it.
        QTest::newRow("a draw another file held last time")
            << QStringList{"B=1,2,3", "A=1,2", "A=1,2,3;B=1,2,3"} << "";
        // B, never opened, says nothing: the draw is new to A.
        QTest::newRow("new to a file, held by one never opened")
            << QStringList{"A=1", "B=1,2;A=1,2"} << "2";
        QTest::newRow("one file given twice") << QStringList{"A=1", "A=1,2;A=1,2"} << "2";
    }
    void newDrawsFollowEveryFileOpened()
    {
        QFETCH(QStringList, openings);
        QFETCH(QString, fresh);
        OpeningMemory memory(*FSettings);
        TNewDraws last;
        for (const QString &opening : openings) {
            QVector<TFileDates> files;
            for (const QString &file : opening.split(u';')) {
                const QStringList parts = file.split(u'=');
                TFileDates dates{Touch(parts[0] + ".csv"), {}};
                for (const QString &day : parts[1].split(u','))
                    dates.Dates.push_back(QDate(2026, 5, day.toInt()));
                files.push_back(dates);
            }
            last = memory.Remember(files);
        }
        QCOMPARE(DaysText(last), fresh);
    }

    // The same draws in two files: A alone, then B and A together, where
    // the engine keeps B's records and drops A's copies, then A alone again.
    // A remembers the draws it holds, copies or not: nothing is new. A
    // grown meanwhile: its draws kept as B's records are the ones marked,
    // and the summary counts the rows marked.
    void copiesInAnotherFileAreRemembered_data()
    {
        QTest::addColumn<int>("firstLeftOut");
        QTest::addColumn<int>("fresh");
        QTest::addColumn<QString>("freshLine");
        QTest::newRow("the same draws") << 0 << 0 << QString();
        // 19/05, 15/05 and 12/05/2026: 4,30 € + 32,20 € + 26,30 €.
        QTest::newRow("three draws more")
            << 3 << 3 << "Nouveaux depuis la dernière ouverture : 3 tirages, 62,80 € de gains.";
    }
    void copiesInAnotherFileAreRemembered()
    {
        QFETCH(int, firstLeftOut);
        QFETCH(int, fresh);
        QFETCH(QString, freshLine);
        const QString a = Path("tirages A.csv"), b = Path("tirages B.csv");
        QVERIFY(WriteArchive(a, firstLeftOut));
        QVERIFY(WriteArchive(b, 0));
        OpeningMemory memory(*FSettings);
        const auto alone = Read({a});
        QVERIFY(alone);
        QVERIFY(memory.Remember(alone->FileDates()).isEmpty());
        QVERIFY(WriteArchive(a, 0));

        const auto together = Read({b, a});
        QVERIFY(together);
        const QVector<TFileDates> dates = together->FileDates();
        QCOMPARE(dates.size(), 2);
        QCOMPARE(dates[1].Dates.size(), 657); // every one a copy of B's
        const TNewDraws news = memory.Remember(dates);
        QCOMPARE(news.size(), fresh);
        QCOMPARE(MarkedRows(*together, news), fresh);
        const QString summary = together->Summary(WholeHistory(), news);
        if (freshLine.isEmpty())
            QVERIFY2(!summary.contains("Nouveaux"), qPrintable(summary));
        else
            QVERIFY2(summary.contains(freshLine), qPrintable(summary));

        const auto again = Read({a});
        QVERIFY(again);
        const TNewDraws none = memory.Remember(again->FileDates());
        QCOMPARE(none.size(), 0);
        QCOMPARE(MarkedRows(*again, none), 0);
        QVERIFY(!again->Summary(WholeHistory(), none).contains("Nouveaux"));
    }

    // Whatever the settings hold, the first MostRecentFiles absolute paths,
    // once each; what is written back is bounded too.
    void recentFilesAreBounded()
    {
        const auto listedPath = [this](int i) { return Path(QStringLiteral("%1.csv").arg(i)); };
        QStringList listed{"", "relatif.csv", listedPath(0), listedPath(0)};
        for (int i = 1; i < ManyRecentFiles; ++i)
            listed.push_back(listedPath(i));
        FSettings->setValue("fichiers/recents", listed);
        FSettings->sync();
        QSettings reread(Path("reglages.ini"), QSettings::IniFormat);
        OpeningMemory memory(reread);
        QStringList expected;
        for (int i = 0; i < MostRecentFiles; ++i)
            expected.push_back(listedPath(i));
        QCOMPARE(memory.RecentFiles(), expected);

        const QString opened = Touch("ouvert.csv");
        memory.Remember({{opened, {}}});
        expected.prepend(opened);
        expected.removeLast();
        QCOMPARE(reread.value("fichiers/recents").toStringList(), expected);
        QCOMPARE(memory.RecentFiles(), expected);
    }

    // Many archives remembered, some files still there, some gone: the next
    // opening keeps the memory of the recent files still there and of the
    // files opened, and of no other.
    void archivesArePrunedAtTheNextOpening()
    {
        QStringList recent, kept;
        for (int i = 0; i < 500; ++i) {
            const QString name = QStringLiteral("archive%1.csv").arg(i);
            const QString path = i % 2 == 0 ? Touch(name) : Path(name);
            FSettings->setValue(ArchiveKey(path), "20260512,20260515");
            if (i < 10)
                recent.push_back(path);
        }
        FSettings->setValue("archives/groupe/cle", "20260512");
        FSettings->setValue("fichiers/recents", recent);
        const QString opened = Touch("ouvert.csv");
        OpeningMemory(*FSettings).Remember({{opened, {QDate(2026, 5, 12)}}});
        // The opened file first, then seven of the ten recent, four still
        // there (0, 2, 4, 6).
        kept = QStringList{opened, Path("archive0.csv"), Path("archive2.csv"), Path("archive4.csv"),
                           Path("archive6.csv")};
        QStringList expected;
        for (const QString &path : kept)
            expected.push_back(ArchiveKey(path).mid(QStringLiteral("archives/").size()));
        std::sort(expected.begin(), expected.end());
        QSettings reread(Path("reglages.ini"), QSettings::IniFormat);
        reread.beginGroup("archives");
        QStringList keys = reread.childKeys();
        std::sort(keys.begin(), keys.end());
        QCOMPARE(keys, expected);
        QCOMPARE(reread.childGroups(), QStringList());
        QCOMPARE(reread.value(ArchiveKey(opened).mid(QStringLiteral("archives/").size())),
                 QVariant("20260512"));
    }

    // The last opening's files gone are told and forgotten: the next start
    // finds the files still there, and none gone.
    void lastFilesGoneAreForgotten_data()
    {
        QTest::addColumn<QStringList>("last");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("vanished");
        QTest::newRow("there") << QStringList{"la.csv"} << QStringList{"la.csv"} << QStringList{};
        QTest::newRow("gone") << QStringList{"parti.csv"} << QStringList{}
                              << QStringList{"parti.csv"};
        QTest::newRow("one of two gone") << QStringList{"parti.csv", "la.csv"}
                                         << QStringList{"la.csv"} << QStringList{"parti.csv"};
        QTest::newRow("both gone") << QStringList{"parti.csv", "perdu.csv"} << QStringList{}
                                   << QStringList{"parti.csv", "perdu.csv"};
    }
    void lastFilesGoneAreForgotten()
    {
        QFETCH(QStringList, last);
        QFETCH(QStringList, present);
        QFETCH(QStringList, vanished);
        Touch("la.csv");
        const auto paths = [this](const QStringList &names) {
            QStringList full;
            for (const QString &name : names)
                full.push_back(Path(name));
            return full;
        };
        FSettings->setValue("fichiers/derniers", paths(last));
        OpeningMemory memory(*FSettings);
        const OpeningMemory::TLastOpening first = memory.TakeLastOpening();
        QCOMPARE(first.Present, paths(present));
        QCOMPARE(first.Vanished, paths(vanished));
        QSettings reread(Path("reglages.ini"), QSettings::IniFormat);
        const OpeningMemory::TLastOpening next = OpeningMemory(reread).TakeLastOpening();
        QCOMPARE(next.Present, paths(present));
        QCOMPARE(next.Vanished, QStringList());
    }
};

QTEST_GUILESS_MAIN(OpeningMemoryTest)
#include "OpeningMemoryTest.moc"
