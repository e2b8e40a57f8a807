// One update against a site started here on 127.0.0.1 (archive_server.py):
// HTTPS with an authority made for the test, plain HTTP beside it, the
// results page in the operator's shape and ZIPs of tests/data. Each case
// says what the store holds after it.
#include "update/Updater.h"
#include "ArchiveSite.h"
#include "update/Acceptance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace CarluneUpdate;

// Integration tests of Updater against a local archive site run as a child process. initTestCase
// builds the fixtures: certificates, ZIPs of the test data, altered copies of the current archive,
// a bomb, a truncated ZIP and two pages. It then starts the site and records its ports. Each case
// resets the routes, may override one path with Route, and runs updates into a fresh temporary
// store through Update. It then checks the report, the store's files and index.json, and the
// requests that the site logged into FLines, read by RequestsSince from a mark taken beforehand.
// The metatype declaration lets QSignalSpy hold the TUpdateReport carried by Finished.
Q_DECLARE_METATYPE(CarluneUpdate::TUpdateReport)

namespace {

using namespace ArchiveSite;

// Every file of a store but its lock, with its checksum.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    // Files are hashed with SHA-256, so two snapshots are equal only when names and bytes match.
    // update.lock is skipped because a lock file can stay behind after an update, and it must not
    // count as a change.
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (name != QLatin1String("update.lock"))
            files.insert(name, QCryptographicHash::hash(ReadAll(QDir(folder).filePath(name)),
                                                        QCryptographicHash::Sha256)
                                   .toHex());
    return files;
}

// The "archives" object of the store's index, keyed by archive file name. An index that does not
// parse gives a null document, and so an empty object.
QJsonObject Index(const QString &folder)
{
    return QJsonDocument::fromJson(ReadAll(QDir(folder).filePath("index.json")))
        .object()
        .value("archives")
        .toObject();
}

// One request from the site's log, filled by RequestsSince: the listener kind (such as "https"),
// the path, the status code, and the If-None-Match and User-Agent values.
struct TRequest {
    QString Kind, Path, Status, IfNoneMatch, UserAgent;
};

// Cancels `updater`'s update under way: its report, in `report`, says so,
// and the update is over.
void Cancel(Updater &updater, QSignalSpy &finished, TUpdateReport &report)
{
    updater.Cancel(); // Finished may follow at once, or from the event loop
    // Passes at once if Cancel emitted Finished synchronously; otherwise it waits up to Patience
    // for the event loop to deliver it.
    QVERIFY(!finished.isEmpty() || finished.wait(Patience));
    // takeFirst removes the emission, so a later wait on the same spy sees only the next update's
    // signal.
    report = finished.takeFirst().at(0).value<TUpdateReport>();
    QVERIFY(report.Cancelled);
    QVERIFY(!report.Ok);
    QCOMPARE(report.Error, QStringLiteral("mise à jour annulée"));
    QVERIFY(!updater.IsRunning());
}

} // namespace

class UpdaterTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void aCancelAtTheStartAsksNothing();
    void fixturesReadAsArchives();
    void aZipBombIsRefused();
    void firstUpdateKeepsEveryArchive();
    void nextUpdateAsksOnlyTheCurrentArchiveConditionally();
    void oneMoreDrawIsReported();
    void aFailureLeavesTheStoreAsItWas_data();
    void aFailureLeavesTheStoreAsItWas();
    void aSiteThatCannotBeUsedLeavesTheStoreAsItWas_data();
    void aSiteThatCannotBeUsedLeavesTheStoreAsItWas();
    void twoUpdatesAtOnce();
    void progressIsToldAndACancelKeepsTheStore();

  private:
    // The path of a fixture in the temporary folder that the site serves and that holds the routes
    // file.
    QString Made(const QString &name) const { return FFiles.filePath(name); }
    QString Csv(const QList<QByteArray> &lines, const QString &name);
    void Route(const QString &path, const QJsonObject &route);
    void ResetRoutes();
    QUrl Base(int port) const { return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)); }
    TUpdateReport Update(const QString &store, const QUrl &base, const TFetchLimits &limits = {});
    QList<TRequest> RequestsSince(qsizetype mark);

    QTemporaryDir FFiles;
    // The site's process, started by Serve in initTestCase and stopped by End in cleanupTestCase.
    QProcess FSite;
    // The site's output lines, read by tests while updates run; only lines starting with "REQ"
    // describe requests.
    QStringList FLines;
    // Listening ports keyed "https", "http" and "untrusted"; initTestCase requires all three to be
    // positive.
    QMap<QString, int> FPorts;
    // The whole route table, which is written out again after every change.
    QJsonObject FRoutes;
    // Newest draw first, with the header at index 0, so the draw count is the size minus one.
    QList<QByteArray> FCurrentLines; // the current archive's CSV, by line
};

