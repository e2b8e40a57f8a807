// The history window's update of its draws, against a site started here on
// 127.0.0.1 (tests/update/archive_server.py, an authority made for the test),
// named to the program as a player's machine would name another address:
// CARLUNE_UPDATE_BASE and CARLUNE_UPDATE_CA. Never the operator's site. The
// store and the settings are the test's own folders. The notification is read
// off a fake notification service on the test's private session bus.
#include "history-window/UpdateController.h"
#include "../update/ArchiveSite.h"
#include "WindowTestMain.h"
#include "history-window/MainWindow.h"
#include "update/ArchiveAddresses.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace HistoryWindow;

// Lets the report travel inside a QVariant, so that a QSignalSpy can hold the argument of
// UpdateController::Finished and value<>() can take it back out; initTestCase also registers it at
// run time before any spy is made.
Q_DECLARE_METATYPE(CarluneUpdate::TUpdateReport)

namespace {

using namespace ArchiveSite;

// Passed as the current date to every MainWindow made by NewWindow, so each run sees the same day
// whatever the clock says.
const QDate Today(2027, 1, 1);
// The folder prefix of the site's archive links and routes: the page links to Folder + zip, and
// Route(Folder + Current, ...) changes what the current archive's address answers.
const QString &Folder = ArchiveFolder;

// The notification service's part the window calls, on a connection of its
// own to the session bus: each Notify's summary and body, recorded.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    // One entry per Notify in call order, each {appName, summary, body}: the tests read [1] and
    // [2], and front() to spot the barrier's own call.
    QList<QStringList> Calls;

  public slots:
    // The arguments must match the interface's Notify so that ExportAllSlots exposes it as the
    // method the window calls; the returned id is the call count, so each call gets a distinct id
    // starting at 1.
    uint Notify(const QString &appName, uint /*replacesId*/, const QString & /*icon*/,
                const QString &summary, const QString &body, const QStringList & /*actions*/,
                const QVariantMap & /*hints*/, int /*timeout*/)
    {
        // Only the three strings the tests compare are kept; replacesId, icon, actions, hints and
        // timeout are dropped.
        Calls.append({appName, summary, body});
        return uint(Calls.size());
    }
};

// Presses `key` in the update's question once it shows; records its text.
class QuestionAnswer : public QObject {
  public:
    // A timer ticking every 10 ms is needed because the question is modal: while it shows, the
    // test's own code waits, and only events within the box's loop, such as this timer, can reach
    // it.
    QuestionAnswer(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        connect(&FTimer, &QTimer::timeout, this, [this, key, modifiers] {
            // Each tick looks for the active modal widget and acts only on the box named
            // QuestionMiseAJour, so any other modal box is left alone and the timer keeps ticking.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || box->objectName() != u"QuestionMiseAJour")
                return;
            // Its letters are the active window's shortcuts.
            if (!box->isActiveWindow()) {
                // Activation happens on one tick and the key on a later one, once the box really
                // is the active window.
                box->activateWindow();
                return;
            }
            // Stopped before the key is pressed, so the box is answered once and Text and Default
            // keep what it showed.
            FTimer.stop();
            // Text and Default are read before the key closes the box; the test waits on Text
            // turning non-empty to know the question was seen.
            Text = box->text();
            Default = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, key, modifiers);
        });
        FTimer.start(10);
    }
    QString Text, Default;

  private:
    QTimer FTimer;
};

} // namespace

