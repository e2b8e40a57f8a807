// Reading off the UI thread: progress in bytes up to the files' total, a
// cancel that keeps the document read before, a refusal that keeps it too.
#include "history-window/HistoryLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace HistoryWindow;

namespace {

const QString Archive = QStringLiteral(CARLUNE_TEST_DATA "/euromillions_202002.csv");
const QDate Today(2026, 12, 17);

// A plain history of `lines` undated draws, some megabytes long.
QString LongHistory(const QTemporaryDir &dir, int lines)
{
    const QString path = dir.filePath("longue.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray::number(i % 45 + 1) + " 46 47 48 49 1 " +
                QByteArray::number(i % 10 + 2) + '\n';
    file.write(text);
    return path;
}

} // namespace

class HistoryLoaderTest : public QObject {
    Q_OBJECT
  private slots:
    void progressGoesUpToTheTotal()
    {
        QTemporaryDir dir;
        const QString longer = LongHistory(dir, 100000);
        HistoryLoader loader;
        QSignalSpy progress(&loader, &HistoryLoader::Progress);
        QSignalSpy loaded(&loader, &HistoryLoader::Loaded);
        loader.Start({Archive, longer}, Today);
        QVERIFY(loader.IsLoading());
        QVERIFY(loaded.wait(60000));
        QVERIFY(!loader.IsLoading());
        const qint64 total = QFileInfo(Archive).size() + QFileInfo(longer).size();
        QVERIFY(!progress.isEmpty());
        qint64 last = 0;
        for (const QList<QVariant> &step : progress) {
            QCOMPARE(step.at(1).toLongLong(), total);
            QVERIFY(step.at(0).toLongLong() >= last);
            last = step.at(0).toLongLong();
        }
        QCOMPARE(last, total);
        QVERIFY(loader.Document());
        QCOMPARE(loader.Paths(), (QStringList{Archive, longer}));
        QCOMPARE(loader.Document()->Table(TTableKind::Draws, WholeHistory()).Rows.size(),
                 657 + 100000);
    }

    void cancelKeepsTheDocumentBefore()
    {
        QTemporaryDir dir;
        const QString longer = LongHistory(dir, 600000);
        HistoryLoader loader;
        QSignalSpy loaded(&loader, &HistoryLoader::Loaded);
        QSignalSpy cancelled(&loader, &HistoryLoader::Cancelled);
        loader.Start({Archive}, Today);
        QVERIFY(loaded.wait(30000));
        const auto before = loader.Document();
        loader.Start({longer}, Today);
        loader.Cancel();
        QVERIFY(cancelled.wait(30000));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loader.Document(), before);
        QCOMPARE(loader.Paths(), QStringList{Archive});
        QVERIFY(!loader.IsLoading());
    }

    void newReadingReplacesTheOneUnderWay()
    {
        QTemporaryDir dir;
        const QString longer = LongHistory(dir, 600000);
        HistoryLoader loader;
        QSignalSpy loaded(&loader, &HistoryLoader::Loaded);
        QSignalSpy cancelled(&loader, &HistoryLoader::Cancelled);
        loader.Start({longer}, Today);
        loader.Start({Archive}, Today);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loader.Paths(), QStringList{Archive});
        // The first reading, replaced, says nothing.
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(cancelled.size(), 0);
    }

    void refusalNamesTheFileAndKeepsTheDocument()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath("liste.csv");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Nom;Prénom\nDupont;Jean\n");
        file.close();
        HistoryLoader loader;
        QSignalSpy loaded(&loader, &HistoryLoader::Loaded);
        QSignalSpy refused(&loader, &HistoryLoader::Refused);
        loader.Start({Archive}, Today);
        QVERIFY(loaded.wait(30000));
        const auto before = loader.Document();
        loader.Start({Archive, bad}, Today);
        QVERIFY(refused.wait(30000));
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.front().at(0).toString(), bad);
        QVERIFY(refused.front().at(1).toStringList().join('\n').contains("boule_1"));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loader.Document(), before);
    }
};

QTEST_GUILESS_MAIN(HistoryLoaderTest)
#include "HistoryLoaderTest.moc"