QString UpdaterTest::Csv(const QList<QByteArray> &lines, const QString &name)
{
    // Lines are joined with '\n' and end with a final newline.
    WriteAll(Made(name), lines.join('\n') + '\n');
    return Made(name);
}

void UpdaterTest::initTestCase()
{
    // QSignalSpy needs the type registered to keep the Finished argument.
    qRegisterMetaType<TUpdateReport>();
    QVERIFY(FFiles.isValid());
    // Each helper call must return an empty string. Any other text is its error, and QCOMPARE
    // shows that text.
    QCOMPARE(Python({"certs", FFiles.path()}), QString());
    const QString data = QStringLiteral(CARLUNE_TEST_DATA);
    const QList<std::pair<QString, QString>> archives = Archives(data);
    for (const auto &[zip, csv] : archives)
        QCOMPARE(Python({"zip", Made(zip), csv}), QString());

    // The current archive, newest draw first, and three copies of it: one
    // draw more, one draw fewer, one past draw changed.
    FCurrentLines = ReadAll(data + "/euromillions_202002.csv").trimmed().split('\n');
    // Trimmed, so a stray '\r' cannot end up in the last field of a line.
    for (QByteArray &line : FCurrentLines)
        line = line.trimmed();
    // "plus" gets a new first draw: the newest row is copied, then its first three columns,
    // columns 5 to 9 (set to 1 to 5) and columns 10 and 11 are overwritten.
    QList<QByteArray> plus = FCurrentLines;
    QList<QByteArray> added = plus[1].split(';');
    added[0] = "26041";
    added[1] = "VENDREDI";
    added[2] = "22/05/2026";
    for (int i = 5; i < 10; ++i)
        added[i] = QByteArray::number(i - 4);
    added[10] = "1";
    added[11] = "2";
    plus.insert(1, added.join(';'));
    // The file keeps the current archive's name, so the ZIP entry looks like the real one.
    QCOMPARE(Python({"zip", Made("plus.zip"), Csv(plus, "euromillions_202002.csv")}), QString());
    QList<QByteArray> fewer = FCurrentLines;
    // The oldest draw goes, because the file lists the newest first; aFailureLeavesTheStoreAsItWas
    // expects that draw's date in the reason.
    fewer.removeLast();
    QCOMPARE(Python({"zip", Made("fewer.zip"), Csv(fewer, "fewer.csv"), "euromillions_202002.csv"}),
             QString());
    QList<QByteArray> changed = FCurrentLines;
    // Row 100 gets 45 to 49 in columns 5 to 9, and its date column is left as it was, so the
    // refusal can name that date.
    QList<QByteArray> row = changed[100].split(';');
    for (int i = 5; i < 10; ++i)
        row[i] = QByteArray::number(40 + i);
    changed[100] = row.join(';');
    QCOMPARE(Python({"zip", Made("changed.zip"), Csv(changed, "changed.csv"),
                     "euromillions_202002.csv"}),
             QString());
    QCOMPARE(Python({"bomb", Made("bomb.zip"), "80"}), QString());
    const QByteArray whole = ReadAll(Made(Current));
    // The first half of a valid ZIP, so its end is missing.
    WriteAll(Made("cut.zip"), whole.left(whole.size() / 2));

    ResetRoutes();
    FPorts = Serve(FSite, FFiles.path(), FLines);
    QVERIFY(FPorts.value("https") > 0 && FPorts.value("http") > 0 && FPorts.value("untrusted") > 0);

    // The results page: links absolute, root-relative, relative to the page
    // and scheme-relative, and two that are not taken.
    const QByteArray https = QByteArray::number(FPorts["https"]);
    // The current archive is linked twice, once over HTTPS and once over plain HTTP.
    // firstUpdateKeepsEveryArchive requires every request to be HTTPS, so only the first link may
    // be followed.
    const QByteArray page =
        "<!DOCTYPE html><html lang=\"fr\"><body><h1>Historique des tirages</h1><ul>\n"
        "<li><a class=\"download\" href=\"https://127.0.0.1:" +
        https +
        "/static/csv/euromillions/euromillions_200402.zip\">De février 2004 à avril 2011</a>\n"
        "<li><a href=\"/static/csv/euromillions/euromillions_201105.zip\">2011</a>\n"
        "<li><a href='../../static/csv/euromillions/euromillions_201402.zip'>2014</a>\n"
        "<li><a href=\"//127.0.0.1:" +
        https +
        "/static/csv/euromillions/euromillions_201609.zip\">2016</a>\n"
        "<li><a href=/static/csv/euromillions/euromillions_201902.zip>2019</a>\n"
        "<li><a href=\"/static/csv/euromillions/euromillions_202002.zip\">Depuis février 2020</a>\n"
        "<li><a href=\"http://127.0.0.1:" +
        QByteArray::number(FPorts["http"]) +
        "/static/csv/euromillions/euromillions_202002.zip\">en clair</a>\n"
        "<li><a href=\"https://localhost:" +
        https +
        "/ailleurs.zip\">ailleurs</a>\n"
        "</ul></body></html>\n";
    WriteAll(Made("page.html"), page);
    // A page with no link at all, for the "empty" case.
    WriteAll(Made("empty.html"), "<html><body><p>Aucune archive</p></body></html>");
}

