// The text-entry dialog (askText) drawn with Dear ImGui by the menu bar: a modal popup with a
// prompt, one field, OK and Cancel. While it is open the keyboard belongs to it.
#pragma once

union SDL_Event;

namespace platform::sdl {

// Hands a key or text event to ImGui: presses and typed text only while a text is asked for,
// releases always, so that no key stays held there after the dialog closes.
void feedTextEntry(const SDL_Event& event);

// Call right after ImGui's NewFrame: lets go of the keys released in the events that frame took.
void releaseTypedKeys();

// Whether a text has been asked for and is neither given nor cancelled.
bool textEntryOpen();

// Cancels the open dialog, as its Cancel button does; nothing when none is open.
void cancelTextEntry();

// Draws the dialog inside the bar's ImGui frame (between NewFrame and Render); opens its popup
// at the first drawing after askText.
void drawTextEntry();

}  // namespace platform::sdl