// Each test drives a MainWindow's UpdateController against the local HTTPS site; FRoutes is
// rewritten into the served folder, so a test can change what one address answers, and FLines, the
// site's output, tells which requests it saw.
class UpdateControllerTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void theQuestionIsAnsweredByKeyboard_data();
    void theQuestionIsAnsweredByKeyboard();
    void noQuestionWhenAFileIsAskedOrDrawsAreKept();
    void updateNowShowsItsProgressThenEveryDrawSince2004();
    void aCancelKeepsTheDrawsKept();
    void aFailureKeepsTheDrawsKeptAndSaysUntilWhen_data();
    void aFailureKeepsTheDrawsKeptAndSaysUntilWhen();
    void oneMoreDrawIsToldAndNotified();
    void aDrawNotPlayedIsToldAsSuch();

  private:
    // A path in FFiles, the folder the site serves, which also holds ca.pem, the zips, the page,
    // the routes and the settings file.
    QString Made(const QString &name) const { return FFiles.filePath(name); }
    // Adds or replaces one address's answer on top of the current routes and writes the whole set
    // out again.
    void Route(const QString &path, const QJsonObject &route);
    void ResetRoutes();
    // The number of requests the site has logged so far, its output lines starting "REQ "; only
    // differences between two calls are compared.
    qsizetype Requests() const;
    // Waits until every request sent before it reached the site: a request
    // of the test's own, answered.
    void Barrier();
    // Sets CarluneUpdate::BaseVariable in this process's environment; init sets it back to the
    // local site each test, since a failure case points it at a closed port.
    void UseBase(const QUrl &base);
    std::unique_ptr<MainWindow> NewWindow();
    CarluneUpdate::TUpdateReport Updated(MainWindow &window);
    // The label is found by object name and used without a check, so the window must have a child
    // named Etat.
    QString Status(MainWindow &window) const
    {
        return window.findChild<QLabel *>(QStringLiteral("Etat"))->text();
    }
    QString Summary(MainWindow &window) const
    {
        return window.findChild<QLabel *>(QStringLiteral("Resume"))->text();
    }

    // Made once for the whole run: the site process serves it from initTestCase to
    // cleanupTestCase.
    QTemporaryDir FFiles;
    QProcess FSite;
    // The site process's output lines, filled as Serve receives them; Barrier and Requests read
    // them.
    QStringList FLines;
    // The site's HTTPS port, 0 until Serve returns it; init builds the base address from it.
    int FPort = 0;
    QJsonObject FRoutes;
    // A new empty folder per test, so each test starts with no archive kept.
    std::unique_ptr<QTemporaryDir> FStore;
    std::unique_ptr<QSettings> FSettings;
    // Built on an empty name and replaced in initTestCase by the named connection that carries the
    // fake service.
    QDBusConnection FBus{QString()};
    FakeNotifications FNotifications;
};

