/*
 * Fetches one https address for its caller. Get resets the state and sends; OnMetaData and
 * OnReadyRead bound the body; Done either follows a redirect through Redirect and Send or emits
 * Finished with a body, a 304 or a French error. Every stop goes through Fail, which records the
 * first error and aborts the reply, whose finished signal then reaches Done. FWhole bounds the
 * whole Get, redirects included, while the request's transfer timeout bounds each silence.
 */
#include "update/Fetcher.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <algorithm>
#include <iterator>

namespace CarluneUpdate {

namespace {

QString Seconds(std::chrono::milliseconds time)
{
    // Milliseconds become seconds with three significant digits and a French decimal comma: 1500
    // ms gives "1,5 s", 30000 ms gives "30 s".
    const double seconds = double(time.count()) / 1000.0;
    return QStringLiteral("%1 s").arg(QLocale(QLocale::French).toString(seconds, 'g', 3));
}

QString MiB(qint64 bytes) { return QStringLiteral("%1 Mio").arg(bytes / (1024 * 1024)); }

// What went wrong, in words a player reads: Qt's own texts are English.
QString NetworkError(QNetworkReply::NetworkError error, const QUrl &url, const TFetchLimits &limits)
{
    const QString host = url.host();
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("le serveur %1 a refusé la connexion").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("le serveur %1 a fermé la connexion avant la fin de l'envoi")
            .arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("le serveur %1 est introuvable (pas de réseau ?)").arg(host);
    case QNetworkReply::TimeoutError:
        return QStringLiteral("le serveur %1 ne répond pas").arg(host);
    // Done tests FFailure before the reply's error, so the aborts made through Fail never reach
    // this case.
    case QNetworkReply::OperationCanceledError:
        // Ended by the transfer timeout: the only abort not made here.
        return QStringLiteral("le serveur %1 n'a rien envoyé pendant %2 : demande abandonnée")
            .arg(host, Seconds(limits.Silence));
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("connexion sécurisée impossible avec %1 : son certificat n'est pas "
                              "reconnu")
            .arg(host);
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("trop de redirections (plus de %1) depuis %2")
            .arg(limits.MostRedirects)
            .arg(url.toDisplayString());
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("redirection vers une adresse non sécurisée refusée");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("le serveur mandataire (proxy) du système ne laisse pas passer la "
                              "demande");
    default:
        return QStringLiteral("échec de la connexion à %1 (erreur réseau %2)")
            .arg(host)
            .arg(int(error));
    }
}

QString StatusError(int status, const QUrl &url)
{
    QString what;
    if (status == 404 || status == 410)
        what = QStringLiteral("introuvable");
    else if (status == 401 || status == 403)
        what = QStringLiteral("accès refusé");
    else if (status >= 500)
        what = QStringLiteral("erreur du serveur");
    else
        what = QStringLiteral("réponse inattendue");
    return QStringLiteral("%1 : %2 (code HTTP %3)").arg(url.toDisplayString(), what).arg(status);
}

} // namespace

// CARLUNE_VERSION must expand to a string literal, which is joined to the prefix at compile time.
QByteArray UserAgent() { return QByteArrayLiteral("Carlune36/" CARLUNE_VERSION); }

Fetcher::Fetcher(const QString &authorityFile, QObject *parent)
    : QObject(parent), FManager(new QNetworkAccessManager(this))
{
    // The proxy the system names, as a browser would use it.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // Redirects are followed here, each checked (Redirect): https only,
    // never twice to one address, bounded. Qt 6.4's own following, with
    // its UserVerifiedRedirectPolicy, ended the second redirect of a chain
    // with no error and a status of 100.
    FManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // An empty name means no extra authorities; a file that cannot be opened, or that holds no PEM
    // certificate, leaves a problem text instead.
    if (!authorityFile.isEmpty()) {
        QFile file(authorityFile);
        if (!file.open(QIODevice::ReadOnly))
            FAuthorityProblem = QStringLiteral("le fichier d'autorités %1 est illisible : %2")
                                    .arg(authorityFile, file.errorString());
        else
            FAuthorities = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
        if (FAuthorityProblem.isEmpty() && FAuthorities.isEmpty())
            FAuthorityProblem =
                QStringLiteral("le fichier d'autorités %1 ne contient aucun certificat")
                    .arg(authorityFile);
    }
    FWhole.setSingleShot(true);
    // On the overall timeout the failure goes through Fail, which aborts the reply so that Done
    // reports it.
    connect(&FWhole, &QTimer::timeout, this, [this] {
        Fail(QStringLiteral("%1 n'a pas été reçu en entier dans les %2 permises")
                 .arg(FUrl.toDisplayString(), Seconds(FLimits.Whole)));
    });
}

