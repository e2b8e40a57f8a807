#include "EditMenu.h"

#include "Edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace Components {

namespace {

// The shortcut is only shown: the box handles its keys itself.
template <typename Command>
void AddCommand(QMenu *menu, const QString &caption, const QString &shortcut, bool enabled,
                Edit *edit, Command command)
{
    QAction *action = menu->addAction(caption + u'\t' + shortcut);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, edit, command);
}

} // namespace

QMenu *CreateEditMenu(Edit *edit)
{
    auto *menu = new QMenu(edit);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selection = edit->hasSelectedText();
    const bool clipboardHoldsText = !QGuiApplication::clipboard()->text().isEmpty();
    AddCommand(menu, QStringLiteral("Annuler"), QStringLiteral("Ctrl+Z"), edit->isUndoAvailable(),
               edit, &Edit::undo);
    menu->addSeparator();
    AddCommand(menu, QStringLiteral("Couper"), QStringLiteral("Ctrl+X"), selection, edit,
               &Edit::cut);
    AddCommand(menu, QStringLiteral("Copier"), QStringLiteral("Ctrl+C"), selection, edit,
               &Edit::copy);
    AddCommand(menu, QStringLiteral("Coller"), QStringLiteral("Ctrl+V"), clipboardHoldsText, edit,
               &Edit::paste);
    AddCommand(menu, QStringLiteral("Supprimer"), QStringLiteral("Suppr"), selection, edit,
               &Edit::deleteSelection);
    menu->addSeparator();
    AddCommand(menu, QStringLiteral("Sélectionner tout"), QStringLiteral("Ctrl+A"),
               !edit->text().isEmpty(), edit, &Edit::selectAll);
    return menu;
}

} // namespace Components