void UpdateControllerTest::initTestCase()
{
    qRegisterMetaType<CarluneUpdate::TUpdateReport>();
    // Never the player's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(FFiles.isValid());
    // Python returns its error text, so an empty string means success; "certs" writes ca.pem into
    // FFiles, which the program and Barrier both trust.
    QCOMPARE(Python({"certs", FFiles.path()}), QString());
    const QString data = QStringLiteral(CARLUNE_TEST_DATA);
    const QList<std::pair<QString, QString>> archives = Archives(data);
    // Each archive's CSV from the test data is zipped under its own name into the served folder.
    for (const auto &[zip, csv] : archives)
        QCOMPARE(Python({"zip", Made(zip), csv}), QString());
    // One draw more, on Friday 22/05/2026, then another on Tuesday 26/05:
    // the numbers and payouts of the 15th's, then of the 12th's, which
    // carlune-check scores 5 winning grids, 32,20 €, then 4, 26,30 €.
    QList<QByteArray> lines = ReadAll(data + "/euromillions_202002.csv").trimmed().split('\n');
    // Each line loses its surrounding whitespace, so any carriage return goes and the rewritten
    // file ends its lines with a bare newline.
    for (QByteArray &line : lines)
        line = line.trimmed();
    // Copies row `row`, gives it a new id, day name, date and claim deadline, inserts it right
    // after the header, writes the CSV and zips it; the lines grow across calls, so plus2.zip
    // holds both added draws.
    const auto moreOf = [&](int row, const QByteArray &date, const QByteArray &claim,
                            const QString &zip) {
        QList<QByteArray> added = lines[row].split(';');
        // The id is "2604" followed by the line count, which grows by one per call, so the two
        // added rows never share an id.
        added[0] = "2604" + QByteArray::number(lines.size());
        added[1] = date.startsWith("22") ? "VENDREDI" : "MARDI";
        added[2] = date;
        added[4] = claim;
        lines.insert(1, added.join(';'));
        WriteAll(Made("euromillions_202002.csv"), lines.join('\n') + '\n');
        return Python({"zip", Made(zip), Made("euromillions_202002.csv")});
    };
    QCOMPARE(moreOf(2, "22/05/2026", "21/08/2026", "plus.zip"), QString());
    // Row 4 here is the 12/05 draw: after the first call inserted at 1, row 1 is 22/05, 2 is
    // 19/05, 3 is 15/05 and 4 is 12/05, as the first call's row 2 was the 15th's.
    QCOMPARE(moreOf(4, "26/05/2026", "24/08/2026", "plus2.zip"), QString());

    // The page the update reads first: one link per archive, href Folder + zip, which is why a
    // full update costs seven requests, the page and six archives.
    QString page = QStringLiteral("<html><body>");
    for (const auto &[zip, csv] : archives)
        page += QStringLiteral("<a href=\"%1%2\">%2</a>\n").arg(Folder, zip);
    WriteAll(Made("page.html"), page.toUtf8() + "</body></html>\n");

    // The routes file is written before the site starts, with the whole site's default answers.
    ResetRoutes();
    FPort = Serve(FSite, FFiles.path(), FLines).value("https");
    QVERIFY(FPort > 0);
    // Points the program at the test's own authority, so it accepts the local site's certificate.
    qputenv(CarluneUpdate::AuthorityVariable, Made("ca.pem").toLocal8Bit());

    // The fake notification service, on a connection apart from the window's.
    FBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("fake-notifications"));
    QVERIFY2(FBus.isConnected(), "no session bus: run under dbus-run-session");
    QVERIFY(FBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    QVERIFY(FBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &FNotifications,
                                QDBusConnection::ExportAllSlots));
}

void UpdateControllerTest::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    End(FSite);
}

void UpdateControllerTest::init()
{
    ResetRoutes();
    UseBase(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(FPort)));
    FStore = std::make_unique<QTemporaryDir>();
    // The settings file is removed before QSettings opens it, so no answer or kept path leaks from
    // the previous test.
    QFile::remove(FFiles.filePath("reglages.ini"));
    FSettings = std::make_unique<QSettings>(FFiles.filePath("reglages.ini"), QSettings::IniFormat);
    // Calls are cleared here, while the service stays registered for the whole run.
    FNotifications.Calls.clear();
}

void UpdateControllerTest::cleanup()
{
    FSettings.reset();
    // Waits until no top-level widget is visible, so a window or box closing late does not show up
    // in the next test.
    QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().begin(),
                             QApplication::topLevelWidgets().end(),
                             [](QWidget *w) { return w->isVisible(); }));
}

void UpdateControllerTest::UseBase(const QUrl &base)
{
    qputenv(CarluneUpdate::BaseVariable, base.toString().toUtf8());
}

void UpdateControllerTest::ResetRoutes()
{
    // WholeSite's answers become the base again, dropping any slow, failing or swapped route a
    // test added.
    FRoutes = WholeSite();
    WriteRoutes(FFiles.path(), FRoutes);
}

void UpdateControllerTest::Route(const QString &path, const QJsonObject &route)
{
    FRoutes.insert(path, route);
    WriteRoutes(FFiles.path(), FRoutes);
}

qsizetype UpdateControllerTest::Requests() const
{
    return std::count_if(FLines.begin(), FLines.end(),
                         [](const QString &line) { return line.startsWith("REQ "); });
}

void UpdateControllerTest::Barrier()
{
    QNetworkAccessManager manager;
    // Its own request to /barriere, trusting ca.pem as the program does; the answer's content is
    // not looked at.
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/barriere").arg(FPort)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(Made("ca.pem")));
    request.setSslConfiguration(tls);
    QNetworkReply *reply = manager.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // Patience bounds the wait for the reply to finish; a timeout fails the test.
    QVERIFY(finished.wait(Patience));
    reply->deleteLater();
    // The reply alone is not enough: FLines fills from the site's output as it arrives, so this
    // waits until the site's log shows the barrier too.
    QTRY_VERIFY_WITH_TIMEOUT(FLines.join('\n').contains("GET /barriere"), Patience);
}

