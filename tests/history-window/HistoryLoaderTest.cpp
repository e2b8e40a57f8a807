// Reading off the UI thread: progress in bytes up to the files' total, a
// cancel that keeps the document read before, a refusal that keeps it too;
// a reading stuck opening a FIFO with no writer given up without waiting,
// endless inputs refused or cancelled.
#include "history-window/HistoryLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

#ifdef Q_OS_LINUX

QString Fifo(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("tirages.csv");
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

// Lets the readers stuck opening `fifo` go on: a writer comes and goes at
// once, and they read the end of an empty file. Fails while no reader has
// the FIFO open (POSIX open(): O_NONBLOCK | O_WRONLY, ENXIO).
bool ReleaseReaders(const QString &fifo)
{
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer < 0)
        return false;
    ::close(writer);
    return true;
}

// The loader's reading threads, found by the name it gives them, and those
// of them asleep in open() until a FIFO has a writer: Linux's
// /proc/self/task/TID/comm and wchan (proc(5)); fs/pipe.c waits there in
// wait_for_partner(), in pipe_wait() before Linux 5.6.
struct TReadingThreads {
    int All = 0;
    int WaitingForAWriter = 0;
};

TReadingThreads ReadingThreads()
{
    TReadingThreads threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        QFile wchan(tasks.filePath(task + "/wchan"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "Lecture")
            continue;
        ++threads.All;
        if (wchan.open(QIODevice::ReadOnly)) {
            const QByteArray where = wchan.readAll().trimmed();
            if (where == "wait_for_partner" || where == "pipe_wait")
                ++threads.WaitingForAWriter;
        }
    }
    return threads;
}

int Waiting() { return ReadingThreads().WaitingForAWriter; }
int Running() { return ReadingThreads().All; }

// Releases `fifo` unless told first that it is no longer needed, within a
// bound far beyond any wait of a passing run: a loader that waits for its
// stuck thread then fails the test instead of hanging it.
class Watchdog {
  public:
    explicit Watchdog(const QString &fifo)
        : FThread([this, fifo] {
              std::unique_lock lock(FMutex);
              if (!FToldOff.wait_for(lock, std::chrono::seconds(20), [this] { return FDone; }))
                  FFired = ReleaseReaders(fifo);
          })
    {
    }
    ~Watchdog() { StandDown(); }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // True when it had to release the FIFO.
    bool StandDown()
    {
        {
            const std::lock_guard lock(FMutex);
            FDone = true;
        }
        FToldOff.notify_one();
        if (FThread.joinable())
            FThread.join();
        return FFired;
    }

  private:
    std::mutex FMutex;
    std::condition_variable FToldOff;
    bool FDone = false;
    bool FFired = false;
    std::thread FThread;
};

#endif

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

    // A FIFO with no writer: its reading's thread stays in open(), given up
    // at once; the readings after it do not wait for it, nor does the
    // loader's destructor.
    void aStuckReadingIsGivenUpAtOnce()
    {
#ifdef Q_OS_LINUX
        QTemporaryDir dir;
        const QString fifo = Fifo(dir);
        QVERIFY(!fifo.isEmpty());
        auto watchdog = std::make_unique<Watchdog>(fifo);
        auto loader = std::make_unique<HistoryLoader>();
        QSignalSpy loaded(loader.get(), &HistoryLoader::Loaded);
        QSignalSpy refused(loader.get(), &HistoryLoader::Refused);
        QSignalSpy cancelled(loader.get(), &HistoryLoader::Cancelled);
        loader->Start({fifo}, Today);
        QTRY_COMPARE_WITH_TIMEOUT(Waiting(), 1, 30000);
        loader->Cancel();
        QVERIFY(!loader->IsLoading());
        QVERIFY(cancelled.wait(30000));
        // Another stuck reading, replaced by a good one.
        loader->Start({fifo}, Today);
        QTRY_COMPARE_WITH_TIMEOUT(Waiting(), 2, 30000);
        loader->Start({Archive}, Today);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loader->Paths(), QStringList{Archive});
        QCOMPARE(Waiting(), 2);
        QVERIFY(!watchdog->StandDown());
        // Released, they read an empty file, and what they say is dropped.
        QVERIFY(ReleaseReaders(fifo));
        QTRY_COMPARE_WITH_TIMEOUT(Running(), 0, 30000);
        QCoreApplication::processEvents();
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(refused.size(), 0);
        QCOMPARE(loaded.size(), 1);
        QVERIFY(!loader->IsLoading());

        // The loader destroyed while its reading is stuck: it comes back at
        // once, the thread left waiting.
        watchdog = std::make_unique<Watchdog>(fifo);
        loader->Start({fifo}, Today);
        QTRY_COMPARE_WITH_TIMEOUT(Waiting(), 1, 30000);
        loader.reset();
        QVERIFY(!watchdog->StandDown());
        QCOMPARE(Waiting(), 1);
        QVERIFY(ReleaseReaders(fifo));
        QTRY_COMPARE_WITH_TIMEOUT(Running(), 0, 30000);
