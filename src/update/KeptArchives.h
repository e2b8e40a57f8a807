// What the programs read of the store: where it is for a player, and the
// archives kept there whose copy is whole, for the history engine to read.
#pragma once

#include <QString>
#include <QStringList>

namespace CarluneUpdate {

// The store of a player, shared by every program of Carlune 36: the folder
// "Carlune/archives" of the user's data (QStandardPaths::GenericDataLocation:
// $XDG_DATA_HOME, ~/.local/share by default, on Linux; %LOCALAPPDATA% on
// Windows).
QString DefaultStoreFolder();

struct TKeptArchives {
    QStringList Paths;   // of the archives whose checksum matches the index, oldest first
    QStringList Damaged; // file names the index lists whose copy no longer matches it
};

// The archives kept in `folder`, in the order of KnownArchives(). Reads the
// index and the files only: no lock taken, since every file of the store is
// renamed into place whole.
TKeptArchives KeptArchives(const QString &folder);

} // namespace CarluneUpdate