std::unique_ptr<MainWindow> UpdateControllerTest::NewWindow()
{
    auto window = std::make_unique<MainWindow>(*FSettings, Today);
    // The store is set right after construction, before any StartUp, OpenKept or UpdateNow uses
    // it.
    window->Updates().SetStoreFolder(FStore->path());
    return window;
}

CarluneUpdate::TUpdateReport UpdateControllerTest::Updated(MainWindow &window)
{
    // The spy exists before UpdateNow; Finished may already have come by the time UpdateNow
    // returns, so the wait runs only when the spy is still empty.
    QSignalSpy finished(&window.Updates(), &UpdateController::Finished);
    window.Updates().UpdateNow();
    if (finished.isEmpty() && !finished.wait(Patience))
        qFatal("the update did not end");
    return finished.takeFirst().at(0).value<CarluneUpdate::TUpdateReport>();
}

void UpdateControllerTest::theQuestionIsAnsweredByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Entrée : le bouton par défaut, non") << int(Qt::Key_Return) << 0 << false;
    QTest::newRow("Échap : non") << int(Qt::Key_Escape) << 0 << false;
    // A box's buttons' letters, pressed alone, as QMessageBox takes them.
    QTest::newRow("N : non") << int(Qt::Key_N) << 0 << false;
    QTest::newRow("O : oui") << int(Qt::Key_O) << 0 << true;
}

void UpdateControllerTest::theQuestionIsAnsweredByKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, yes);
    auto window = NewWindow();
    window->show();
    QSignalSpy finished(&window->Updates(), &UpdateController::Finished);
    // The barrier first, so every earlier request is counted in `before` and only the ones this
    // answer causes are compared.
    Barrier();
    const qsizetype before = Requests();
    // Made before StartUp so that its timer is already running when the question shows.
    QuestionAnswer answer{Qt::Key(key), Qt::KeyboardModifiers(modifiers)};
    window->Updates().StartUp(true);
    QTRY_VERIFY_WITH_TIMEOUT(!answer.Text.isEmpty(), Patience);
    QCOMPARE(answer.Text, QStringLiteral("Mettre à jour les tirages après chaque tirage ?"));
    QCOMPARE(answer.Default, QStringLiteral("&Non"));
    // A letter clicks its button with a short animation first.
    QTRY_VERIFY_WITH_TIMEOUT(FSettings->value("mises-a-jour/question-posee").toBool(), Patience);
    QCOMPARE(window->Updates().AutomaticAction()->isChecked(), yes);
    QCOMPARE(FSettings->value("mises-a-jour/apres-chaque-tirage").toBool(), yes);
    QVERIFY(FSettings->value("mises-a-jour/question-posee").toBool());
    if (yes) {
        // A yes starts the update at once: the page and six archives fetched, six archives kept.
        QVERIFY(finished.wait(Patience));
        // The page and the six archives.
        QCOMPARE(Requests() - before, 7);
        QCOMPARE(window->Updates().KeptArchives().size(), 6);
    } else {
        QVERIFY(!window->Updates().IsRunning());
        Barrier();
        // A no sends nothing: the only new request is the second barrier's own.
        QCOMPARE(Requests() - before, 1); // the barrier's own
        QVERIFY(window->Updates().KeptArchives().isEmpty());
    }
    // Asked once: a next start asks nothing.
    auto next = NewWindow();
    next->Updates().StartUp(true);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void UpdateControllerTest::noQuestionWhenAFileIsAskedOrDrawsAreKept()
{
    auto window = NewWindow();
    window->show();
    // A file asked on the command line: no question this time.
    window->Updates().StartUp(false);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!FSettings->value("mises-a-jour/question-posee").toBool());
    QVERIFY(!window->Updates().IsRunning());
    // Draws kept already (another program's update, or settings lost): the
    // window opens them and asks nothing.
    QVERIFY(Updated(*window).Ok);
    FSettings->clear();
    auto next = NewWindow();
    next->show();
    next->Updates().StartUp(true);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!next->Updates().IsRunning());
}

