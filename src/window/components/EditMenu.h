// The edit box's own editing menu, worded as a French desktop words it.
#pragma once

class QMenu;

namespace Components {

class Edit;

// A menu of the editing commands that apply to `edit` now; the others are
// shown disabled. It deletes itself once closed.
QMenu *CreateEditMenu(Edit *edit);

} // namespace Components
