// One HTTPS request for a page or an archive, bounded in every way the
// network can stretch it: https only (a redirect to plain HTTP refused),
// few redirects, a time without a byte and a time in all, a size; the
// system's proxy; conditional on what was kept.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace CarluneUpdate {

// Far above the real archives (the current one is under 1 MiB in 2026).
inline constexpr qint64 MostDownloadBytes = 32 * 1024 * 1024;
inline constexpr int MostRedirects = 5;

struct TFetchLimits {
    qint64 MostBytes = MostDownloadBytes;
    int MostRedirects = CarluneUpdate::MostRedirects;
    // No byte for this long ends the request (QNetworkRequest::setTransferTimeout).
    std::chrono::milliseconds Silence{30'000};
    // The whole request, connection included, ends after this long.
    std::chrono::milliseconds Whole{180'000};
};

// What a previous answer said of the copy kept, sent back to be told
// whether anything changed.
struct TValidators {
    QString ETag;
    QString LastModified;
};

struct TFetchResult {
    enum class TOutcome { Body, NotModified, Failed };
    TOutcome Outcome = TOutcome::Failed;
    QUrl Url; // where the answer came from, after redirects
    QByteArray Body;
    TValidators Validators; // of the answer
    int Status = 0;         // HTTP status, 0 when none came
    QString Error;          // in French, when Failed
};

// The program's name and version, as every request names them.
QByteArray UserAgent();

class Fetcher : public QObject {
    Q_OBJECT
  public:
    // `authorityFile`: a PEM file of authorities trusted beside the
    // system's; empty for none.
    explicit Fetcher(const QString &authorityFile, QObject *parent = nullptr);
    ~Fetcher() override;

    void SetLimits(const TFetchLimits &limits) { FLimits = limits; }
    const TFetchLimits &Limits() const { return FLimits; }
    // Why the authority file cannot be used; empty when it can or is none.
    const QString &AuthorityProblem() const { return FAuthorityProblem; }

    // Starts one request; Finished follows, once. One request at a time.
    void Get(const QUrl &url, const TValidators &kept = {});
    void Abort();

  signals:
    // Bytes received of the answer under way, and those it announced (-1
    // when it announced none); a redirect starts again from 0.
    void Progress(qint64 received, qint64 total);
    void Finished(const CarluneUpdate::TFetchResult &result);

  private:
    void Fail(const QString &error);
    void Done();
    void Send(const QUrl &url);
    // Follows a redirect to `url`, or says in FFailure why not.
    bool Redirect(const QUrl &url);
    void OnReadyRead();
    void OnMetaData();

    QNetworkAccessManager *FManager;
    QPointer<QNetworkReply> FReply;
    TFetchLimits FLimits;
    QList<QSslCertificate> FAuthorities;
    QString FAuthorityProblem;
    QUrl FUrl;
    TValidators FKept;
    QByteArray FBody;
    int FRedirects = 0;
    QList<QUrl> FVisited; // the request's address and those it was sent to
    QString FFailure;     // set when the request was ended by a check here
    QTimer FWhole;
};

} // namespace CarluneUpdate
