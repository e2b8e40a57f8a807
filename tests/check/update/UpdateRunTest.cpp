// carlune-check --mettre-a-jour and --historique-garde, the real program
// against a site started here on 127.0.0.1 (tests/update/archive_server.py),
// its store in a folder of the test (XDG_DATA_HOME). Each case says what the
// program wrote, what the server was asked, and what the store holds after.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <unistd.h>

namespace {

// Bounds every wait on a process, a socket or a server line, so a hung run fails its case instead
// of stalling the whole test.
constexpr int Patience = 60'000; // ms: generous, never a measure
const QString PagePath = QStringLiteral("/jeux-de-tirage/euromillions-my-million/historique");
const QString ArchiveFolder = QStringLiteral("/static/csv/euromillions/");
// The one archive the cases serve differently: Routes gives it whatever the case asks, and every
// other archive always its own file.
const QString Current = QStringLiteral("euromillions_202002.zip");
// The six archives, oldest first, and the CSV each is made of here.
const QList<std::pair<QString, QString>> Archives = {
    {"euromillions_200402.zip", "/archives/euromillions_2004.csv"},
    {"euromillions_201105.zip", "/archives/euromillions_2011.csv"},
    {"euromillions_201402.zip", "/archives/euromillions_2016.csv"},
    {"euromillions_201609.zip", "/archives/euromillions_2016.csv"},
    {"euromillions_201902.zip", "/archives/euromillions_2020.csv"},
    {Current, "/euromillions_202002.csv"}};

// An unreadable or missing file reads as empty bytes, so comparing it with a real file fails
// instead of erroring.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte went out; WriteOnly truncates what was there.
bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Exit stays -1 when the program did not end within Patience or did not exit normally, as when it
// is killed.
struct TRun {
    int Exit = -1;
    QString Out, Err;
};

} // namespace

// QtTest runs the private slots in their declared order, between initTestCase and cleanupTestCase;
// one server serves every case, and each case takes a mark in FLines before a run so it counts
// only that run's requests.
class UpdateRunTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void updatesThenReadsTheKeptArchives();
    void aFailureLeavesTheStoreAsItWas_data();
    void aFailureLeavesTheStoreAsItWas();
    void killedWhileStoringLeavesOneWholeCopy_data();
    void killedWhileStoringLeavesOneWholeCopy();
    void twoUpdatesAtOnce();
    void aFullDiskLeavesTheStoreAsItWas_data();
    void aFullDiskLeavesTheStoreAsItWas();
    void withoutAStoreNothingIsRead();

  private:
    // A path in the folder the server serves from, where the certificates, archives, page and
    // routes are made.
    QString Made(const QString &name) const { return FFiles.filePath(name); }
    // Runs the archive server script with a subcommand; returns an empty string on success,
    // otherwise its standard error and the process error, so QCOMPARE with QString() shows why it
    // failed.
    QString Python(const QStringList &arguments);
    void Routes(const QJsonObject &current);
    // Starts the program without waiting; the caller must pass the process to Finish, or kill and
    // delete it.
    QProcess *Start(const QString &data, const QStringList &arguments);
    TRun Finish(QProcess *process);
    TRun Run(const QString &data, const QStringList &arguments);
    // Counts only https GETs, which are the program's requests; Settle's plain http request is
    // never counted.
    int RequestsSince(qsizetype mark) const;
    // With start, a line beginning with line counts; otherwise only an exact match does.
    bool Said(qsizetype mark, const QString &line, bool start = false) const;
    // Waits for the server to have told every request answered so far: a
    // request of the test's own, after them, told last.
    void Settle();
    // Where the program keeps its archives when XDG_DATA_HOME is data.
    QString StoreOf(const QString &data) const { return data + "/Carlune/archives"; }
    // The store's files but its lock, with their bytes.
    static QMap<QString, QByteArray> Files(const QString &store);
    // Whether the index lists the six archives, each matching its file.
    static bool Whole(const QString &store);

    // Lives for the whole run of cases: it is the server's root folder.
    QTemporaryDir FFiles;
    QProcess FSite;
    // Every line the server printed, in order; cases keep indexes into it as marks, so it is only
    // appended to.
    QStringList FLines;
    int FPort = 0;
    // The plain http port, used only by Settle.
    int FPlainPort = 0;
};

