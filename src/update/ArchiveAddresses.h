// Where the operator's draw archives come from: its results page and the six
// ZIPs it lists, one per period of the game's rules; the setting that moves
// them all to another address; and the reading of the page's links.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace CarluneUpdate {

// The environment variable naming another base address (https only), for the
// tests and for the day the operator moves: the page and the archives are
// then asked of it, at their paths below it.
inline constexpr char BaseVariable[] = "CARLUNE_UPDATE_BASE";
// The environment variable naming a PEM file of certificate authorities
// trusted beside the system's, for the tests' own authority.
inline constexpr char AuthorityVariable[] = "CARLUNE_UPDATE_CA";

// One archive of the operator: a period of the game's rules.
struct TKnownArchive {
    // The file name it is published under, and kept under in the store: the
    // store's names come from this table only, never from a page.
    QString FileName;
    QString Period; // in French, as the results page names it
    // A closed period's archive no longer changes: fetched once and kept.
    bool Closed = true;
};

// The six archives, oldest first; the last one is the current period's.
const QList<TKnownArchive> &KnownArchives();

// The addresses asked: the results page, the archives, and which links of
// the page are taken (https on one of these hosts and ports).
struct TArchiveAddresses {
    QUrl Page;
    QList<QUrl> Archives;        // in the order of KnownArchives()
    QList<QUrl> AcceptedOrigins; // scheme, host and port only
    QString AuthorityFile;       // empty: the system's authorities only
    QString Problem;             // a setting refused, in French; empty when none
};

// The operator's addresses, or those of the environment's settings.
TArchiveAddresses ArchiveAddresses();
// The same below `base` (https, else Problem says why).
TArchiveAddresses ArchiveAddressesBelow(const QUrl &base);

// Whether `url` is https on one of `origins` (same host, same port).
bool IsAccepted(const QUrl &url, const QList<QUrl> &origins);

// The archive links of a results page: each href of an <a> naming a ".zip",
// resolved against `pageUrl`, kept when IsAccepted; in page order, each once.
QList<QUrl> ArchiveLinks(const QByteArray &html, const QUrl &pageUrl, const QList<QUrl> &origins);

// The place in KnownArchives() of the archive at `url`, by its file name, or
// -1 when it is none of them.
qsizetype KnownArchiveOf(const QUrl &url);

} // namespace CarluneUpdate