void UpdaterTest::cleanupTestCase() { End(FSite); }

void UpdaterTest::ResetRoutes()
{
    // Every case starts from the default table, so a route set by an earlier case, or left by one
    // that failed partway, cannot leak into it.
    FRoutes = WholeSite();
    WriteRoutes(FFiles.path(), FRoutes);
}

void UpdaterTest::Route(const QString &path, const QJsonObject &route)
{
    // insert replaces any route already set for the path, and the whole table is written out
    // again.
    FRoutes.insert(path, route);
    WriteRoutes(FFiles.path(), FRoutes);
}

TUpdateReport UpdaterTest::Update(const QString &store, const QUrl &base,
                                  const TFetchLimits &limits)
{
    // The site's own authority is given as the authority file, so its certificate chain is
    // accepted.
    TArchiveAddresses addresses = ArchiveAddressesBelow(base);
    addresses.AuthorityFile = Made("ca.pem");
    Updater updater(addresses, store);
    // The same fixed day as the direct ReadArchive calls, so results do not depend on the
    // machine's date.
    updater.SetToday(QDate(2027, 1, 1));
    updater.SetLimits(limits);
    QSignalSpy finished(&updater, &Updater::Finished);
    updater.Start();
    // Finished may already have come inside Start. Without a report there is nothing to return, so
    // the run is stopped.
    if (finished.isEmpty() && !finished.wait(Patience))
        qFatal("the update did not end");
    return finished.takeFirst().at(0).value<TUpdateReport>();
}

// Only "REQ" lines count. Word 1 is the kind, word 3 the path and word 4 the status. mid(4) and
// mid(3) remove a fixed-length prefix from words 5 and 7 to leave the header values.
QList<TRequest> UpdaterTest::RequestsSince(qsizetype mark)
{
    QList<TRequest> requests;
    for (qsizetype i = mark; i < FLines.size(); ++i) {
        const QStringList words = FLines[i].split(' ');
        if (words.size() < 7 || words[0] != "REQ")
            continue;
        requests.append({words[1], words[3], words[4], words[5].mid(4), words[7].mid(3)});
    }
    return requests;
}