QString UpdateRunTest::Python(const QStringList &arguments)
{
    QProcess python;
    python.start(CARLUNE_PYTHON, QStringList{CARLUNE_ARCHIVE_SERVER} + arguments);
    if (!python.waitForFinished(Patience) || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError()) + python.errorString();
    return {};
}

void UpdateRunTest::initTestCase()
{
    QVERIFY(FFiles.isValid());
    // Makes the certificates, among them ca.pem, which Start hands to the program as its trusted
    // authority.
    QCOMPARE(Python({"certs", FFiles.path()}), QString());
    const QString data = QStringLiteral(CARLUNE_TEST_DATA);
    for (const auto &[zip, csv] : Archives)
        QCOMPARE(Python({"zip", Made(zip), data + csv}), QString());
    // The current archive with one draw more, on Friday 22/05/2026, paid as
    // the draw before it; and with a past draw changed.
    QList<QByteArray> lines = ReadAll(data + "/euromillions_202002.csv").trimmed().split('\n');
    // Rows are newest first, so the new draw is inserted right after the header, and it starts as
    // a copy of the newest row so it is paid as that draw.
    QList<QByteArray> plus = lines, changed = lines;
    QList<QByteArray> added = plus[1].trimmed().split(';');
    // Fields 0 to 2 are the draw's number, its weekday and its date.
    added[0] = "26041", added[1] = "VENDREDI", added[2] = "22/05/2026";
    // i from 5 to 9 gives 1 to 5 for the balls; i 10 and 11 give 10-9=1 and 11-9=2 for the stars.
    for (int i = 5; i < 12; ++i)
        added[i] = QByteArray::number(i < 10 ? i - 4 : i - 9); // 01-02-03-04-05 ¤01 ¤02
    plus.insert(1, added.join(';'));
    // Row 100 gets balls 45 to 49, so a draw the store already keeps comes back different and the
    // update must refuse it.
    QList<QByteArray> row = changed[100].trimmed().split(';');
    for (int i = 5; i < 10; ++i)
        row[i] = QByteArray::number(40 + i);
    changed[100] = row.join(';');
    // Written under the real archive's CSV name, so plus.zip holds a file named as the real one,
    // and updatesThenReadsTheKeptArchives reads this same file as a history.
    QVERIFY(WriteAll(Made("euromillions_202002.csv"), plus.join('\n') + '\n'));
    QCOMPARE(Python({"zip", Made("plus.zip"), Made("euromillions_202002.csv")}), QString());
    QVERIFY(WriteAll(Made("changed.csv"), changed.join('\n') + '\n'));
    // The last argument names the CSV inside the zip as the real archive's, though the file on
    // disk is changed.csv.
    QCOMPARE(Python({"zip", Made("changed.zip"), Made("changed.csv"), "euromillions_202002.csv"}),
             QString());

    // The results page the program reads to find the archives: one link per archive under
    // ArchiveFolder.
    QByteArray page = "<!DOCTYPE html><html lang=\"fr\"><body><ul>\n";
    for (const auto &archive : Archives)
        page += "<li><a href=\"" + (ArchiveFolder + archive.first).toUtf8() + "\">archive</a>\n";
    QVERIFY(WriteAll(Made("page.html"), page + "</ul></body></html>\n"));
    // The server keeps running while later cases rewrite routes.json, so this first version only
    // has to exist before it starts.
    Routes({{"file", Current}});

    FSite.setProgram(CARLUNE_PYTHON);
    FSite.setArguments({CARLUNE_ARCHIVE_SERVER, "serve", FFiles.path()});
    // Only standard output is parsed; the server's standard error goes to the test's own.
    FSite.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The slot runs only when the event loop does, as inside the QTRY waits, so FLines can lag
    // behind the server until a case waits in one; Settle is that wait.
    connect(&FSite, &QProcess::readyReadStandardOutput, this, [this] {
        while (FSite.canReadLine())
            FLines.append(QString::fromUtf8(FSite.readLine()).trimmed());
    });
    FSite.start();
    QVERIFY(FSite.waitForStarted(Patience));
    QTRY_VERIFY_WITH_TIMEOUT(!FLines.isEmpty(), Patience);
    // The server's first line gives its ports, as in "PORTS https=4443 http=8080", which sets
    // FPort to 4443 and FPlainPort to 8080.
    const QString ports = FLines.takeFirst();
    QVERIFY2(ports.startsWith("PORTS "), qPrintable(ports));
    for (const QString &pair : ports.mid(6).split(' '))
        if (pair.startsWith("https="))
            FPort = pair.mid(6).toInt();
        else if (pair.startsWith("http="))
            FPlainPort = pair.mid(5).toInt();
    QVERIFY(FPort > 0 && FPlainPort > 0);
}

