/*
 * Keeps archives in one folder with a JSON index of their origin and checksum, writing each file
 * whole through QSaveFile. Load fills an in-memory map from index.json; Has, Entry and IsIntact
 * answer from that map, and IsIntact also hashes the file on disk. Keep and Touch change the map
 * and rewrite the whole index, and both expect Lock to have been taken first. When the index write
 * fails they put the map back as it was, so it keeps matching the index on disk. Error holds the
 * French text of the last failure.
 */
#include "update/Store.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace CarluneUpdate {

namespace {

constexpr char IndexName[] = "index.json";
constexpr char LockName[] = "update.lock";
constexpr int IndexVersion = 1;

// A name the store writes: one of its own, never a path.
bool IsPlainName(const QString &name)
{
    // Letters, digits, underscore, hyphen and dot only, with no leading dot, so no separator can
    // get in; the second test also refuses ".." anywhere, e.g. "a..zip".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*$"));
    return plain.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QJsonObject ToJson(const TStoreEntry &entry)
{
    // These field names must match those FromJson reads; LastCheck is stored in UTC as ISO 8601.
    return {{QStringLiteral("url"), entry.Url.toString()},
            {QStringLiteral("etag"), entry.ETag},
            {QStringLiteral("lastModified"), entry.LastModified},
            {QStringLiteral("sha256"), entry.Sha256},
            {QStringLiteral("draws"), entry.Draws},
            {QStringLiteral("lastDraw"), entry.LastDraw},
            {QStringLiteral("lastCheck"), entry.LastCheck.toUTC().toString(Qt::ISODate)}};
}

TStoreEntry FromJson(const QJsonObject &json)
{
    // A missing or mistyped field reads as an empty string, 0 or an invalid QDateTime, so a
    // partial entry still loads; an empty sha256 then matches no file's hash.
    TStoreEntry entry;
    entry.Url = QUrl(json.value(QStringLiteral("url")).toString());
    entry.ETag = json.value(QStringLiteral("etag")).toString();
    entry.LastModified = json.value(QStringLiteral("lastModified")).toString();
    entry.Sha256 = json.value(QStringLiteral("sha256")).toString();
    entry.Draws = json.value(QStringLiteral("draws")).toInt();
    entry.LastDraw = json.value(QStringLiteral("lastDraw")).toString();
    entry.LastCheck =
        QDateTime::fromString(json.value(QStringLiteral("lastCheck")).toString(), Qt::ISODate);
    return entry;
}

} // namespace

QString Sha256(const QByteArray &bytes)
{
    // Lowercase hexadecimal, 64 characters, the form compared with the index's sha256.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The folder is normalized once, so PathOf and the lock path are built on the same form.
Store::Store(const QString &folder) : FFolder(QDir::cleanPath(folder)) {}

// The lock goes with the Store, so an update ended any way leaves no lock held by this program.
Store::~Store() { Unlock(); }

bool Store::Lock(int wait)
{
    // Asking again while the lock is held succeeds at once without taking a second lock.
    if (FLock && FLock->isLocked())
        return true;
    if (!QDir().mkpath(FFolder)) {
        FError = QStringLiteral("impossible de créer le dossier %1").arg(FFolder);
        return false;
    }
    FLock = std::make_unique<QLockFile>(QDir(FFolder).filePath(QLatin1String(LockName)));
    // An update may hold the lock for minutes: never stale by age, as
    // QLockFile's documentation advises for a lock held long; a lock whose
    // program died is still taken over (QLockFile checks its process id).
    FLock->setStaleLockTime(0);
    // With the default wait of 0 this tries once and returns at once.
    if (FLock->tryLock(wait))
        return true;
    // LockFailedError means a live process holds the lock; any other error is reported as the
    // folder not being lockable.
    FError = FLock->error() == QLockFile::LockFailedError
                 ? QStringLiteral("une autre mise à jour des archives est en cours")
                 : QStringLiteral("impossible de verrouiller le dossier %1").arg(FFolder);
    // FLock stays null after a failure, so the assertions in Keep and Touch catch a write made
    // without the lock.
    FLock.reset();
    return false;
}

void Store::Unlock()
{
    if (FLock)
        FLock->unlock();
    FLock.reset();
}

void Store::Load()
{
    // Cleared first, so a missing, unreadable or non-JSON index leaves the map empty rather than
    // holding an earlier Load's entries; a document that is not an object reads as an empty
    // object.
    FEntries.clear();
    QFile file(QDir(FFolder).filePath(QLatin1String(IndexName)));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject index = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject archives = index.value(QStringLiteral("archives")).toObject();
    // Keys that are not plain names are dropped, so no entry can make PathOf point outside the
    // folder.
    for (auto it = archives.begin(); it != archives.end(); ++it)
        if (IsPlainName(it.key()))
            FEntries.insert(it.key(), FromJson(it.value().toObject()));
}

QString Store::PathOf(const QString &fileName) const
{
    Q_ASSERT(IsPlainName(fileName));
    return QDir(FFolder).filePath(fileName);
}

bool Store::Has(const QString &fileName) const { return FEntries.contains(fileName); }

bool Store::IsIntact(const QString &fileName) const
{
    // A file on disk that the index does not list is never intact.
    if (!Has(fileName) || !IsPlainName(fileName))
        return false;
    QFile file(PathOf(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read into memory to hash it.
    return Sha256(file.readAll()) == FEntries.value(fileName).Sha256;
}

bool Store::WriteFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes beside path and renames over it only in commit, so a failed open, a short
    // write or a failed commit leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        FError = QStringLiteral("impossible d'écrire %1 : %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool Store::WriteIndex()
{
    // The index is rebuilt from the whole map each time, so it lists exactly the entries in
    // memory, those Load read included.
    QJsonObject archives;
    for (auto it = FEntries.cbegin(); it != FEntries.cend(); ++it)
        archives.insert(it.key(), ToJson(it.value()));
    const QJsonObject index{{QStringLiteral("version"), IndexVersion},
                            {QStringLiteral("archives"), archives}};
    return WriteFile(QDir(FFolder).filePath(QLatin1String(IndexName)),
                     QJsonDocument(index).toJson(QJsonDocument::Indented));
}

bool Store::Keep(const QString &fileName, const QByteArray &body, TStoreEntry entry)
{
    Q_ASSERT(FLock && FLock->isLocked());
    if (!IsPlainName(fileName)) {
        FError = QStringLiteral("nom d'archive refusé : %1").arg(fileName);
        return false;
    }
    // If this write fails, neither the map nor the index has changed yet.
    if (!WriteFile(PathOf(fileName), body))
        return false;
    // Any Sha256 the caller set is replaced by the body's own.
    entry.Sha256 = Sha256(body);
    // Kept so that a failed index write restores the map: the old entry put back, or a new one
    // removed; the archive file stays renamed into place, and when its hash differs from the entry
    // it is no longer intact.
    const TStoreEntry before = FEntries.value(fileName);
    const bool had = FEntries.contains(fileName);
    FEntries.insert(fileName, entry);
    if (WriteIndex())
        return true;
    if (had)
        FEntries.insert(fileName, before);
    else
        FEntries.remove(fileName);
    return false;
}

bool Store::Touch(const QString &fileName, const TStoreEntry &entry)
{
    Q_ASSERT(FLock && FLock->isLocked());
    // Only an entry already listed is updated; an unknown name returns false without setting
    // Error.
    if (!Has(fileName))
        return false;
    const TStoreEntry before = FEntries.value(fileName);
    // The entry replaces the old one whole, Sha256 included, so the caller passes one that carries
    // the kept checksum.
    FEntries.insert(fileName, entry);
    if (WriteIndex())
        return true;
    FEntries.insert(fileName, before);
    return false;
}

} // namespace CarluneUpdate