#else
        QSKIP("Linux's FIFOs and /proc");
#endif
    }

    // Inputs that never end: refused by their first bytes, or read until
    // the cancel, which the engine heeds at its next chunk: its thread ends,
    // and so does a FIFO's writer, its reader gone. Random bytes may pass
    // for a text, and be read as long as they come.
    void endlessInputsEnd_data()
    {
        QTest::addColumn<QString>("input"); // empty: a FIFO that `yes` fills
        QTest::addColumn<bool>("mayBeRefused");
        QTest::addColumn<bool>("mayBeCancelled");
        QTest::newRow("zeros") << QStringLiteral("/dev/zero") << true << false;
        QTest::newRow("random bytes") << QStringLiteral("/dev/urandom") << true << true;
        QTest::newRow("draws for ever") << QString() << false << true;
    }

    void endlessInputsEnd()
    {
#ifdef Q_OS_LINUX
        QFETCH(QString, input);
        QFETCH(bool, mayBeRefused);
        QFETCH(bool, mayBeCancelled);
        QTemporaryDir dir;
        QProcess writer;
        if (input.isEmpty()) {
            input = Fifo(dir);
            QVERIFY(!input.isEmpty());
            writer.start(
                QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("yes '1 2 3 4 5 1 2' >\"$0\""), input});
            QVERIFY(writer.waitForStarted(30000));
        }
        HistoryLoader loader;
        QSignalSpy progress(&loader, &HistoryLoader::Progress);
        QSignalSpy refused(&loader, &HistoryLoader::Refused);
        QSignalSpy cancelled(&loader, &HistoryLoader::Cancelled);
        loader.Start({input}, Today);
        // Refused, or read by the engine.
        QTRY_VERIFY_WITH_TIMEOUT(!refused.isEmpty() || !progress.isEmpty(), 30000);
        if (loader.IsLoading()) {
            loader.Cancel();
            QVERIFY(cancelled.wait(30000));
        }
        QCOMPARE(refused.size() + cancelled.size(), 1);
        QVERIFY2(mayBeRefused || refused.isEmpty(),
                 qPrintable(refused.value(0).value(1).toStringList().join('\n')));
        QVERIFY(mayBeCancelled || cancelled.isEmpty());
        if (!refused.isEmpty())
            QCOMPARE(refused.front().at(0).toString(), input);
        QTRY_COMPARE_WITH_TIMEOUT(Running(), 0, 30000);
        if (writer.state() != QProcess::NotRunning) {
            QVERIFY(writer.waitForFinished(30000));
            // Ended by SIGPIPE, seen as such, or as its status through sh.
            QVERIFY(writer.exitStatus() == QProcess::CrashExit ||
                    writer.exitCode() == 128 + SIGPIPE);
        }
#else
        QSKIP("Linux's devices and FIFOs");
#endif
    }
};

QTEST_GUILESS_MAIN(HistoryLoaderTest)
#include "HistoryLoaderTest.moc"