void UpdateRunTest::cleanupTestCase()
{
    FSite.closeWriteChannel(); // the server ends when its input closes
    // Killed only when it has not ended within Patience after its input closed.
    if (!FSite.waitForFinished(Patience))
        FSite.kill();
}

// The page and the closed periods' archives as published; the current one
// as `current` says.
void UpdateRunTest::Routes(const QJsonObject &current)
{
    // Maps each served path to how the server answers it: a file, a status, a cut body, a slow
    // body or a held answer.
    QJsonObject routes{{PagePath, QJsonObject{{"file", "page.html"}}}};
    for (const auto &archive : Archives)
        routes.insert(ArchiveFolder + archive.first, QJsonObject{{"file", archive.first}});
    // Replaces the entry the loop just gave the current archive.
    routes.insert(ArchiveFolder + Current, current);
    QVERIFY(WriteAll(Made("routes.json"), QJsonDocument(routes).toJson()));
}

QProcess *UpdateRunTest::Start(const QString &data, const QStringList &arguments)
{
    // Parented to the test object, so a process never passed to Finish is still freed.
    auto *process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Puts the store in the case's own folder, points updates at the local https server and trusts
    // its certificate.
    environment.insert("XDG_DATA_HOME", data);
    environment.insert("CARLUNE_UPDATE_BASE", QStringLiteral("https://127.0.0.1:%1/").arg(FPort));
    environment.insert("CARLUNE_UPDATE_CA", Made("ca.pem"));
    // In the sanitizer build, about one run in ten of carlune-check ends
    // with a leak report of OpenSSL's own allocations (CRYPTO_zalloc, 984
    // bytes), whose stack the fast unwinding cannot follow, and which 114
    // runs with the full unwinding never showed: its exit code would fail
    // cases that test the store. The leak check of the update's code is
    // HistoryUpdateTests', which runs it in its own process.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    process->setProcessEnvironment(environment);
    process->start(CARLUNE_CHECK_PROGRAM, arguments);
    return process;
}

TRun UpdateRunTest::Finish(QProcess *process)
{
    TRun run;
    // A timeout or a crash leaves Exit at -1, but the output so far is still read.
    if (process->waitForFinished(Patience) && process->exitStatus() == QProcess::NormalExit)
        run.Exit = process->exitCode();
    run.Out = QString::fromUtf8(process->readAllStandardOutput());
    run.Err = QString::fromUtf8(process->readAllStandardError());
    // The process is deleted here; the caller's pointer must not be used afterwards.
    delete process;
    return run;
}

TRun UpdateRunTest::Run(const QString &data, const QStringList &arguments)
{
    return Finish(Start(data, arguments));
}

int UpdateRunTest::RequestsSince(qsizetype mark) const
{
    int requests = 0;
    for (qsizetype i = mark; i < FLines.size(); ++i)
        requests += FLines[i].startsWith("REQ https GET ") ? 1 : 0;
    return requests;
}

bool UpdateRunTest::Said(qsizetype mark, const QString &line, bool start) const
{
    for (qsizetype i = mark; i < FLines.size(); ++i)
        if (start ? FLines[i].startsWith(line) : FLines[i] == line)
            return true;
    return false;
}

void UpdateRunTest::Settle()
{
    // Each call asks a new path, so a line left by an earlier Settle cannot end this wait.
    static int settled = 0;
    const QString path = QStringLiteral("/settle-%1").arg(++settled);
    const qsizetype mark = FLines.size();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(FPlainPort));
    QVERIFY(socket.waitForConnected(Patience));
    // Plain http on the second port keeps this request out of RequestsSince's count.
    socket.write("GET " + path.toLatin1() +
                 " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Connection: close\r\n\r\n");
    QVERIFY(socket.waitForBytesWritten(Patience));
    // Prefix match: the server's line carries more after the path, as the status.
    QTRY_VERIFY_WITH_TIMEOUT(Said(mark, "REQ http GET " + path + " ", true), Patience);
}