void UpdaterTest::aCancelAtTheStartAsksNothing()
{
    ResetRoutes();
    QTemporaryDir store;
    TArchiveAddresses addresses = ArchiveAddressesBelow(Base(FPorts["https"]));
    addresses.AuthorityFile = Made("ca.pem");
    // Taken before Start, so that anything the cancelled update asked would be counted.
    const qsizetype mark = FLines.size();
    {
        Updater updater(addresses, store.path());
        QSignalSpy finished(&updater, &Updater::Finished);
        updater.Start();
        QVERIFY(updater.IsRunning());
        TUpdateReport report;
        Cancel(updater, finished, report);
        // A QVERIFY failing inside Cancel only returns from Cancel, so the test must check and
        // stop here.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(report.Archives.isEmpty());
        QVERIFY(QDir(store.path()).entryList({"*.zip"}, QDir::Files).isEmpty());
    }
    // The store left free: the next update asks the page and the six
    // archives, and the cancelled one asked nothing before them.
    const TUpdateReport report = Update(store.path(), Base(FPorts["https"]));
    QVERIFY2(report.Ok, qPrintable(report.Error));
    // In the site's order: a request of the cancelled update would come first.
    QStringList expected{PagePath};
    for (const TKnownArchive &archive : KnownArchives())
        expected.append(ArchiveFolder + archive.FileName);
    // The site may log a request after its reply has reached the updater, so this waits for enough
    // lines.
    QTRY_VERIFY_WITH_TIMEOUT(RequestsSince(mark).size() >= expected.size(), Patience);
    QStringList asked;
    // Only the first expected.size() requests are compared: a request from the cancelled update
    // would come first and shift the list.
    for (const TRequest &request : RequestsSince(mark).first(expected.size()))
        asked.append(request.Path);
    QCOMPARE(asked, expected);
}

void UpdaterTest::fixturesReadAsArchives()
{
    const std::chrono::sys_days today{std::chrono::year(2027) / 1 / 1};
    for (const TKnownArchive &archive : KnownArchives()) {
        auto read = ReadArchive(Made(archive.FileName).toStdString(), today);
        QVERIFY2(std::holds_alternative<TArchiveContent>(read), qPrintable(archive.FileName));
    }
    const auto current = std::get<TArchiveContent>(ReadArchive(Made(Current).toStdString(), today));
    // One draw per data line; the header is not counted.
    QCOMPARE(current.Draws.size(), std::size_t(FCurrentLines.size() - 1));
    // The CSV itself is no ZIP.
    auto plain = ReadArchive(
        QStringLiteral(CARLUNE_TEST_DATA "/euromillions_202002.csv").toStdString(), today);
    QVERIFY(std::holds_alternative<TArchiveRefusal>(plain));
    QCOMPARE(std::get<TArchiveRefusal>(plain).Reason, std::string("ce n'est pas une archive ZIP"));
}

void UpdaterTest::aZipBombIsRefused()
{
    const std::chrono::sys_days today{std::chrono::year(2027) / 1 / 1};
    auto read = ReadArchive(Made("bomb.zip").toStdString(), today);
    QVERIFY(std::holds_alternative<TArchiveRefusal>(read));
    QVERIFY(QString::fromStdString(std::get<TArchiveRefusal>(read).Reason).contains("64 Mio"));
    QVERIFY(QFileInfo(Made("bomb.zip")).size() < 1024 * 1024); // small, inflating to 80 MiB
}

