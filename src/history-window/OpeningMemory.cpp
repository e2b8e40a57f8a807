#include "history-window/OpeningMemory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <set>

namespace HistoryWindow {

namespace {

// The keys of the settings of earlier versions, kept so that a user's
// memory carries over.
const QString RecentKey = QStringLiteral("fichiers/recents");
const QString LastKey = QStringLiteral("fichiers/derniers");
const QString DatesGroup = QStringLiteral("archives");

// A path as a settings key: no slash, so that it makes no group.
QString PathKey(const QString &path)
{
    return QString::fromLatin1(
        path.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString DatesText(const QVector<QDate> &dates)
{
    QStringList days;
    days.reserve(dates.size());
    for (const QDate &date : dates)
        days.push_back(date.toString(QStringLiteral("yyyyMMdd")));
    return days.join(u',');
}

std::set<QDate> DatesOf(const QString &text)
{
    std::set<QDate> dates;
    for (const QString &day : text.split(u',', Qt::SkipEmptyParts))
        dates.insert(QDate::fromString(day, QStringLiteral("yyyyMMdd")));
    return dates;
}

} // namespace

OpeningMemory::OpeningMemory(QSettings &settings) : FSettings(settings) {}

QStringList OpeningMemory::RecentFiles() const
{
    // QSettings hands a value whole: the list is read in full, but only its
    // first entries are looked at, and no more are kept.
    const QStringList listed = FSettings.value(RecentKey).toStringList();
    QStringList recent;
    for (const QString &path : listed) {
        if (recent.size() == MostRecentFiles)
            break;
        if (QDir::isAbsolutePath(path) && !recent.contains(path))
            recent.push_back(path);
    }
    return recent;
}

OpeningMemory::TLastOpening OpeningMemory::TakeLastOpening()
{
    TLastOpening last;
    for (const QString &path : FSettings.value(LastKey).toStringList())
        if (!path.isEmpty())
            (QFileInfo::exists(path) ? last.Present : last.Vanished).push_back(path);
    if (!last.Vanished.isEmpty()) {
        if (last.Present.isEmpty())
            FSettings.remove(LastKey);
        else
            FSettings.setValue(LastKey, last.Present);
        FSettings.sync();
    }
    return last;
}

TNewDraws OpeningMemory::Remember(const QVector<TFileDates> &files)
{
    QStringList opened;
    for (const TFileDates &file : files)
        opened.push_back(QFileInfo(file.Path).absoluteFilePath());
    FSettings.setValue(LastKey, opened);
    QStringList recent = RecentFiles();
    for (auto it = opened.crbegin(); it != opened.crend(); ++it) {
        recent.removeAll(*it);
        recent.prepend(*it);
    }
    while (recent.size() > MostRecentFiles)
        recent.removeLast();
    FSettings.setValue(RecentKey, recent);

    // Every file's memory read before any is written: a file given twice
    // compares with what it held before this opening.
    std::set<QDate> seen, held;
    FSettings.beginGroup(DatesGroup);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QVariant before = FSettings.value(PathKey(opened[i]));
        if (!before.isValid())
            continue;
        seen.merge(DatesOf(before.toString()));
        held.insert(files[i].Dates.begin(), files[i].Dates.end());
    }
    for (qsizetype i = 0; i < files.size(); ++i)
        FSettings.setValue(PathKey(opened[i]), DatesText(files[i].Dates));
    FSettings.endGroup();
    Prune(recent + opened);
    FSettings.sync();

    TNewDraws fresh;
    for (const QDate &date : held)
        if (seen.count(date) == 0)
            fresh.insert(date);
    return fresh;
}

void OpeningMemory::Prune(const QStringList &kept)
{
    QSet<QString> keys;
    for (const QString &path : kept)
        if (QFileInfo::exists(path))
            keys.insert(PathKey(path));
    FSettings.beginGroup(DatesGroup);
    for (const QString &key : FSettings.childKeys())
        if (!keys.contains(key))
            FSettings.remove(key);
    for (const QString &group : FSettings.childGroups()) // none of ours: a key makes none
        FSettings.remove(group);
    FSettings.endGroup();
}

} // namespace HistoryWindow