void UpdateControllerTest::updateNowShowsItsProgressThenEveryDrawSince2004()
{
    auto window = NewWindow();
    window->show();
    // The window must be active for the Ctrl+U shortcut sent next to reach it.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *progress = window->findChild<QProgressBar *>(QStringLiteral("ProgressionMiseAJour"));
    QVERIFY(progress != nullptr && !progress->isVisible());
    QList<int> values;
    QStringList formats;
    // Each progress value is recorded with the format showing at that moment, so the order and the
    // archive labels can be checked after.
    connect(progress, &QProgressBar::valueChanged, this, [&](int value) {
        values.append(value);
        formats.append(progress->format());
    });
    QSignalSpy finished(&window->Updates(), &UpdateController::Finished);
    // Ctrl+U, the menu's item.
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    // The bar and status show right after the shortcut, before the update ends.
    QVERIFY(progress->isVisible());
    QCOMPARE(Status(*window), QStringLiteral("Mise à jour des tirages en cours…"));
    QVERIFY(finished.wait(Patience));
    QVERIFY(!progress->isVisible());
    QVERIFY(!values.isEmpty());
    // Progress never goes back across archives; 6 * 1000 is the sixth archive's step, the last of
    // six.
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QVERIFY(values.back() >= 6 * 1000); // the current archive's step reached
    QVERIFY(formats.contains(QStringLiteral("Archive 6 sur 6 : %p %")));
    QVERIFY2(Status(*window).startsWith(QStringLiteral("Mise à jour terminée : ")) &&
                 Status(*window).endsWith(QStringLiteral(" tirages gardés.")),
             qPrintable(Status(*window)));
    // The window opened every archive kept, without a file chosen.
    QCOMPARE(window->Document()->Paths(), window->Updates().KeptArchives());
    // The first draw of the oldest archive is 13/02/2004 and the last kept is 19/05/2026, the
    // newest row of the test data.
    QVERIFY2(Summary(*window).startsWith(QStringLiteral("Période : du 13/02/2004 au 19/05/2026")),
             qPrintable(Summary(*window)));
    // A next start opens them as well.
    auto next = NewWindow();
    // OpenKept returns at once; the document arrives later, hence the wait.
    QVERIFY(next->Updates().OpenKept());
    QTRY_VERIFY_WITH_TIMEOUT(next->Document() != nullptr, Patience);
    QCOMPARE(next->Document()->LastDate(), QDate(2026, 5, 19));
}

void UpdateControllerTest::aCancelKeepsTheDrawsKept()
{
    auto window = NewWindow();
    window->show();
    QVERIFY(Updated(*window).Ok);
    QTRY_VERIFY_WITH_TIMEOUT(window->Document() != nullptr, Patience);
    // The current archive's bytes before the cancelled update, compared after it.
    const QByteArray kept = ReadAll(QDir(FStore->path()).filePath(Current));
    // A slow answer for the current archive keeps the update running long enough to be cancelled
    // within it.
    Route(Folder + Current, QJsonObject{{"slow", true}});
    auto *progress = window->findChild<QProgressBar *>(QStringLiteral("ProgressionMiseAJour"));
    QSignalSpy finished(&window->Updates(), &UpdateController::Finished);
    window->Updates().UpdateAction()->trigger();
    // Past 6 * 1000 means the sixth archive, the current one, is under way.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 6 * 1000, Patience);
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("AnnulerMiseAJour"));
    QVERIFY(cancel->isVisible());
    cancel->setFocus();
    // The cancel button is pressed by keyboard, with focus set on it first.
    QTest::keyClick(cancel, Qt::Key_Space);
    QVERIFY(!finished.isEmpty() || finished.wait(Patience));
    const auto report = finished.takeFirst().at(0).value<CarluneUpdate::TUpdateReport>();
    QVERIFY(report.Cancelled);
    QCOMPARE(Status(*window),
             QStringLiteral("Mise à jour annulée. Les tirages gardés s'arrêtent à celui du "
                            "19/05/2026."));
    // The cancelled download leaves the kept current archive exactly as it was.
    QCOMPARE(ReadAll(QDir(FStore->path()).filePath(Current)), kept);
    QVERIFY(!progress->isVisible());
    QVERIFY(window->Updates().UpdateAction()->isEnabled());
}

