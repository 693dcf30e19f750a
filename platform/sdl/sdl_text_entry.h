// The text-entry dialog (askText) drawn with Dear ImGui by the menu bar: a modal popup with a
// prompt, one field, OK and Cancel. While it is open the keyboard belongs to it.
#pragma once

namespace platform::sdl {

// Whether a text has been asked for and is neither given nor cancelled.
bool textEntryOpen();

// Cancels the open dialog, as its Cancel button does; nothing when none is open.
void cancelTextEntry();

// Draws the dialog inside the bar's ImGui frame (between NewFrame and Render); opens its popup
// at the first drawing after askText.
void drawTextEntry();

}  // namespace platform::sdl
