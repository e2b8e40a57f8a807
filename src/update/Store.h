// The archives kept, each as the operator published it, in a folder the
// caller names (the programs: QStandardPaths::AppDataLocation), with an
// index beside them (index.json) of where each came from and what it holds.
// Every file is written to a temporary file and renamed over the old one
// (QSaveFile), so that none is ever half-written, even by a program killed
// or a disk full; a lock on the folder keeps two programs from updating it
// at once.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QLockFile>
#include <QString>
#include <QUrl>

#include <memory>

namespace CarluneUpdate {

struct TStoreEntry {
    QUrl Url;
    QString ETag, LastModified;
    QString Sha256; // of the archive kept, in hexadecimal
    int Draws = 0;
    QString LastDraw;    // dd/mm/yyyy
    QDateTime LastCheck; // UTC
};

class Store {
  public:
    explicit Store(const QString &folder);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // Takes the store's lock, waiting up to `wait` ms for another program to
    // leave it; a lock left by a program that died is taken over. False, with
    // Error(), when another program holds it still, or the folder cannot be
    // made.
    bool Lock(int wait = 0);
    void Unlock();

    // Reads the index; an index that is missing is empty, one that is
    // damaged is read as empty too (its archives are then fetched again).
    void Load();

    const QString &Folder() const { return FFolder; }
    QString PathOf(const QString &fileName) const;
    bool Has(const QString &fileName) const;
    TStoreEntry Entry(const QString &fileName) const { return FEntries.value(fileName); }

    // Writes the archive `body` under `fileName`, then the index with
    // `entry` (its Sha256 computed here). The archive is renamed into place
    // before the index: a program killed between the two leaves an index
    // whose checksum no longer matches, and that archive is fetched again.
    bool Keep(const QString &fileName, const QByteArray &body, TStoreEntry entry);
    // Writes the index with `entry` for an archive kept as it was.
    bool Touch(const QString &fileName, const TStoreEntry &entry);
    // The archive kept under `fileName`, when its checksum matches the index.
    bool IsIntact(const QString &fileName) const;

    const QString &Error() const { return FError; }

  private:
    bool WriteIndex();
    bool WriteFile(const QString &path, const QByteArray &bytes);

    QString FFolder;
    std::unique_ptr<QLockFile> FLock;
    QHash<QString, TStoreEntry> FEntries;
    QString FError;
};

// The SHA-256 of `bytes`, in hexadecimal.
QString Sha256(const QByteArray &bytes);

} // namespace CarluneUpdate