void UpdateControllerTest::aFailureKeepsTheDrawsKeptAndSaysUntilWhen_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the site's error") << "503"
                                      << "erreur du serveur (code HTTP 503)";
    QTest::newRow("no site answering") << "refused"
                                       << "a refusé la connexion";
}

void UpdateControllerTest::aFailureKeepsTheDrawsKeptAndSaysUntilWhen()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    // A first window fills the store with all six archives, so the failure below has draws to
    // keep.
    QVERIFY(Updated(*NewWindow()).Ok);
    // Declared outside the branch; in the refused case its port is listened on and closed again
    // before use.
    QTcpServer closed;
    if (failure == u"refused") {
        // A port that was listening, closed again: nothing answers there.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        UseBase(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)));
    } else {
        // The page answers with the given HTTP status, so the update fails at its first request.
        Route(PagePath, QJsonObject{{"status", failure.toInt()}});
    }
    // The next start: the draws kept shown, then the update.
    auto window = NewWindow();
    window->show();
    QVERIFY(window->Updates().OpenKept());
    QTRY_VERIFY_WITH_TIMEOUT(window->Document() != nullptr, Patience);
    // The paths shown before the failed update must be the same after it.
    const QStringList shown = window->Document()->Paths();
    const auto report = Updated(*window);
    QVERIFY(!report.Ok);
    const QString status = Status(*window);
    QVERIFY2(status.startsWith(QStringLiteral("La mise à jour a échoué : ")) &&
                 status.contains(reason) &&
                 status.endsWith(
                     QStringLiteral(". Les tirages gardés s'arrêtent à celui du 19/05/2026.")),
             qPrintable(status));
    QCOMPARE(window->Document()->Paths(), shown);
    QCOMPARE(window->Updates().KeptArchives().size(), 6);
}

