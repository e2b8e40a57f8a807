/*
 * Shows an error's UTF-8 message in a modal critical box over the active window.
 */
#include "history-window/GuardedApplication.h"

#include <QApplication>
#include <QMessageBox>

namespace HistoryWindow {

void ShowError(const std::exception &error)
{
    QMessageBox box(
        QMessageBox::Critical, QObject::tr("Carlune — historique des tirages"),
        QObject::tr("L'action en cours s'est arrêtée : %1").arg(QString::fromUtf8(error.what())),
        QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("Erreur"));
    // exec runs the box's own event loop until it is closed.
    box.exec();
}

} // namespace HistoryWindow
