// The Controls dialog: its lines built from the bindings in use, and the wait for a press.
#include "settings/controls_dialog.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/menu.h"
#include "devices/controls.h"
#include "devices/input_snapshots.h"
#include "platform/input_source.h"
#include "platform/window.h"
#include "settings/settings_file.h"

namespace {

// Lets two players' bindings be listed, changed by pressing a new input, and restored. A command
// opens the dialog or picks a line, which starts a wait; a later pass compares the input state
// with the snapshots of the pass before and hands the first new press to the rebinding. The
// file-level dialog record carries the wait, the note and the snapshots between these calls. After
// each change the whole list is built again from the bindings in use and shown.
constexpr const char* kTitle = "Controls";

// The actions a player can rebind, as the dialog lists them, each with the axis that also does
// it (shown on its line; the action itself where no axis does).
struct ListedAction {
    ControlAction action;
    const char* name;
    ControlAction axis;
};
// The position in this table is the k in line numbers and command identifiers, so its order
// decides both what is shown and what a chosen line rebinds.
constexpr ListedAction kListedActions[] = {
    {ControlAction::TurnLeft, "Turn Left", ControlAction::TurnLeft},
    {ControlAction::TurnRight, "Turn Right", ControlAction::TurnRight},
    {ControlAction::LookUp, "Look Up", ControlAction::LookPitchAxis},
    {ControlAction::LookDown, "Look Down", ControlAction::LookPitchAxis},
    {ControlAction::LookLeft, "Look Left", ControlAction::LookYawAxis},
    {ControlAction::LookRight, "Look Right", ControlAction::LookYawAxis},
    {ControlAction::Zoom, "Zoom", ControlAction::Zoom},
};
constexpr int kActionCount = static_cast<int>(std::size(kListedActions));

// Line k of player p is chosen with command kCommandControlsFirstLine + p * kActionCount + k.
static_assert(kCommandControlsLineCount == 2 * kActionCount, "one line per player and action");

constexpr std::uint8_t kKeyEscapeCode = 0x01;  // Esc cancels the wait, as it closes the dialog
constexpr std::uint8_t kKeyF1Code = 0x3B;      // F1 quits the game; it is never a control

// The dialog's state. Reset when it opens; written by the commands and the watch.
struct ControlsDialog {
    bool open = false;
    std::int32_t waiting = -1;  // the line waiting for a press, or -1
    std::string note;           // the line under the list: what to do, or why a press was refused
    // Owns the characters that the entries of lines point to, so it must stay unchanged for as
    // long as those pointers are used.
    std::vector<std::string> texts;
    std::vector<platform::DialogLine> lines;
    // The four snapshots hold the input as of the last noteSnapshots call, the "before" side of
    // freshPress.
    KeyboardState keysBefore{};
    MouseState mouseBefore{};
    JoystickState joystickBefore{};
    JoystickState padBefore{};
};
ControlsDialog dialog;

// The names end in a space because inputName appends a number or an axis letter directly. Keys get
// an empty name here, as inputName names them by itself.
const char* deviceName(InputDevice device) {
    switch (device) {
        case InputDevice::Key:
            return "";
        case InputDevice::MouseButton:
            return "Mouse Button ";
        case InputDevice::MouseAxis:
            return "Mouse ";
        case InputDevice::JoystickButton:
            return "Joystick Button ";
        case InputDevice::JoystickAxis:
            return "Joystick ";
        case InputDevice::PadButton:
            return "Second Pad Button ";
        case InputDevice::PadAxis:
            return "Second Pad ";
    }
    return "";
}

// "X", "Mouse Button 1", "Joystick Y": buttons counted from 1, as the instructions count them.
std::string inputName(const ControlBinding& binding) {
    if (binding.device == InputDevice::Key) {
        const char* name = platform::keyName(binding.code);
        if (name[0] != '\0') return name;
        char code[16];
        // A key without a name is still told apart by its code: 0x5 is shown as "Key 0x05".
        std::snprintf(code, sizeof code, "Key 0x%02X", binding.code);
        return code;
    }
    std::string name = deviceName(binding.device);
    // A binding that cannot be rebound is named as an axis, code 0 being X and any other code Y.
    if (!bindingIsRebindable(binding)) return name + (binding.code == 0 ? "X" : "Y");
    return name + std::to_string(binding.code + 1);
}

std::string playerName(int player) {
    return "Player " + std::to_string(player + 1);
}

std::string actionName(ControlAction action) {
    for (const ListedAction& listed : kListedActions) {
        if (listed.action == action) return listed.name;
    }
    // The axis actions stand only in the table's axis column, so the search misses them and they
    // share this general name.
    return "Look";
}

// What player `player`'s listed action `k` is bound to, every binding joined by " or ".
std::string boundTo(int player, int k) {
    std::string text;
    for (const ControlBinding& binding : currentBindings()) {
        if (binding.player != player) continue;
        // An axis serves two lines: a LookPitchAxis binding is listed under both Look Up and Look
        // Down.
        if (binding.action != kListedActions[k].action &&
            binding.action != kListedActions[k].axis) {
            continue;
        }
        if (!text.empty()) text += " or ";
        text += inputName(binding);
    }
    return text.empty() ? "-" : text;
}

// Rebuilds texts and ids side by side, entry i of one belonging to entry i of the other, then
// shows the result. Headings and the note get identifier 0, which chooseControlsCommand does not
// take for one of the action lines.
void refresh() {
    dialog.texts.clear();
    std::vector<std::int32_t> ids;
    for (int player = 0; player < 2; ++player) {
        dialog.texts.push_back(playerName(player));
        ids.push_back(0);
        for (int k = 0; k < kActionCount; ++k) {
            const std::int32_t line = player * kActionCount + k;
            std::string text = "    " + std::string(kListedActions[k].name) + ": ";
            text += dialog.waiting == line ? "press a key or button..." : boundTo(player, k);
            dialog.texts.push_back(text);
            ids.push_back(kCommandControlsFirstLine + line);
        }
    }
    dialog.texts.push_back(dialog.note);
    ids.push_back(0);
    dialog.texts.push_back("Restore defaults");
    ids.push_back(kCommandControlsRestore);
    dialog.lines.clear();
    // Pointers are taken only once texts is complete: a push_back that reallocates would move the
    // strings and could leave earlier c_str() pointers dangling.
    for (std::size_t i = 0; i < dialog.texts.size(); ++i) {
        dialog.lines.push_back({dialog.texts[i].c_str(), ids[i]});
    }
    platform::showDialog(kTitle, dialog.lines.data(),
                         static_cast<std::int32_t>(dialog.lines.size()));
}

void noteSnapshots() {
    dialog.keysBefore = keyboardState;
    dialog.mouseBefore = mouseState;
    dialog.joystickBefore = joystickState;
    dialog.padBefore = secondPadState;
}

// The first key or button down now and up at the previous pass; false when there is none.
bool freshPress(InputDevice& device, std::uint8_t& code) {
    // Keys are searched before buttons and low codes before high ones, so of several presses in
    // one pass the first in this order wins. Code 0 is skipped.
    for (int key = 1; key < 256; ++key) {
        if (key == kKeyEscapeCode || key == kKeyF1Code) continue;
        if (keyboardState[key] != 0 && dialog.keysBefore[key] == 0) {
            device = InputDevice::Key;
            code = static_cast<std::uint8_t>(key);
            return true;
        }
    }
    // Lets one loop compare the button arrays of three different state types; the count is a
    // sizeof because each button is one byte.
    struct Buttons {
        InputDevice device;
        const std::uint8_t* now;
        const std::uint8_t* before;
        std::size_t count;
    };
    const Buttons kinds[] = {
        {InputDevice::MouseButton, mouseState.buttons, dialog.mouseBefore.buttons,
         sizeof mouseState.buttons},
        {InputDevice::JoystickButton, joystickState.buttons, dialog.joystickBefore.buttons,
         sizeof joystickState.buttons},
        {InputDevice::PadButton, secondPadState.buttons, dialog.padBefore.buttons,
         sizeof secondPadState.buttons},
    };
    for (const Buttons& kind : kinds) {
        for (std::size_t i = 0; i < kind.count; ++i) {
            if (kind.now[i] != 0 && kind.before[i] == 0) {
                device = kind.device;
                code = static_cast<std::uint8_t>(i);
                return true;
            }
        }
    }
    return false;
}

void rebindWaitingLine(InputDevice device, std::uint8_t code) {
    const int player = dialog.waiting / kActionCount;
    const ListedAction& listed = kListedActions[dialog.waiting % kActionCount];
    // The wait ends whatever the outcome, so a refused press needs the line to be chosen again;
    // player and listed are read before this clears it.
    dialog.waiting = -1;
    const std::int32_t result = rebindControl(player, listed.action, device, code);
    // Exists only so that inputName can name the pressed input in the refusal note.
    const ControlBinding pressed{player, listed.action, device, code, 0.0f};
    if (result == kRebound) {
        dialog.note = "";
        saveSettings();
    } else if (result == kNotRebindable) {
        dialog.note = playerName(player) + " " + listed.name + " cannot be moved to a key";
    } else {
        // Any other result is the index of the binding that already uses this input.
        const ControlBinding& taken = currentBindings()[static_cast<std::size_t>(result)];
        dialog.note = inputName(pressed) + " is already " + playerName(taken.player) + " " +
                      actionName(taken.action);
    }
    refresh();
}

}  // namespace