void UpdateControllerTest::oneMoreDrawIsToldAndNotified()
{
    auto window = NewWindow();
    window->show();
    QVERIFY(Updated(*window).Ok);
    QTRY_VERIFY_WITH_TIMEOUT(window->Document() != nullptr, Patience);
    // The first update fills an empty store and sends no notification.
    QVERIFY(FNotifications.Calls.isEmpty()); // the first filling is no draw's news
    // Another window in front: the news is the desktop's to tell.
    window->hide();
    // The current archive now answers plus.zip, which holds one draw more, on 22/05/2026.
    Route(Folder + Current, QJsonObject{{"file", "plus.zip"}});
    const auto report = Updated(*window);
    QVERIFY2(report.Ok, qPrintable(report.Error));
    QCOMPARE(report.NewDraws, QStringList{"22/05/2026"});
    QCOMPARE(window->Document()->LastDate(), QDate(2026, 5, 22));
    // AmountText takes cents: 3220 gives the 32,20 € the 15th's payouts score on five grids.
    const QString wins =
        QStringLiteral("5 grilles gagnantes : ") + HistoryDocument::AmountText(3220);
    const QString line = QStringLiteral("Nouveau tirage du 22/05/2026 : ") + wins +
                         QStringLiteral(", gains à réclamer au plus tard le 21/08/2026.");
    const QStringList summary = Summary(*window).split('\n');
    QVERIFY2(summary.contains(line), qPrintable(Summary(*window)));
    // The window's memory of its openings counts it new, with its winnings.
    QVERIFY2(summary.contains(QStringLiteral("Nouveaux depuis la dernière ouverture : 1 tirage, ") +
                              HistoryDocument::AmountText(3220) + QStringLiteral(" de gains.")),
             qPrintable(Summary(*window)));
    QCOMPARE(Status(*window), QStringLiteral("Mise à jour terminée : 1 nouveau tirage. ") + line);
    // D-Bus is asynchronous, so the single notification is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(FNotifications.Calls.size(), 1, Patience);
    QCOMPARE(FNotifications.Calls[0][1], QStringLiteral("Tirage du 22/05/2026"));
    QCOMPARE(FNotifications.Calls[0][2], wins);

    // Turned off, the next draw's news is in the window only.
    window->Updates().NotifyAction()->trigger();
    QVERIFY(!FSettings->value("mises-a-jour/notifications", true).toBool());
    // plus2.zip adds 26/05/2026, the 12th's numbers, 4 grids and 26,30 €.
    Route(Folder + Current, QJsonObject{{"file", "plus2.zip"}});
    QCOMPARE(Updated(*window).NewDraws, QStringList{"26/05/2026"});
    QVERIFY2(Summary(*window).contains(QStringLiteral("Nouveau tirage du 26/05/2026 : 4 grilles "
                                                      "gagnantes : ") +
                                       HistoryDocument::AmountText(2630)),
             qPrintable(Summary(*window)));
    // A notification of the test's own, on the window's connection, comes
    // after any the window sent.
    QDBusMessage barrier = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    barrier << QStringLiteral("barriere") << 0u << QString() << QString() << QString()
            << QStringList() << QVariantMap() << -1;
    // Sent on the session bus connection the window uses, after which only this call may follow
    // the first notification.
    QVERIFY(QDBusConnection::sessionBus().send(barrier));
    QTRY_VERIFY_WITH_TIMEOUT(!FNotifications.Calls.isEmpty() &&
                                 FNotifications.Calls.back().front() == u"barriere",
                             Patience);
    // Two calls: the 22/05 draw's and the barrier; none came for 26/05.
    QCOMPARE(FNotifications.Calls.size(), 2);
}

// The player plays on Tuesdays: the new draw of Friday 22/05/2026 counts
// for nothing, and its news says so, with what it would have won and no
// day to claim it by, in the summary, the status bar and the notification.
void UpdateControllerTest::aDrawNotPlayedIsToldAsSuch()
{
    auto window = NewWindow();
    CarluneHistory::TPlayedDraws tuesdays;
    tuesdays.SetDays(CarluneHistory::TPlayedDays::Tuesdays);
    // Set before the first update, so the Friday draw is judged against Tuesdays only.
    window->SetPlayed(tuesdays);
    window->show();
    QVERIFY(Updated(*window).Ok);
    QTRY_VERIFY_WITH_TIMEOUT(window->Document() != nullptr, Patience);
    window->hide();
    Route(Folder + Current, QJsonObject{{"file", "plus.zip"}});
    QCOMPARE(Updated(*window).NewDraws, QStringList{"22/05/2026"});
    const QString wins = QStringLiteral("non joué, il aurait donné 5 grilles gagnantes : ") +
                         HistoryDocument::AmountText(3220);
    const QString line = QStringLiteral("Nouveau tirage du 22/05/2026 : ") + wins + u'.';
    const QStringList summary = Summary(*window).split('\n');
    QVERIFY2(summary.contains(line), qPrintable(Summary(*window)));
    // Not played, so the winnings counted new are zero, while the line above still tells the 32,20
    // € it would have given.
    QVERIFY2(summary.contains(QStringLiteral("Nouveaux depuis la dernière ouverture : 1 tirage, ") +
                              HistoryDocument::AmountText(0) + QStringLiteral(" de gains.")),
             qPrintable(Summary(*window)));
    QCOMPARE(Status(*window), QStringLiteral("Mise à jour terminée : 1 nouveau tirage. ") + line);
    QTRY_COMPARE_WITH_TIMEOUT(FNotifications.Calls.size(), 1, Patience);
    // The notification's body is the same text with its first letter made capital.
    QCOMPARE(FNotifications.Calls[0][2], u'N' + wins.mid(1));
}

CARLUNE_COMPONENT_TEST_MAIN(UpdateControllerTest)
#include "UpdateControllerTest.moc"
