#include "update/ArchiveAddresses.h"

#include <QRegularExpression>
#include <QSet>
#include <QtGlobal>

namespace CarluneUpdate {

namespace {

// The operator's results page, "historique" of EuroMillions – My Million,
// which lists the archives. Source: the README of the public repository
// hbernard80/euromillions-git (dated 02/2026), which imports its files from
// this page; seen there in a stored copy, read on 2026-12-17.
constexpr char OperatorPage[] =
    "https://www.fdj.fr/jeux-de-tirage/euromillions-my-million/historique";

// Where the six archives were published. Source: the public repository
// nick-voisin/frenchlottery, euromillions/results.py (commit a8e9274d),
// which downloads these six addresses in this order; seen in the stored copy
// read on 2026-12-17. Another public script (TeodorKolev/Lotto,
// environments.py) names the current archive at an address of the
// operator's draw service instead: addresses move, which is why the page's
// links are read first and these are only what is asked when the page no
// longer lists an archive.
constexpr char OperatorArchiveFolder[] = "https://media.fdj.fr/static/csv/euromillions/";

// Where the page and the archives sit below a base given by the environment.
constexpr char PagePath[] = "jeux-de-tirage/euromillions-my-million/historique";
constexpr char ArchivePath[] = "static/csv/euromillions/";

QUrl Origin(const QUrl &url)
{
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port(url.scheme() == QLatin1String("https") ? 443 : -1));
    return origin;
}

QString DecodedAttribute(QString value)
{
    // The entities an address may hold in HTML; "&amp;" last, so that
    // "&amp;lt;" stays "&lt;".
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&#39;"), QLatin1String("'"));
    value.replace(QLatin1String("&#x2F;"), QLatin1String("/"), Qt::CaseInsensitive);
    value.replace(QLatin1String("&#47;"), QLatin1String("/"));
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value.trimmed();
}

TArchiveAddresses AddressesOf(const QUrl &page, const QUrl &archiveFolder)
{
    TArchiveAddresses addresses;
    addresses.Page = page;
    for (const TKnownArchive &archive : KnownArchives())
        addresses.Archives.append(archiveFolder.resolved(QUrl(archive.FileName)));
    addresses.AcceptedOrigins = {Origin(page)};
    if (Origin(archiveFolder) != Origin(page))
        addresses.AcceptedOrigins.append(Origin(archiveFolder));
    return addresses;
}

} // namespace

const QList<TKnownArchive> &KnownArchives()
{
    // The periods of the game's rules (src/core/GamePeriods.cpp has their
    // sources); each archive is named after the month its period starts.
    static const QList<TKnownArchive> archives = {
        {QStringLiteral("euromillions_200402.zip"), QStringLiteral("2004 – 2011"), true},
        {QStringLiteral("euromillions_201105.zip"), QStringLiteral("2011 – 2014"), true},
        {QStringLiteral("euromillions_201402.zip"), QStringLiteral("2014 – 2016"), true},
        {QStringLiteral("euromillions_201609.zip"), QStringLiteral("2016 – 2019"), true},
        {QStringLiteral("euromillions_201902.zip"), QStringLiteral("2019 – 2020"), true},
        {QStringLiteral("euromillions_202002.zip"), QStringLiteral("depuis février 2020"), false},
    };
    return archives;
}

TArchiveAddresses ArchiveAddressesBelow(const QUrl &base)
{
    if (!base.isValid() || base.scheme() != QLatin1String("https") || base.host().isEmpty()) {
        TArchiveAddresses refused;
        refused.Problem = QStringLiteral("l'adresse %1 donnée par %2 est refusée : seule une "
                                         "adresse https est acceptée")
                              .arg(base.toDisplayString(), QLatin1String(BaseVariable));
        return refused;
    }
    QUrl folder = base;
    if (!folder.path().endsWith(QLatin1Char('/')))
        folder.setPath(folder.path() + QLatin1Char('/'));
    return AddressesOf(folder.resolved(QUrl(QLatin1String(PagePath))),
                       folder.resolved(QUrl(QLatin1String(ArchivePath))));
}

TArchiveAddresses ArchiveAddresses()
{
    const QString base = qEnvironmentVariable(BaseVariable);
    TArchiveAddresses addresses = base.isEmpty()
                                      ? AddressesOf(QUrl(QLatin1String(OperatorPage)),
                                                    QUrl(QLatin1String(OperatorArchiveFolder)))
                                      : ArchiveAddressesBelow(QUrl(base, QUrl::StrictMode));
    addresses.AuthorityFile = qEnvironmentVariable(AuthorityVariable);
    return addresses;
}

bool IsAccepted(const QUrl &url, const QList<QUrl> &origins)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && origins.contains(Origin(url));
}

QList<QUrl> ArchiveLinks(const QByteArray &html, const QUrl &pageUrl, const QList<QUrl> &origins)
{
    // An <a> tag's href, quoted either way or not at all (HTML Living
    // Standard, 13.1.2.3 "Attributes"); an unquoted value may hold "=", as
    // browsers read it (13.2.5.40, a parse error they get past).
    static const QRegularExpression anchor(
        QStringLiteral(R"re(<a\s[^>]*?(?<=\s)href\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'<>`]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QUrl> links;
    QSet<QUrl> seen;
    const QString page = QString::fromUtf8(html);
    for (auto match = anchor.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        QString href = found.captured(1);
        if (href.isEmpty())
            href = found.captured(2);
        if (href.isEmpty())
            href = found.captured(3);
        const QUrl link = pageUrl.resolved(QUrl(DecodedAttribute(href)));
        if (!link.fileName().endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            continue;
        if (!IsAccepted(link, origins) || seen.contains(link))
            continue;
        seen.insert(link);
        links.append(link);
    }
    return links;
}

qsizetype KnownArchiveOf(const QUrl &url)
{
    const QString name = url.fileName();
    const QList<TKnownArchive> &archives = KnownArchives();
    for (qsizetype i = 0; i < archives.size(); ++i)
        if (archives[i].FileName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace CarluneUpdate