Fetcher::~Fetcher()
{
    // Disconnecting first keeps the abort's finished signal from running Done, and emitting
    // Finished, on an object being destroyed.
    if (FReply) {
        FReply->disconnect(this);
        FReply->abort();
    }
}

void Fetcher::Get(const QUrl &url, const TValidators &kept)
{
    Q_ASSERT(!FReply);
    FUrl = url;
    FBody.clear();
    FRedirects = 0;
    // The first address counts as visited, so a redirect back to it is treated as a loop.
    FVisited = {url};
    FFailure.clear();
    if (url.scheme() != QLatin1String("https")) {
        FFailure = QStringLiteral("adresse %1 refusée : seule une adresse https est demandée")
                       .arg(url.toDisplayString());
        // Because the call is queued, Done runs after Get returns and finds no reply, so the
        // caller hears of the refusal through Finished like any other result.
        QMetaObject::invokeMethod(this, &Fetcher::Done, Qt::QueuedConnection);
        return;
    }
    FKept = kept;
    // Started once per Get, the timer spans every redirect; Send does not restart it.
    FWhole.start(FLimits.Whole);
    Send(url);
}

void Fetcher::Send(const QUrl &url)
{
    // Cleared on each hop, so the body of a redirect response never ends up before the final one.
    FBody.clear();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Qt aborts the reply with OperationCanceledError when no data arrives for this many
    // milliseconds.
    request.setTransferTimeout(int(FLimits.Silence.count()));
    // Sent on every hop, the validators of the copy kept let the server answer 304 instead of
    // sending the body.
    if (!FKept.ETag.isEmpty())
        request.setRawHeader("If-None-Match", FKept.ETag.toLatin1());
    if (!FKept.LastModified.isEmpty())
        request.setRawHeader("If-Modified-Since", FKept.LastModified.toLatin1());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!FAuthorities.isEmpty())
        tls.addCaCertificates(FAuthorities);
    request.setSslConfiguration(tls);

    FReply = FManager->get(request);
    connect(FReply, &QNetworkReply::metaDataChanged, this, &Fetcher::OnMetaData);
    connect(FReply, &QNetworkReply::readyRead, this, &Fetcher::OnReadyRead);
    connect(FReply, &QNetworkReply::finished, this, &Fetcher::Done);
    connect(FReply, &QNetworkReply::downloadProgress, this, &Fetcher::Progress);
}

void Fetcher::Abort() { Fail(QStringLiteral("demande annulée")); }

void Fetcher::Fail(const QString &error)
{
    // The first failure wins: later calls, such as a timeout after a refused length, change
    // nothing.
    if (!FFailure.isEmpty())
        return;
    FFailure = error;
    if (FReply)
        FReply->abort(); // finished follows, and Done
}

bool Fetcher::Redirect(const QUrl &url)
{
    // Checked in this order: scheme, then loop, then count, so a loop is named as one and does not
    // use up a redirect.
    if (url.scheme() != QLatin1String("https")) {
        FFailure = QStringLiteral("%1 renvoie vers %2, une adresse non sécurisée : refusé")
                       .arg(FUrl.toDisplayString(), url.toDisplayString());
        return false;
    }
    if (FVisited.contains(url)) {
        FFailure = QStringLiteral("boucle de redirections : %1 renvoie vers %2, déjà demandée")
                       .arg(FUrl.toDisplayString(), url.toDisplayString());
        return false;
    }
    // With MostRedirects at 5, the sixth redirect makes FRedirects 6 and is refused.
    if (++FRedirects > FLimits.MostRedirects) {
        FFailure = QStringLiteral("trop de redirections (plus de %1) depuis %2")
                       .arg(FLimits.MostRedirects)
                       .arg(FUrl.toDisplayString());
        return false;
    }
    FVisited.append(url);
    Send(url);
    return true;
}

