// The addresses asked, and the archive links read from a results page.
#include "update/ArchiveAddresses.h"

#include <QTest>

using namespace CarluneUpdate;

class ArchiveAddressesTest : public QObject {
    Q_OBJECT
  private slots:
    // With the base variable unset, the page is https and there is one archive address per known
    // archive. Each address is accepted by the origins and maps back to its own index.
    void operatorAddresses()
    {
        qunsetenv(BaseVariable);
        const TArchiveAddresses addresses = ArchiveAddresses();
        QVERIFY(addresses.Problem.isEmpty());
        QCOMPARE(addresses.Page.scheme(), QStringLiteral("https"));
        QCOMPARE(addresses.Archives.size(), KnownArchives().size());
        for (qsizetype i = 0; i < addresses.Archives.size(); ++i) {
            QVERIFY(IsAccepted(addresses.Archives[i], addresses.AcceptedOrigins));
            QCOMPARE(KnownArchiveOf(addresses.Archives[i]), i);
        }
        // Only the last period goes on.
        for (qsizetype i = 0; i + 1 < KnownArchives().size(); ++i)
            QVERIFY(KnownArchives()[i].Closed);
        QVERIFY(!KnownArchives().back().Closed);
    }

    // Rows with an empty page expect a refusal: a Problem naming the variable, and no archives.
    void baseSetting_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("page"); // empty: refused
        QTest::addColumn<QString>("current");
        // A port in the base is kept in both the page and the archive addresses.
        QTest::newRow("https with a port")
            << "https://127.0.0.1:8443"
            << "https://127.0.0.1:8443/jeux-de-tirage/euromillions-my-million/historique"
            << "https://127.0.0.1:8443/static/csv/euromillions/euromillions_202002.zip";
        // A path in the base becomes the prefix of both the page and the archive paths.
        QTest::newRow("below a folder")
            << "https://example.test/miroir"
            << "https://example.test/miroir/jeux-de-tirage/euromillions-my-million/historique"
            << "https://example.test/miroir/static/csv/euromillions/euromillions_202002.zip";
        // Plain http, a base without a host and a base that is not an address are all refused.
        QTest::newRow("plain http refused") << "http://127.0.0.1:8080/"
                                            << ""
                                            << "";
        QTest::newRow("no host refused") << "https:///x"
                                         << ""
                                         << "";
        QTest::newRow("not an address") << "ftp:tirages"
                                        << ""
                                        << "";
    }
    void baseSetting()
    {
        QFETCH(QString, base);
        QFETCH(QString, page);
        QFETCH(QString, current);
        // The variable is set only for this call and unset at once, so later slots see the default
        // addresses.
        qputenv(BaseVariable, base.toUtf8());
        const TArchiveAddresses addresses = ArchiveAddresses();
        qunsetenv(BaseVariable);
        if (page.isEmpty()) {
            QVERIFY(addresses.Problem.contains(QLatin1String(BaseVariable)));
            QVERIFY(addresses.Archives.isEmpty());
            return;
        }
        QVERIFY2(addresses.Problem.isEmpty(), qPrintable(addresses.Problem));
        QCOMPARE(addresses.Page.toString(), page);
        // The last archive address is the current one, euromillions_202002.zip under the base.
        QCOMPARE(addresses.Archives.back().toString(), current);
        // With a base, exactly one origin is accepted.
        QCOMPARE(addresses.AcceptedOrigins.size(), 1);
    }

    void authoritySetting()
    {
        // The authority file is taken from the variable as it stands, and is empty once the
        // variable is unset.
        qputenv(AuthorityVariable, "/tmp/ca.pem");
        QCOMPARE(ArchiveAddresses().AuthorityFile, QStringLiteral("/tmp/ca.pem"));
        qunsetenv(AuthorityVariable);
        QVERIFY(ArchiveAddresses().AuthorityFile.isEmpty());
    }

    void archiveLinks_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QStringList>("links");
        const QString media = QStringLiteral("https://media.example.test/static/csv/euromillions/");
        // An absolute https link on an accepted origin is kept unchanged.
        QTest::newRow("absolute, on the archives' host")
            << QByteArray("<a class=\"x\" "
                          "href=\"https://media.example.test/static/csv/euromillions/"
                          "euromillions_202002.zip\">2020</a>")
            << QStringList{media + "euromillions_202002.zip"};
        // Attribute names and quotes are read in any case. A relative href resolves against the
        // page, a root-relative one against the page's host, and ".ZIP" counts as a zip.
        QTest::newRow("relative to the page, and root-relative")
            << QByteArray("<A HREF='archives/euromillions_201902.zip'>x</A> <a "
                          "href=\"/static/a.ZIP\">y</a>")
            << QStringList{"https://www.example.test/resultats/archives/euromillions_201902.zip",
                           "https://www.example.test/static/a.ZIP"};
        // A scheme-relative "//" link takes the page's https, and &amp; is decoded. The same link
        // given twice, quoted or not, is listed only once.
        QTest::newRow("unquoted, with entities, each once")
            << QByteArray("<a href=//media.example.test/z.zip?v=1&amp;w=2>a</a><a "
                          "href=\"//media.example.test/z.zip?v=1&amp;w=2\">b</a>")
            << QStringList{"https://media.example.test/z.zip?v=1&w=2"};
        // All are left: plain http, a host outside the origins, port 8443 against origins on 443,
        // a .csv, a <link> rather than an anchor, and a data-href attribute.
        QTest::newRow("plain http, another host, another port, no zip: left")
            << QByteArray("<a href=\"http://media.example.test/a.zip\"></a>\n"
                          "<a href=\"https://evil.example.test/a.zip\"></a>\n"
                          "<a href=\"https://media.example.test:8443/a.zip\"></a>\n"
                          "<a href=\"https://media.example.test/a.csv\"></a>\n"
                          "<link href=\"https://media.example.test/b.zip\">\n"
                          "<a data-href=\"x.zip\" title=\"y\">")
            << QStringList{};
        QTest::newRow("no link at all")
            << QByteArray("<html><body>Rien</body></html>") << QStringList{};
    }
    void archiveLinks()
    {
        QFETCH(QByteArray, html);
        QFETCH(QStringList, links);
        const QUrl page(QStringLiteral("https://www.example.test/resultats/historique"));
        // The origins name port 443 explicitly, and must match https links that give no port.
        const QList<QUrl> origins{QUrl("https://www.example.test:443"),
                                  QUrl("https://media.example.test:443")};
        QStringList found;
        for (const QUrl &url : ArchiveLinks(html, page, origins))
            found.append(url.toString());
        QCOMPARE(found, links);
    }
};

// Runs the slots without a GUI. The moc file is included because the Q_OBJECT class is declared in
// this .cpp.
QTEST_GUILESS_MAIN(ArchiveAddressesTest)
#include "ArchiveAddressesTest.moc"