// An empty store must end with every archive Updated and stored byte for byte as served.
void UpdaterTest::firstUpdateKeepsEveryArchive()
{
    ResetRoutes();
    QTemporaryDir store;
    const qsizetype mark = FLines.size();
    const TUpdateReport report = Update(store.path(), Base(FPorts["https"]));
    QVERIFY2(report.Ok, qPrintable(report.Error));
    QCOMPARE(report.Archives.size(), KnownArchives().size());
    for (const TArchiveReport &archive : report.Archives) {
        QCOMPARE(archive.Outcome, TArchiveReport::TOutcome::Updated);
        QCOMPARE(ReadAll(QDir(store.path()).filePath(archive.FileName)),
                 ReadAll(Made(archive.FileName)));
    }
    const QJsonObject index = Index(store.path());
    QCOMPARE(index.size(), KnownArchives().size());
    const QJsonObject current = index.value(Current).toObject();
    QCOMPARE(current.value("draws").toInt(), FCurrentLines.size() - 1);
    QCOMPARE(current.value("lastDraw").toString(),
             QString::fromLatin1(FCurrentLines[1].split(';')[2]));
    QCOMPARE(
        current.value("sha256").toString(),
        QString::fromLatin1(
            QCryptographicHash::hash(ReadAll(Made(Current)), QCryptographicHash::Sha256).toHex()));
    QVERIFY(current.value("etag").toString().startsWith('"'));
    QVERIFY(!current.value("lastModified").toString().isEmpty());
    QVERIFY(QDateTime::fromString(current.value("lastCheck").toString(), Qt::ISODate).isValid());
    QCOMPARE(current.value("url").toString(),
             Base(FPorts["https"]).toString() + "static/csv/euromillions/" + Current);
    QVERIFY(report.NewDraws.contains("19/05/2026"));

    // The page, then each archive once, on HTTPS only, naming the program.
    QTRY_COMPARE_WITH_TIMEOUT(RequestsSince(mark).size(), 1 + KnownArchives().size(), Patience);
    for (const TRequest &request : RequestsSince(mark)) {
        QCOMPARE(request.Kind, QStringLiteral("https"));
        QCOMPARE(request.Status, QStringLiteral("200"));
        QVERIFY(request.UserAgent.startsWith("Carlune36/"));
    }
}

void UpdaterTest::nextUpdateAsksOnlyTheCurrentArchiveConditionally()
{
    ResetRoutes();
    QTemporaryDir store;
    QVERIFY(Update(store.path(), Base(FPorts["https"])).Ok);
    const QMap<QString, QByteArray> before = Snapshot(store.path());
    const QString checked =
        Index(store.path()).value(Current).toObject().value("lastCheck").toString();
    // Waits until the first update's requests appear in the log before the mark is taken, so none
    // of them are counted after it.
    QTRY_COMPARE_WITH_TIMEOUT(RequestsSince(0).size() > 0, true, Patience);
    const qsizetype mark = FLines.size();
    const TUpdateReport report = Update(store.path(), Base(FPorts["https"]));
    QVERIFY2(report.Ok, qPrintable(report.Error));
    QVERIFY(report.NewDraws.isEmpty());
    // Every archive but the last is Kept without being asked for. The last one, the current
    // archive, is asked for again and found Unchanged.
    for (qsizetype i = 0; i + 1 < report.Archives.size(); ++i)
        QCOMPARE(report.Archives[i].Outcome, TArchiveReport::TOutcome::Kept);
    QCOMPARE(report.Archives.back().Outcome, TArchiveReport::TOutcome::Unchanged);

    QTRY_COMPARE_WITH_TIMEOUT(RequestsSince(mark).size(), 2, Patience);
    const QList<TRequest> requests = RequestsSince(mark);
    QCOMPARE(requests[0].Path, PagePath);
    QCOMPARE(requests[1].Path, ArchiveFolder + Current);
    // A 304 answering an If-None-Match that holds the stored quoted ETag.
    QCOMPARE(requests[1].Status, QStringLiteral("304"));
    QVERIFY(requests[1].IfNoneMatch.startsWith('"'));

    // The archives as they were; only the current one's check time moved.
    const QMap<QString, QByteArray> after = Snapshot(store.path());
    for (const QString &name : before.keys())
        if (name != "index.json")
            QCOMPARE(after.value(name), before.value(name));
    // Both times are ISO strings in the same format, so text order is time order. ">=" allows both
    // updates to fall in the same second.
    QVERIFY(Index(store.path()).value(Current).toObject().value("lastCheck").toString() >= checked);
}

void UpdaterTest::oneMoreDrawIsReported()
{
    ResetRoutes();
    QTemporaryDir store;
    QVERIFY(Update(store.path(), Base(FPorts["https"])).Ok);
    Route(ArchiveFolder + Current, {{"file", "plus.zip"}});
    const TUpdateReport report = Update(store.path(), Base(FPorts["https"]));
    QVERIFY2(report.Ok, qPrintable(report.Error));
    QCOMPARE(report.NewDraws, QStringList{"22/05/2026"});
    QCOMPARE(report.Archives.back().Outcome, TArchiveReport::TOutcome::Updated);
    QCOMPARE(ReadAll(QDir(store.path()).filePath(Current)), ReadAll(Made("plus.zip")));
    const QJsonObject current = Index(store.path()).value(Current).toObject();
    // The old count plus one, and FCurrentLines.size() equals that because it includes the header.
    QCOMPARE(current.value("draws").toInt(), FCurrentLines.size());
    QCOMPARE(current.value("lastDraw").toString(), QStringLiteral("22/05/2026"));
}