bool chooseControlsCommand(std::int32_t id) {
    if (id == kCommandControls) {
        dialog.open = true;
        dialog.waiting = -1;
        dialog.note = "Choose an action, then press its new key or button.";
        refresh();
        return true;
    }
    // With the dialog closed, the remaining commands are left unhandled.
    if (!dialog.open) return false;
    if (id == kCommandControlsRestore) {
        restoreDefaultBindings();
        dialog.waiting = -1;
        dialog.note = "";
        saveSettings();
        refresh();
        return true;
    }
    if (id >= kCommandControlsFirstLine &&
        id < kCommandControlsFirstLine + kCommandControlsLineCount) {
        dialog.waiting = id - kCommandControlsFirstLine;
        // Whatever is down at the moment of choosing counts as already down, so the press that
        // chose the line is not taken as its new binding.
        noteSnapshots();
        refresh();
        return true;
    }
    return false;
}

void watchControlsDialog() {
    if (!dialog.open) return;
    // The platform may have closed the dialog by itself; the full reset also drops a pending wait,
    // so no later press can rebind anything.
    if (!platform::dialogShown()) {
        dialog = {};
        return;
    }
    if (dialog.waiting < 0) return;
    InputDevice device{};
    std::uint8_t code = 0;
    if (freshPress(device, code)) {
        rebindWaitingLine(device, code);
        return;
    }
    // Moves the comparison on by one pass, so an input held since the choice counts once it has
    // been released and pressed again.
    noteSnapshots();
}

std::vector<std::string> changedControlLines() {
    std::vector<std::string> lines;
    const std::span<const ControlBinding> now = currentBindings();
    // Bindings are paired with the shipped ones by index, so both tables must keep the same order;
    // the shorter one ends the loop.
    for (std::size_t i = 0; i < now.size() && i < std::size(kDefaultBindings); ++i) {
        const ControlBinding& shipped = kDefaultBindings[i];
        if (now[i].device == shipped.device && now[i].code == shipped.code) continue;
        lines.push_back(playerName(now[i].player) + " " + actionName(now[i].action) + ": " +
                        inputName(now[i]) + " (shipped: " + inputName(shipped) + ")");
    }
    return lines;
}
