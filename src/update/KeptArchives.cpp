/*
 * Reads the store's index once and sorts each known archive by whether its kept copy still matches
 * the index's checksum; nothing is locked or written.
 */
#include "update/KeptArchives.h"

#include "update/ArchiveAddresses.h"
#include "update/Store.h"

#include <QDir>
#include <QStandardPaths>

namespace CarluneUpdate {

QString DefaultStoreFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Carlune/archives"));
}

TKeptArchives KeptArchives(const QString &folder)
{
    Store store(folder);
    store.Load();
    TKeptArchives kept;
    // An archive neither intact nor listed in the index appears in neither list, so one never
    // fetched is simply absent.
    for (const TKnownArchive &known : KnownArchives()) {
        if (store.IsIntact(known.FileName))
            kept.Paths.append(store.PathOf(known.FileName));
        else if (store.Has(known.FileName))
            kept.Damaged.append(known.FileName);
    }
    return kept;
}

} // namespace CarluneUpdate