QMap<QString, QByteArray> UpdateRunTest::Files(const QString &store)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a leftover temporary file counts as a change; the lock is
    // left out because it is a lock file rather than an archive.
    for (const QString &name : QDir(store).entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String("update.lock"))
            files.insert(name, ReadAll(QDir(store).filePath(name)));
    return files;
}

bool UpdateRunTest::Whole(const QString &store)
{
    // A missing or malformed index reads as an empty object, whose size never equals six.
    const QJsonObject index = QJsonDocument::fromJson(ReadAll(store + "/index.json"))
                                  .object()
                                  .value("archives")
                                  .toObject();
    if (index.size() != Archives.size())
        return false;
    for (const auto &archive : Archives) {
        const QByteArray bytes = ReadAll(QDir(store).filePath(archive.first));
        // toHex gives lowercase hex and the comparison is byte for byte, so the index must hold
        // lowercase digests; a missing archive hashes empty bytes and fails.
        if (QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() !=
            index.value(archive.first).toObject().value("sha256").toString().toLatin1())
            return false;
    }
    return true;
}

void UpdateRunTest::updatesThenReadsTheKeptArchives()
{
    Routes({{"file", Current}});
    QTemporaryDir data;
    const QString store = StoreOf(data.path());

    // The first update fetches the page and all six.
    qsizetype mark = FLines.size();
    TRun run = Run(data.path(), {"--mettre-a-jour"});
    QCOMPARE(run.Exit, 0);
    QCOMPARE(run.Err, QString());
    // Each of the six archives has its line saying it was received and kept.
    QCOMPARE(run.Out.count(" : reçue et gardée, "), Archives.size());
    QVERIFY2(run.Out.contains(QRegularExpression("\n  euromillions_202002.zip \\([^)]+\\) : "
                                                 "reçue et gardée, 657 tirages\n")),
             qPrintable(run.Out));
    QVERIFY(run.Out.endsWith("Aucun nouveau tirage.\n"));
    Settle();
    // Seven requests: the page and the six archives.
    QCOMPARE(RequestsSince(mark), 7);
    QVERIFY(Whole(store));
    for (const auto &archive : Archives)
        QCOMPARE(ReadAll(QDir(store).filePath(archive.first)), ReadAll(Made(archive.first)));

    // The next one asks the page and the current archive only, which has
    // not changed (304).
    mark = FLines.size();
    run = Run(data.path(), {"--mettre-a-jour"});
    QCOMPARE(run.Exit, 0);
    // The five closed periods are kept and not asked again; only the current one is.
    QCOMPARE(run.Out.count(" : gardée, période close, non redemandée\n"), Archives.size() - 1);
    QVERIFY(run.Out.contains("euromillions_202002.zip"));
    QVERIFY(run.Out.contains(" : demandée, rien de nouveau\n"));
    QVERIFY(run.Out.endsWith("Aucun nouveau tirage.\n"));
    Settle();
    // Two requests: the page and the current archive.
    QCOMPARE(RequestsSince(mark), 2);
    QVERIFY(Said(mark, "REQ https GET " + ArchiveFolder + Current + " 304 ", true));

    // One more draw: told on its line, with what the engine finds for it in
    // the same archive read as a history.
    Routes({{"file", "plus.zip"}});
    run = Run(data.path(), {"--mettre-a-jour"});
    QCOMPARE(run.Exit, 0);
    QVERIFY2(run.Out.contains(" : reçue et gardée, 1 nouveau tirage\n"), qPrintable(run.Out));
    // The same rows read as a history give the expected report: field 1 is the date, 2 the
    // combination, 3 the best rank, 4 the winning grids and 5 the winnings.
    const TRun history = Run(data.path(), {"--csv", "--tableau", "tirages", "--historique",
                                           Made("euromillions_202002.csv")});
    QCOMPARE(history.Exit, 0);
    QString row;
    for (const QString &line : history.Out.split('\n'))
        if (line.section(';', 1, 1) == "22/05/2026")
            row = line;
    QVERIFY2(!row.isEmpty(), qPrintable(history.Out));
    const QString grids = row.section(';', 4, 4);
    // "grille" and "gagnante" take an s unless exactly one grid won; no winning grid gets its own
    // wording.
    const QString expected =
        QStringLiteral("Nouveau tirage, et ce que les 36 grilles y ont gagné :\n  22/05/2026  %1  ")
            .arg(row.section(';', 2, 2)) +
        (grids == "0" ? QStringLiteral("aucune grille gagnante\n")
                      : QStringLiteral("meilleur rang %1, %2 grille%3 gagnante%3, gains %4 €\n")
                            .arg(row.section(';', 3, 3), grids, grids == "1" ? "" : "s",
                                 row.section(';', 5, 5)));
    QVERIFY2(run.Out.endsWith(expected), qPrintable(run.Out + "\n" + expected));
    QCOMPARE(ReadAll(QDir(store).filePath(Current)), ReadAll(Made("plus.zip")));

    // The kept archives as a history: the same report as those files given.
    QStringList paths;
    // The store's archives in the Archives order, oldest first, which is the order the kept
    // history is compared against.
    for (const auto &archive : Archives)
        paths.append(QDir(store).filePath(archive.first));
    for (const QStringList &format : {QStringList{}, QStringList{"--csv"}}) {
        const TRun kept = Run(data.path(), format + QStringList{"--historique-garde"});
        const TRun given = Run(data.path(), format + QStringList{"--historique"} + paths);
        QCOMPARE(kept.Exit, 0);
        QCOMPARE(kept.Out, given.Out);
        QCOMPARE(kept.Err, given.Err);
    }
    // Beside a file of the player's, after the kept ones.
    const TRun both = Run(data.path(), {"--csv", "--historique-garde", Made("changed.csv")});
    const TRun bothGiven = Run(data.path(), QStringList{"--csv", "--historique"} + paths +
                                                QStringList{Made("changed.csv")});
    QCOMPARE(both.Out, bothGiven.Out);
    QCOMPARE(both.Exit, bothGiven.Exit);
}

