// The operator's site as the tests need it, started on 127.0.0.1 by
// archive_server.py: its files made in a folder of the test's, its routes
// written there, and each request it served read off its output.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include "update/ArchiveAddresses.h"

namespace ArchiveSite {

constexpr int Patience = 60'000; // ms: generous, never a measure
inline const QString PagePath =
    QStringLiteral("/jeux-de-tirage/euromillions-my-million/historique");
inline const QString ArchiveFolder = QStringLiteral("/static/csv/euromillions/");
inline const QString Current = QStringLiteral("euromillions_202002.zip");

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

inline void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Runs archive_server.py with `arguments`; empty when it went well, else why.
inline QString Python(const QStringList &arguments)
{
    QProcess python;
    python.start(CARLUNE_PYTHON, QStringList{CARLUNE_ARCHIVE_SERVER} + arguments);
    if (!python.waitForFinished(Patience) || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError()) + python.errorString();
    return {};
}

// The six archives the site serves, each made from a file of tests/data.
inline QList<std::pair<QString, QString>> Archives(const QString &data)
{
    return {{"euromillions_200402.zip", data + "/archives/euromillions_2004.csv"},
            {"euromillions_201105.zip", data + "/archives/euromillions_2011.csv"},
            {"euromillions_201402.zip", data + "/archives/euromillions_2016.csv"},
            {"euromillions_201609.zip", data + "/archives/euromillions_2016.csv"},
            {"euromillions_201902.zip", data + "/archives/euromillions_2020.csv"},
            {Current, data + "/euromillions_202002.csv"}};
}

// Starts the site serving `folder`, its output lines appended to `lines`;
// returns its ports by kind ("https", "untrusted", "http"), empty when it
// did not start.
inline QMap<QString, int> Serve(QProcess &site, const QString &folder, QStringList &lines)
{
    site.setProgram(CARLUNE_PYTHON);
    site.setArguments({CARLUNE_ARCHIVE_SERVER, "serve", folder});
    site.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&site, &QProcess::readyReadStandardOutput, &site, [&site, &lines] {
        while (site.canReadLine())
            lines.append(QString::fromUtf8(site.readLine()).trimmed());
    });
    site.start();
    QMap<QString, int> ports;
    if (!site.waitForStarted(Patience))
        return ports;
    if (!QTest::qWaitFor([&lines] { return !lines.isEmpty(); }, Patience))
        return ports;
    const QString first = lines.takeFirst();
    if (first.startsWith("PORTS "))
        for (const QString &pair : first.mid(6).split(' '))
            ports.insert(pair.section('=', 0, 0), pair.section('=', 1).toInt());
    return ports;
}

// Ends the site: it ends when its input closes.
inline void End(QProcess &site)
{
    site.closeWriteChannel();
    if (!site.waitForFinished(Patience))
        site.kill();
}

// The routes of a whole site: the page, and each archive as its file.
inline QJsonObject WholeSite(const QString &page = QStringLiteral("page.html"))
{
    QJsonObject routes{{PagePath, QJsonObject{{"file", page}}}};
    for (const CarluneUpdate::TKnownArchive &archive : CarluneUpdate::KnownArchives())
        routes.insert(ArchiveFolder + archive.FileName, QJsonObject{{"file", archive.FileName}});
    return routes;
}

inline void WriteRoutes(const QString &folder, const QJsonObject &routes)
{
    WriteAll(QDir(folder).filePath("routes.json"), QJsonDocument(routes).toJson());
}

} // namespace ArchiveSite