void UpdaterTest::aFailureLeavesTheStoreAsItWas_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<int>("silenceMs");
    QTest::addColumn<QString>("reason"); // empty: the update goes well
    // 30 s of silence is allowed by default, so only the stalling row trips the silence limit.
    const int usual = 30'000;
    const QString loop = "https://127.0.0.1:{https}/loop";
    QTest::newRow("404") << QJsonObject{{"status", 404}} << usual << "introuvable (code HTTP 404)";
    QTest::newRow("500") << QJsonObject{{"status", 500}} << usual
                         << "erreur du serveur (code HTTP 500)";
    QTest::newRow("HTML in place of a ZIP")
        << QJsonObject{{"file", "page.html"}} << usual << "ce n'est pas une archive ZIP";
    QTest::newRow("a cut ZIP") << QJsonObject{{"file", "cut.zip"}} << usual << "refusée";
    QTest::newRow("a ZIP bomb") << QJsonObject{{"file", "bomb.zip"}} << usual << "archive piégée";
    // 2147483648 bytes divided by 1048576 gives 2048 MiB, the figure expected in the reason.
    QTest::newRow("2 GB announced")
        << QJsonObject{{"length", 2147483648.0}} << usual << "annonce 2048 Mio";
    // A 400 ms silence limit, so the slow transfer fails quickly.
    QTest::newRow("a byte a second")
        << QJsonObject{{"slow", true}} << 400 << "n'a rien envoyé pendant";
    QTest::newRow("a redirect loop")
        << QJsonObject{{"redirect", loop}} << usual << "boucle de redirections";
    // /chain/1 leads through the /chain routes set in the test, up to /chain/9, which is more than
    // five hops.
    QTest::newRow("a long chain of redirects")
        << QJsonObject{{"redirect", "https://127.0.0.1:{https}/chain/1"}} << usual
        << "trop de redirections (plus de 5)";
    QTest::newRow("a redirect to plain HTTP")
        << QJsonObject{{"redirect", "http://127.0.0.1:{http}" + ArchiveFolder + Current}} << usual
        << "une adresse non sécurisée : refusé";
    QTest::newRow("closed mid-body")
        << QJsonObject{{"cut", Current}} << usual << "a fermé la connexion avant la fin";
    QTest::newRow("a draw fewer") << QJsonObject{{"file", "fewer.zip"}} << usual << "n'y est plus";
    QTest::newRow("a past draw changed")
        << QJsonObject{{"file", "changed.zip"}} << usual << "y a changé";
    // The only row expected to succeed: the target serves the same bytes as the stored copy, so
    // the outcome is Unchanged.
    QTest::newRow("a redirect on HTTPS is followed")
        << QJsonObject{{"redirect", "https://127.0.0.1:{https}/ailleurs/" + Current}} << usual
        << QString();
}