void UpdateRunTest::aFailureLeavesTheStoreAsItWas_data()
{
    QTest::addColumn<QJsonObject>("page");
    QTest::addColumn<QJsonObject>("current");
    QTest::addColumn<QString>("said");
    const QJsonObject page{{"file", "page.html"}};
    // A missing results page fails before any archive is asked.
    QTest::newRow("no results page")
        << QJsonObject{{"status", 404}} << QJsonObject{{"file", Current}}
        << "carlune-check: mise à jour des archives impossible : la "
           "page des résultats est illisible : ";
    // The body of plus.zip is cut short, so the new copy never arrives whole.
    QTest::newRow("archive cut") << page << QJsonObject{{"cut", "plus.zip"}}
                                 << " : non reçue, la copie gardée reste telle quelle : ";
    QTest::newRow("a kept draw changed") << page << QJsonObject{{"file", "changed.zip"}}
                                         << " : refusée, la copie gardée reste telle quelle : ";
}

// A first update builds the store; the failing one must then exit 1, say why, and leave every file
// but the lock byte for byte as it was.
void UpdateRunTest::aFailureLeavesTheStoreAsItWas()
{
    QFETCH(QJsonObject, page);
    QFETCH(QJsonObject, current);
    QFETCH(QString, said);
    Routes({{"file", Current}});
    QTemporaryDir data;
    const QString store = StoreOf(data.path());
    {
        const TRun run = Run(data.path(), {"--mettre-a-jour"});
        QVERIFY2(run.Exit == 0, qPrintable(run.Out + run.Err));
    }
    const QMap<QString, QByteArray> before = Files(store);

    Routes(current);
    // Routes writes the default page route, which is read back and replaced by the case's page.
    QJsonObject routes = QJsonDocument::fromJson(ReadAll(Made("routes.json"))).object();
    routes.insert(PagePath, page);
    QVERIFY(WriteAll(Made("routes.json"), QJsonDocument(routes).toJson()));
    const TRun run = Run(data.path(), {"--mettre-a-jour"});
    QCOMPARE(run.Exit, 1);
    QVERIFY2((run.Out + run.Err).contains(said), qPrintable(run.Out + run.Err));
    QVERIFY2(run.Err.contains("les archives gardées restent telles quelles"), qPrintable(run.Err));
    QCOMPARE(Files(store), before);
}