void Fetcher::OnMetaData()
{
    const QVariant length = FReply->header(QNetworkRequest::ContentLengthHeader);
    // A Content-Length above the bound fails before any body arrives; with no such header,
    // OnReadyRead alone enforces the bound.
    if (length.isValid() && length.toLongLong() > FLimits.MostBytes)
        Fail(QStringLiteral("%1 annonce %2 : plus que les %3 permis, refusé")
                 .arg(FUrl.toDisplayString(), MiB(length.toLongLong()), MiB(FLimits.MostBytes)));
}

void Fetcher::OnReadyRead()
{
    if (!FFailure.isEmpty())
        return;
    const qint64 available = FReply->bytesAvailable();
    // The check comes before the read, so FBody never holds more than MostBytes: with a 64 MiB
    // bound, 63 MiB read and 2 MiB waiting, it fails.
    if (FBody.size() + available > FLimits.MostBytes) {
        Fail(QStringLiteral("%1 envoie plus que les %2 permis : refusé")
                 .arg(FUrl.toDisplayString(), MiB(FLimits.MostBytes)));
        return;
    }
    FBody += FReply->read(available);
}

void Fetcher::Done()
{
    TFetchResult result;
    result.Url = FUrl;
    // Taking the reply out of FReply first lets Redirect's Send store a new one; deleteLater is
    // used because the reply is still inside its own finished signal.
    if (QNetworkReply *reply = FReply) {
        FReply = nullptr;
        reply->disconnect(this);
        reply->deleteLater();
        result.Url = reply->url();
        result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (FFailure.isEmpty() && reply->error() == QNetworkReply::NoError && reply->isReadable())
            FBody += reply->readAll();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        static constexpr int Redirects[] = {301, 302, 303, 307, 308};
        if (FFailure.isEmpty() && reply->error() == QNetworkReply::NoError &&
            std::find(std::begin(Redirects), std::end(Redirects), result.Status) !=
                std::end(Redirects)) {
            const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
            // With no Location the redirect fails; a relative one is resolved against the replying
            // address before Redirect checks it.
            if (location.isEmpty())
                FFailure = QStringLiteral("%1 renvoie ailleurs sans dire où")
                               .arg(result.Url.toDisplayString());
            else if (Redirect(result.Url.resolved(location)))
                return; // Done again, for the new address
        }
        // A redirect refused by Redirect lands here with FFailure set, as does any failure made
        // through Fail.
        if (!FFailure.isEmpty()) {
            // Said above, by a check here.
        } else if (result.Status == 304) {
            result.Outcome = TFetchResult::TOutcome::NotModified;
        } else if (result.Status >= 400) {
            // HTTP statuses of 400 and above are named before Qt's network error for them, so a
            // 404 reads as "introuvable".
            FFailure = StatusError(result.Status, result.Url);
        } else if (reply->error() != QNetworkReply::NoError) {
            // With no HTTP answer the status attribute reads 0, as when the host is not found, and
            // Qt's error names the cause.
            FFailure = NetworkError(reply->error(), result.Url, FLimits);
        } else if (result.Status != 200) {
            // A 200 is the only success left; a 204, or a 300 that is not followed, gets
            // StatusError.
            FFailure = StatusError(result.Status, result.Url);
        } else if (length.isValid() && length.toLongLong() != FBody.size()) {
            // A body shorter or longer than its Content-Length is refused: 600 bytes of an
            // announced 1000 give "(600 octets sur 1000)".
            FFailure = QStringLiteral("%1 reçu en partie (%2 octets sur %3)")
                           .arg(result.Url.toDisplayString())
                           .arg(FBody.size())
                           .arg(length.toLongLong());
        } else {
            result.Outcome = TFetchResult::TOutcome::Body;
            result.Body = std::move(FBody);
            // Each is empty when the server sent none; given back to Get as kept, they become
            // Send's If-None-Match and If-Modified-Since.
            result.Validators = {QString::fromLatin1(reply->rawHeader("ETag")),
                                 QString::fromLatin1(reply->rawHeader("Last-Modified"))};
        }
    }
    // This is reached only when no redirect is followed, so the overall timer stops only for the
    // final answer.
    FWhole.stop();
    FBody.clear();
    if (result.Outcome == TFetchResult::TOutcome::Failed)
        result.Error = FFailure;
    emit Finished(result);
}

} // namespace CarluneUpdate