void UpdaterTest::aFailureLeavesTheStoreAsItWas()
{
    QFETCH(QJsonObject, route);
    QFETCH(int, silenceMs);
    QFETCH(QString, reason);
    ResetRoutes();
    Route("/loop", {{"redirect", "https://127.0.0.1:{https}/loop"}});
    Route("/ailleurs/" + Current, {{"file", Current}});
    for (int step = 1; step <= 8; ++step)
        Route(QStringLiteral("/chain/%1").arg(step),
              {{"redirect", QStringLiteral("https://127.0.0.1:{https}/chain/%1").arg(step + 1)}});
    QTemporaryDir store;
    // The first update runs before the current archive's route is changed, so the store holds a
    // good copy to protect.
    QVERIFY(Update(store.path(), Base(FPorts["https"])).Ok);
    const QMap<QString, QByteArray> before = Snapshot(store.path());
    const QJsonObject indexBefore = Index(store.path());

    Route(ArchiveFolder + Current, route);
    TFetchLimits limits;
    limits.Silence = std::chrono::milliseconds(silenceMs);
    const TUpdateReport report = Update(store.path(), Base(FPorts["https"]), limits);
    // The current archive is expected to be reported last.
    const TArchiveReport &current = report.Archives.back();
    QCOMPARE(current.FileName, Current);
    if (reason.isEmpty()) {
        QVERIFY2(report.Ok, qPrintable(current.Reason));
        QCOMPARE(current.Outcome, TArchiveReport::TOutcome::Unchanged);
        return;
    }
    QVERIFY(!report.Ok);
    // Both outcomes are allowed: some rows fail in transfer and others are refused after reading.
    QVERIFY(current.Outcome == TArchiveReport::TOutcome::Failed ||
            current.Outcome == TArchiveReport::TOutcome::Refused);
    QVERIFY2(current.Reason.contains(reason), qPrintable(current.Reason));
    QVERIFY(report.NewDraws.isEmpty());
    // The copy kept and its index, as they were, to the byte.
    QCOMPARE(Snapshot(store.path()), before);
    QCOMPARE(Index(store.path()), indexBefore);
    // The reason must name the date of the oldest draw that went missing.
    if (QTest::currentDataTag() == QLatin1String("a draw fewer"))
        QVERIFY2(current.Reason.contains(QString::fromLatin1(FCurrentLines.last().split(';')[2])),
                 qPrintable(current.Reason));
    // The reason must name the date of the draw that changed.
    if (QTest::currentDataTag() == QLatin1String("a past draw changed"))
        QVERIFY2(current.Reason.contains(QString::fromLatin1(FCurrentLines[100].split(';')[2])),
                 qPrintable(current.Reason));
}

void UpdaterTest::aSiteThatCannotBeUsedLeavesTheStoreAsItWas_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("error");
    QTest::newRow("page 404") << "page404"
                              << "introuvable (code HTTP 404)";
    QTest::newRow("a page with no archive link") << "empty"
                                                 << "ne donne aucune archive";
    QTest::newRow("an untrusted certificate") << "untrusted"
                                              << "certificat n'est pas reconnu";
    QTest::newRow("a refused connection") << "closed"
                                          << "a refusé la connexion";
}

void UpdaterTest::aSiteThatCannotBeUsedLeavesTheStoreAsItWas()
{
    QFETCH(QString, site);
    QFETCH(QString, error);
    ResetRoutes();
    QTemporaryDir store;
    QVERIFY(Update(store.path(), Base(FPorts["https"])).Ok);
    const QMap<QString, QByteArray> before = Snapshot(store.path());

    QUrl base = Base(FPorts["https"]);
    if (site == "page404")
        Route(PagePath, {{"status", 404}});
    else if (site == "empty")
        Route(PagePath, {{"file", "empty.html"}});
    else if (site == "untrusted")
        base = Base(FPorts["untrusted"]);
    else if (site == "closed") {
        // A port just left: nothing listens there any more.
        QTcpServer probe;
        // Listening on port 0 gets a free port, and closing it leaves nothing there, so connecting
        // is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        base = Base(probe.serverPort());
        probe.close();
    }
    // Taken here, so the loop below sees only this update's requests.
    const qsizetype mark = FLines.size();
    const TUpdateReport report = Update(store.path(), base);
    QVERIFY(!report.Ok);
    QVERIFY2(report.Error.contains(error), qPrintable(report.Error));
    // The update stops at the page, so it reports no archive.
    QVERIFY(report.Archives.isEmpty());
    QCOMPARE(Snapshot(store.path()), before);
    // Nothing but the page was asked.
    for (const TRequest &request : RequestsSince(mark))
        QCOMPARE(request.Path, PagePath);
}