void UpdateRunTest::killedWhileStoringLeavesOneWholeCopy_data()
{
    QTest::addColumn<QJsonObject>("current");
    QTest::addColumn<QString>("killAt"); // the server's line after which the program is killed
    // Killed after the request is told, while the slow body is still coming.
    QTest::newRow("body stalled") << QJsonObject{{"slow", true}}
                                  << "REQ https GET " + ArchiveFolder + Current;
    // Once the whole body is sent the program checks, writes and renames:
    // killed wherever that is, the store holds the old copy or the new.
    for (int i = 1; i <= 8; ++i)
        QTest::addRow("body received, %d", i)
            << QJsonObject{{"file", "plus.zip"}} << "SENT " + ArchiveFolder + Current;
}

// Whenever the kill lands, the current archive is the old copy or the new one, the closed ones are
// untouched and the index still parses.
void UpdateRunTest::killedWhileStoringLeavesOneWholeCopy()
{
    QFETCH(QJsonObject, current);
    QFETCH(QString, killAt);
    Routes({{"file", Current}});
    QTemporaryDir data;
    const QString store = StoreOf(data.path());
    {
        const TRun run = Run(data.path(), {"--mettre-a-jour"});
        QVERIFY2(run.Exit == 0, qPrintable(run.Out + run.Err));
    }
    const QByteArray old = ReadAll(QDir(store).filePath(Current));

    Routes(current);
    const qsizetype mark = FLines.size();
    QProcess *process = Start(data.path(), {"--mettre-a-jour"});
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(FLines.begin() + mark, FLines.end(),
                    [&](const QString &line) { return line.startsWith(killAt); }),
        Patience);
    process->kill(); // SIGKILL
    QVERIFY(process->waitForFinished(Patience));
    delete process;

    const QByteArray now = ReadAll(QDir(store).filePath(Current));
    // Any mix of the two copies, or a cut one, fails here.
    QVERIFY(now == old || now == ReadAll(Made("plus.zip")));
    for (const auto &archive : Archives)
        if (archive.first != Current)
            QCOMPARE(ReadAll(QDir(store).filePath(archive.first)), ReadAll(Made(archive.first)));
    QVERIFY(QJsonDocument::fromJson(ReadAll(store + "/index.json")).isObject());

    // The next run takes the dead program's lock over and ends with the new copy.
    Routes({{"file", "plus.zip"}});
    const TRun next = Run(data.path(), {"--mettre-a-jour"});
    QCOMPARE(next.Exit, 0);
    QCOMPARE(ReadAll(QDir(store).filePath(Current)), ReadAll(Made("plus.zip")));
    QVERIFY(Whole(store));
}

void UpdateRunTest::twoUpdatesAtOnce()
{
    Routes({{"file", Current}});
    QTemporaryDir data;
    const QString store = StoreOf(data.path());
    {
        const TRun run = Run(data.path(), {"--mettre-a-jour"});
        QVERIFY2(run.Exit == 0, qPrintable(run.Out + run.Err));
    }

    // The first holds the store while the server holds its answer.
    QFile::remove(Made("release"));
    Routes({{"file", "plus.zip"}, {"hold", "release"}});
    const qsizetype mark = FLines.size();
    QProcess *first = Start(data.path(), {"--mettre-a-jour"});
    // The first program has asked the current archive and holds the store's lock while the server
    // holds its answer.
    QTRY_VERIFY_WITH_TIMEOUT(Said(mark, "HOLD " + ArchiveFolder + Current), Patience);
    const TRun second = Run(data.path(), {"--mettre-a-jour"});
    // The second is refused at once: exit 1 and nothing on standard output.
    QCOMPARE(second.Exit, 1);
    QCOMPARE(second.Out, QString());
    QVERIFY2(second.Err.contains("une autre mise à jour des archives est en cours"),
             qPrintable(second.Err));
    // Writing the release file lets the server answer the first program.
    QVERIFY(WriteAll(Made("release"), "go"));
    const TRun ended = Finish(first);
    QFile::remove(Made("release"));
    QVERIFY2(ended.Exit == 0, qPrintable(ended.Out + ended.Err));
    QVERIFY(ended.Out.contains(" : reçue et gardée, 1 nouveau tirage\n"));
    QCOMPARE(ReadAll(QDir(store).filePath(Current)), ReadAll(Made("plus.zip")));
    QVERIFY(Whole(store));
}

