// What a key pressed in an edit box does, decided without the box: the
// moves, selections, deletions, undo and typing it makes on the buffer, or
// the command it leaves to the box, the clipboard and the menu needing the
// desktop. The box hands each key press here and shows what came of it.
#pragma once

class QKeyEvent;

namespace Components {

class EditBuffer;

namespace EditKeys {

enum class Outcome {
    Ignored, // not an editing key: it is the window's, Enter or Escape say
    Edited,  // the buffer took it, its changes waiting to be taken
    Copy,    // the selection to the clipboard
    Cut,     // the selection to the clipboard, then deleted
    Paste,   // the clipboard's text over the selection
    Menu,    // the editing menu, opened at the cursor
};

// The keys follow the desktop's key scheme (QKeySequence's standard keys),
// with the few older keys a Windows user expects besides.
Outcome Apply(EditBuffer &buffer, const QKeyEvent &event);

} // namespace EditKeys

} // namespace Components
