#include "history-window/Exports.h"

#include "history-window/ActivationBack.h"
#include "history-window/Announcements.h"
#include "history-window/MoneyChart.h"
#include "history-window/WindowTexts.h"
#include "history/ReplacingFile.h"
#include "history/SystemErrors.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QSettings>

#include <string>
#include <string_view>
#include <vector>

namespace HistoryWindow {

namespace {

const QString ExportFolderKey = QStringLiteral("exports/dossier");

QString NoHistoryOpen() { return Exports::tr("Aucun historique n'est ouvert."); }

// Writes `bytes` to `path` with the writer carlune-check writes its chart
// with (history/ReplacingFile.h): whole or not at all, the file replaced
// keeping its permissions, owner and group; never over one of the files
// `open` (by any path or link), nor into a folder, a device or a FIFO,
// which a window would replace or wait on. Empty when written, else why
// not, in carlune-check's words: "Impossible d'écrire sur <path> : <reason>."
QString WriteFile(const QString &path, const QByteArray &bytes, const QStringList &open,
                  const char *what)
{
    // Absolute, so that a file opened as "-" is never taken for standard input.
    std::vector<std::string> inputs;
    for (const QString &file : open)
        inputs.push_back(QFileInfo(file).absoluteFilePath().toStdString());
    try {
        CarluneHistory::TReplacingFile file(path.toStdString(), inputs,
                                            {.IntoDevices = false, .What = what});
        file.Commit(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return {};
    } catch (const CarluneHistory::EWriteFailed &failure) {
        QString message = QString::fromUtf8(failure.what());
        message[0] = message[0].toUpper();
        return message + u'.';
    }
}

} // namespace

QString Exports::WriteTable(const HistoryDocument *document, const TPeriod &period,
                            const CarluneHistory::TPlayedDraws &played, TExportedTable table,
                            const QString &path, const TOdds &odds)
{
    if (document == nullptr)
        return NoHistoryOpen();
    if (table == TTableKind::Chances) {
        if (!odds)
            return tr("Les chances sont encore en cours de calcul : exportez-les dans un instant.");
        return WriteFile(path, document->ChancesCsv(period, odds, played), document->Paths(),
                         "le tableau");
    }
    const QByteArray bytes = table ? document->SpreadsheetCsv(*table, period, played)
                                   : document->MonthsCsv(period, played);
    return WriteFile(path, bytes, document->Paths(), "le tableau");
}

QString Exports::WriteChartSvg(const HistoryDocument *document, const TPeriod &period,
                               const CarluneHistory::TPlayedDraws &played, const QString &path)
{
    if (document == nullptr)
        return NoHistoryOpen();
    return WriteFile(path, document->ChartSvg(period, played), document->Paths(), "le graphique");
}

QString Exports::WriteChartPng(const HistoryDocument *document, const TChartSeries &series,
                               const QString &path)
{
    if (document == nullptr)
        return NoHistoryOpen();
    // The chart as the SVG export lays it out, at its size. Made whole in
    // memory first: the writer puts it in place, or nothing.
    const QImage image = ChartImage(series);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return tr("Impossible de faire l'image PNG du graphique.");
    return WriteFile(path, bytes, document->Paths(), "le graphique");
}

QString Exports::ProposedName(TExportedTable table)
{
    if (!table)
        return QStringLiteral("graphique-mois.csv");
    switch (*table) {
    case TTableKind::Draws:
        return QStringLiteral("tirages.csv");
    case TTableKind::Ranks:
        return QStringLiteral("rangs.csv");
    case TTableKind::Years:
        return QStringLiteral("annees.csv");
    case TTableKind::Grids:
        return QStringLiteral("grilles.csv");
    case TTableKind::Skipped:
        return QStringLiteral("lignes-sautees.csv");
    case TTableKind::Chances:
        return QStringLiteral("chances.csv");
    }
    return {};
}

QString Exports::DrawsNote()
{
    return tr("Colonnes de carlune-check --tableur : « Jour » et « Nouveau », montrées à "
              "l'écran, n'y sont pas.");
}

void Exports::TableFromDialog(const HistoryDocument *document, TExportedTable table,
                              const TWrite &write)
{
    const QString path = AskPath(document, tr("Exporter le tableau"), tr("Tableur CSV (*.csv)"),
                                 ProposedName(table));
    if (path.isEmpty())
        return;
    // The draws' table is written as carlune-check --tableur writes it,
    // byte for byte (tests/history-window/HistoryDocumentTest.cpp): the
    // two columns the window adds are left out, and said to be.
    Ended(path, write(path), table == TTableKind::Draws ? DrawsNote() : QString());
}

void Exports::ChartFromDialog(const HistoryDocument *document, bool svg, const TWrite &write)
{
    const QString path =
        AskPath(document, tr("Exporter le graphique"),
                svg ? tr("Image SVG (*.svg)") : tr("Image PNG (*.png)"),
                svg ? QStringLiteral("graphique.svg") : QStringLiteral("graphique.png"));
    if (path.isEmpty())
        return;
    Ended(path, write(path), {});
}

QString Exports::AskPath(const HistoryDocument *document, const QString &title,
                         const QString &filter, const QString &name)
{
    // The folder of the last export, else that of the first file open.
    QString folder = FSettings.value(ExportFolderKey).toString();
    if ((folder.isEmpty() || !QFileInfo(folder).isDir()) && document != nullptr &&
        !document->Paths().isEmpty())
        folder = QFileInfo(document->Paths().front()).absolutePath();
    QFileDialog dialog(FWindow, title, QDir(folder).filePath(name), filter);
    dialog.setObjectName(QStringLiteral("Exporter"));
    // Qt's own question before a file is replaced stays (QFileDialog::
    // DontConfirmOverwrite unset); a name typed without its extension gets it.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(name).suffix());
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    AskActivationBack(FWindow);
    if (!chosen)
        return {};
    const QString path = dialog.selectedFiles().front();
    FSettings.setValue(ExportFolderKey, QFileInfo(path).absolutePath());
    return path;
}

void Exports::Ended(const QString &path, const QString &failure, const QString &note)
{
    if (!failure.isEmpty()) {
        FNews.SetLine(tr("Exportation refusée : %1").arg(path));
        // The box is the one announcement: screen readers read a dialog as
        // it opens.
        QMessageBox box(QMessageBox::Warning, Caption(), failure, QMessageBox::Ok, FWindow);
        box.setObjectName(QStringLiteral("EchecExportation"));
        box.exec();
        AskActivationBack(FWindow);
        return;
    }
    const QString done = tr("Exporté dans %1.").arg(path) + (note.isEmpty() ? note : u' ' + note);
    FNews.SetLine(done);
    FNews.Say(done);
}

} // namespace HistoryWindow