void UpdateRunTest::aFullDiskLeavesTheStoreAsItWas_data()
{
    // 0 leaves no room even for the lock; 8192 leaves room for the lock but not for the archive.
    QTest::addColumn<qint64>("room"); // bytes left free once the disk is filled
    QTest::addColumn<QString>("said");
    QTest::newRow("no room: the lock cannot be taken")
        << qint64(0)
        << "carlune-check: mise à jour des archives impossible : impossible de "
           "verrouiller le dossier ";
    QTest::newRow("room for the lock only: the archive cannot be written")
        << qint64(8192) << " : refusée, la copie gardée reste telle quelle : impossible d'écrire ";
}

void UpdateRunTest::aFullDiskLeavesTheStoreAsItWas()
{
    QFETCH(qint64, room);
    QFETCH(QString, said);
    // Mounting needs root, so other users skip the case.
    if (geteuid() != 0)
        QSKIP("a small tmpfs is mounted as the data folder: only root may mount one");
    QTemporaryDir data;
    const QString store = StoreOf(data.path());
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", data.path()});
    if (!mount.waitForFinished(Patience) || mount.exitCode() != 0)
        QSKIP(qPrintable("no tmpfs could be mounted here: " +
                         QString::fromUtf8(mount.readAllStandardError()).trimmed()));
    // Unmounts when the function returns, also when a QVERIFY fails or QSKIP ends it.
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {data.path()}); });
    Routes({{"file", Current}});
    {
        const TRun run = Run(data.path(), {"--mettre-a-jour"});
        QVERIFY2(run.Exit == 0, qPrintable(run.Out + run.Err));
    }
    const QMap<QString, QByteArray> before = Files(store);

    // Every block taken, then the new copy asked.
    QFile filler(data.path() + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Writes 4096-byte blocks until a write or a flush fails, so the filesystem is full.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // Frees room bytes: a filler of 1 000 000 bytes with room 8192 becomes 991 808; it never goes
    // below 0.
    QVERIFY(filler.resize(std::max<qint64>(0, filler.size() - room)));
    Routes({{"file", "plus.zip"}});
    const TRun full = Run(data.path(), {"--mettre-a-jour"});
    QCOMPARE(full.Exit, 1);
    QVERIFY2((full.Out + full.Err).contains(said), qPrintable(full.Out + full.Err));
    QCOMPARE(Files(store), before);

    QVERIFY(QFile::remove(data.path() + "/filler"));
    // With the filler gone the same update succeeds, so the failure came from the full disk.
    const TRun freed = Run(data.path(), {"--mettre-a-jour"});
    QVERIFY2(freed.Exit == 0, qPrintable(freed.Out + freed.Err));
    QCOMPARE(ReadAll(QDir(store).filePath(Current)), ReadAll(Made("plus.zip")));
    QVERIFY(Whole(store));
}

void UpdateRunTest::withoutAStoreNothingIsRead()
{
    QTemporaryDir data;
    // The earlier cases' lines are all in FLines before the mark, so none of them is counted as
    // this run's.
    Settle(); // the requests of the cases before told
    const qsizetype mark = FLines.size();
    const TRun run = Run(data.path(), {"--historique-garde"});
    QCOMPARE(run.Exit, 1);
    QCOMPARE(run.Out, QString());
    QVERIFY2(run.Err.startsWith("carlune-check: aucune archive gardée dans "), qPrintable(run.Err));
    // Any request this run made is told before counting.
    Settle();
    QCOMPARE(RequestsSince(mark), 0); // no command but the update goes to the network
}

// A core application without a GUI, enough for the event loop the QTRY waits and the server's
// signal need.
QTEST_GUILESS_MAIN(UpdateRunTest)
#include "UpdateRunTest.moc"
