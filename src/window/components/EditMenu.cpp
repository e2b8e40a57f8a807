#include "window/components/EditMenu.h"

#include "window/components/Edit.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>

namespace Components {

namespace {

// Qt's own captions, as its line edit's menu shows them, so that its
// translation gives them in the program's language. The shortcut is only
// shown: the box handles its keys itself.
template <typename Command>
void AddCommand(QMenu *menu, const char *caption, QKeySequence::StandardKey shortcut, bool enabled,
                Edit *edit, Command command)
{
    QAction *action = menu->addAction(QCoreApplication::translate("QLineEdit", caption) + u'\t' +
                                      QKeySequence(shortcut).toString(QKeySequence::NativeText));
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
    AddCommand(menu, "&Undo", QKeySequence::Undo, edit->isUndoAvailable(), edit, &Edit::undo);
    AddCommand(menu, "&Redo", QKeySequence::Redo, edit->isRedoAvailable(), edit, &Edit::redo);
    menu->addSeparator();
    AddCommand(menu, "Cu&t", QKeySequence::Cut, selection, edit, &Edit::cut);
    AddCommand(menu, "&Copy", QKeySequence::Copy, selection, edit, &Edit::copy);
    AddCommand(menu, "&Paste", QKeySequence::Paste, clipboardHoldsText, edit, &Edit::paste);
    AddCommand(menu, "Delete", QKeySequence::Delete, selection, edit, &Edit::deleteSelection);
    menu->addSeparator();
    AddCommand(menu, "Select All", QKeySequence::SelectAll, !edit->text().isEmpty(), edit,
               &Edit::selectAll);
    return menu;
}

} // namespace Components