void UpdaterTest::twoUpdatesAtOnce()
{
    ResetRoutes();
    QTemporaryDir store;
    TArchiveAddresses addresses = ArchiveAddressesBelow(Base(FPorts["https"]));
    addresses.AuthorityFile = Made("ca.pem");
    // Two updaters on the same store, started one after the other, so only one can hold the store.
    Updater first(addresses, store.path()), second(addresses, store.path());
    QSignalSpy firstDone(&first, &Updater::Finished), secondDone(&second, &Updater::Finished);
    first.Start();
    second.Start();
    // The first may have emitted Finished before the wait begins, so an emission already in the
    // spy also passes.
    QVERIFY(firstDone.wait(Patience) || !firstDone.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(secondDone.size(), 1, Patience);
    const auto firstReport = firstDone.takeFirst().at(0).value<TUpdateReport>();
    const auto secondReport = secondDone.takeFirst().at(0).value<TUpdateReport>();
    QVERIFY2(firstReport.Ok, qPrintable(firstReport.Error));
    // The test expects the updater started second to be the one refused.
    QVERIFY(!secondReport.Ok);
    QVERIFY2(secondReport.Error.contains("une autre mise à jour"), qPrintable(secondReport.Error));
    // The first one's work whole; the lock left behind is free again.
    QCOMPARE(Index(store.path()).size(), KnownArchives().size());
    for (const TKnownArchive &archive : KnownArchives())
        QCOMPARE(ReadAll(QDir(store.path()).filePath(archive.FileName)),
                 ReadAll(Made(archive.FileName)));
    // A third update succeeds, which shows that the lock left behind no longer blocks.
    const TUpdateReport again = Update(store.path(), Base(FPorts["https"]));
    QVERIFY2(again.Ok, qPrintable(again.Error));
}

void UpdaterTest::progressIsToldAndACancelKeepsTheStore()
{
    ResetRoutes();
    QTemporaryDir store;
    TArchiveAddresses addresses = ArchiveAddressesBelow(Base(FPorts["https"]));
    addresses.AuthorityFile = Made("ca.pem");
    Updater updater(addresses, store.path());
    updater.SetToday(QDate(2027, 1, 1));
    QSignalSpy progress(&updater, &Updater::Progress);
    QSignalSpy finished(&updater, &Updater::Finished);
    updater.Start();
    QVERIFY(finished.wait(Patience));
    QVERIFY(finished.takeFirst().at(0).value<TUpdateReport>().Ok);
    // Every step told, in order, the current archive's bytes up to its size.
    QList<int> steps;
    qint64 currentBytes = 0;
    // Repeats of a step are merged to get the order of steps. For the last step, the largest byte
    // count told is kept.
    for (const QList<QVariant> &told : progress) {
        if (steps.isEmpty() || steps.back() != told.at(0).toInt())
            steps.append(told.at(0).toInt());
        if (told.at(0).toInt() == Updater::Steps() - 1)
            currentBytes = std::max(currentBytes, told.at(1).toLongLong());
    }
    // Steps 0 to 6, each told and in this order.
    QCOMPARE(steps, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // Bytes told for the current archive reach exactly the size of its file.
    QCOMPARE(currentBytes, QFileInfo(Made(Current)).size());

    // The current archive sent slowly, the update cancelled once its first
    // byte came: the store as it was, and the report says so.
    const QMap<QString, QByteArray> before = Snapshot(store.path());
    // The current archive is served slowly, so the update is still running when it is cancelled.
    Route(ArchiveFolder + Current, QJsonObject{{"slow", true}});
    // Clears the first run's signals so the condition below looks only at the second run.
    progress.clear();
    // The same updater is started again after its first update has finished.
    updater.Start();
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(progress.begin(), progress.end(),
                                         [](const QList<QVariant> &told) {
                                             return told.at(0).toInt() == Updater::Steps() - 1 &&
                                                    told.at(1).toLongLong() > 0;
                                         }),
                             Patience);
    // A byte has come but the update has not finished, so the cancel lands mid-transfer.
    QVERIFY(finished.isEmpty());
    TUpdateReport report;
    Cancel(updater, finished, report);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Snapshot(store.path()), before);
    // The default routes are restored so the slow route does not outlive this case.
    ResetRoutes();
}

// Runs under a QCoreApplication, whose event loop delivers the network replies and signals.
QTEST_GUILESS_MAIN(UpdaterTest)
#include "UpdaterTest.moc"
