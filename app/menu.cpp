// The menu (resource 101). Each popup's entries are a file-private array; the check marks live in
// them and are the state the platform draws.
#include "app/menu.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::MenuEntry;
using platform::MenuEntryKind;

// The id is not unique to one entry: several inert lines may share one, and a change by id then
// reaches them all. The seventh field, disabled, is left out here, so it takes its default.
constexpr MenuEntry item(const char* text, std::int32_t id, bool checked = false) {
    return {MenuEntryKind::Item, text, id, checked, nullptr, 0};
}

// An item that starts disabled: its command means nothing until the game enables it.
constexpr MenuEntry disabledItem(const char* text, std::int32_t id) {
    return {MenuEntryKind::Item, text, id, false, nullptr, 0, true};
}

// The id 0 is only a filler, shared with popups and panels, so code that looks entries up by id
// must test the kind first.
constexpr MenuEntry separator() {
    return {MenuEntryKind::Separator, "", 0, false, nullptr, 0};
}

// Taking the array by reference lets N be deduced, so the stored count cannot drift from the
// array. The entry keeps the array's address, not its contents: later changes to the marks show
// through, and the array must live as long as the entry.
template <std::size_t N>
constexpr MenuEntry panel(const char* text, const MenuEntry (&entries)[N]) {
    return {MenuEntryKind::Panel, text, 0, false, entries, static_cast<std::int32_t>(N)};
}

// Same binding as panel, with the kind that opens as a submenu. A child array has to be defined
// above the array that names it.
template <std::size_t N>
constexpr MenuEntry popup(const char* text, const MenuEntry (&entries)[N]) {
    return {MenuEntryKind::Popup, text, 0, false, entries, static_cast<std::int32_t>(N)};
}

// The menu, from program start to its end. The check marks start at third person, snap camera,
// 5 points, darkness off and both drivers human; the window procedure changes them through
// checkMenuItem.
MenuEntry fileMenu[] = {
    item("Watch Replay...", kCommandWatchReplay),
    item("Export Video...", kCommandExportVideo),
    item("E&xit", kCommandExit),
};

// The two items are one choice, but nothing in this table enforces that: whoever checks one must
// clear the other.
MenuEntry effectsMenu[] = {
    item("Darkness ON", kCommandDarknessOn),
    item("Darkness OFF", kCommandDarknessOff, true),
};

// 40042 has no named command in menu.h; the line is a heading for the three point choices under
// it.
MenuEntry gameOptionsMenu[] = {
    item("Play Game to:", 40042),
    item("3 Points", kCommandThreePoints),
    item("5 Points", kCommandFivePoints, true),
    item("10 Points", kCommandTenPoints),
    separator(),
    popup("Effects", effectsMenu),
};

MenuEntry gameMenu[] = {
    item("New Game", kCommandNewGame),
    separator(),
    item("Host Online Game...", kCommandHostOnlineGame),
    item("Join Online Game...", kCommandJoinOnlineGame),
    disabledItem("Leave Online Game", kCommandLeaveOnlineGame),
    separator(),
    popup("Game Options", gameOptionsMenu),
};

// The last two lines only explain Snap Camera, and their ids have no named commands.
MenuEntry playerOneCameraMenu[] = {
    item("First Person", kCommandPlayerOneFirstPerson),
    item("Third Person", kCommandPlayerOneThirdPerson, true),
    item("Sky Cam", kCommandPlayerOneSkyCam),
    separator(),
    item("Snap Camera", kCommandPlayerOneSnapCamera, true),
    item(" ( When your cycle turns, this feature quickly", 40037),
    item("     rotates your camera in the new direction. )", 40038),
};

MenuEntry playerTwoCameraMenu[] = {
    item("First Person", kCommandPlayerTwoFirstPerson),
    item("Third Person", kCommandPlayerTwoThirdPerson, true),
    item("Sky Cam", kCommandPlayerTwoSkyCam),
    separator(),
    item("Snap Camera", kCommandPlayerTwoSnapCamera, true),
    item(" ( When your cycle turns, this feature quickly", 40040),
    item("    rotates your camera in the new direction. )", 40041),
};

MenuEntry playerOneDriverMenu[] = {
    item("Human", kCommandPlayerOneHuman, true),
    item("Computer: Easy", kCommandPlayerOneComputerEasy),
    item("Computer: Normal", kCommandPlayerOneComputerNormal),
    item("Computer: Hard", kCommandPlayerOneComputerHard),
};

MenuEntry playerTwoDriverMenu[] = {
    item("Human", kCommandPlayerTwoHuman, true),
    item("Computer: Easy", kCommandPlayerTwoComputerEasy),
    item("Computer: Normal", kCommandPlayerTwoComputerNormal),
    item("Computer: Hard", kCommandPlayerTwoComputerHard),
};

// My View Only starts disabled and becomes available through enableMenuItem. resetMenuChecks does
// not touch that flag, only the check marks.
MenuEntry playersMenu[] = {
    popup("Player 1 Camera", playerOneCameraMenu),
    separator(),
    popup("Player 2 Camera", playerTwoCameraMenu),
    separator(),
    popup("Player 1 Driver", playerOneDriverMenu),
    popup("Player 2 Driver", playerTwoDriverMenu),
    separator(),
    item("Split Screen", kCommandSplitScreen, true),
    // Only a person facing the computer has a view of their own to fill the window with.
    disabledItem("My View Only", kCommandMyViewOnly),
};

MenuEntry volumeMenu[] = {
    item("100 %", kCommandVolumeFull, true), item("75 %", kCommandVolumeThreeQuarters),
    item("50 %", kCommandVolumeHalf),        item("25 %", kCommandVolumeQuarter),
    item("Mute", kCommandVolumeMute),
};

MenuEntry frameRateMenu[] = {
    item("Vsync", kCommandFrameRateVsync, true),
    item("Unlimited", kCommandFrameRateUnlimited),
};

MenuEntry optionsMenu[] = {
    popup("Volume", volumeMenu),
    popup("Frame Rate", frameRateMenu),
    separator(),
    item("Controls...", kCommandControls),
};

// The control lines lay out a player-1 column and a player-2 column with blanks; the blanks
// are part of the texts.
// clang-format off
MenuEntry instructionsMenu[] = {
    item("    ", 40016),
    item("PLAYER 1 CONTROLS                      PLAYER 2 CONTROLS", 40016),
    item("Camera:      Mouse move                    Camera:       Pad/Analog Stick", 40017),
    item("Turn Left:   Mouse Button 1                Turn Left:     Joystick Button A (1)", 40018),
    item("Turn Right: Mouse Button 2                Turn Right:  Joystick Button B (2)", 40019),
    item("Zoom In:     NumPad +                        Zoom In:      Joystick Button D (4)", 40021),
    item("                                                                          OR  (if no joystick)", 40021),
    item("                                                            Camera up: W    Camera down: S", 40022),
    item("                                                            Camera left: A     Camera right:  D ", 40022),
    item("                                                            Turn Left:    < or  ,", 40022),
    item("                                                            Turn Right:  > or  .", 40023),
    item("                                                            Zoom In:     Space bar", 40024),
    item(" ", 40024),
    separator(),
    item("                                           RULES OF PLAY", 40022),
    separator(),
    item("Each player rides a cycle that never stops moving forward", 40046),
    item("and leaves a wall behind it.", 40047),
    item("Turn left or right by a quarter turn at a time.", 40048),
    item("The walls stay until somebody crashes.", 40049),
    item("Crash into either player's wall, or into one of the four", 40050),
    item("walls around the arena, and your opponent scores one point.", 40051),
    item("After a crash a new round starts with fresh walls.", 40052),
    item("Choose the points that win a match under Game Options:", 40053),
    item("3, 5 or 10. Unless you choose, it is 5.", 40054),
    item("The first player to reach that many points wins the match,", 40055),
    item("and a new match begins.", 40056),
    item("Esc pauses and resumes the game.", 40057),
    item("F1 quits.", 40058),
};
// clang-format on

// What the game does beyond the rules, after them in the panel. Inert lines.
MenuEntry moreInstructions[] = {
    separator(),
    item("COMPUTER PLAYERS", 40080),
    item("Players > Player 1 Driver or Player 2 Driver puts the computer", 40080),
    item("in a seat. Alone against it, your view fills the window", 40080),
    item("(Players > Split Screen shares it again); the menu bar names", 40080),
    item("every seat the computer drives.", 40080),
    item("ONLINE PLAY", 40081),
    item("Game > Host Online Game... waits for another machine;", 40081),
    item("Join Online Game... joins one. The match starts paused:", 40081),
    item("either player's Esc starts it. Leave Online Game ends it.", 40081),
    item("REPLAYS", 40082),
    item("Every run is recorded. File > Watch Replay... plays one again:", 40082),
    item("Esc pauses it, 1, 2 and 4 set its speed, and once it is over", 40082),
    item("Esc brings a fresh local game.", 40082),
    item("THE WINDOW", 40083),
    item("F11 or Alt+Enter switches to fullscreen and back.", 40083),
    item("Options > Controls... changes any key or button.", 40083),
};

// The lines that follow the control lines: from the separator before the rules on.
constexpr std::size_t kControlLineCount = 13;

// The controls changed from the shipped ones, as the panel shows them under its control lines
// (the lines above stay as shipped). Set by showChangedControls; the panel's entries point into
// them.
struct ChangedControls {
    // Owns the characters that the entries in shown point to, so changing this vector makes those
    // entries stale until shown is rebuilt.
    std::vector<std::string> texts;
    // Empty only until the first showChangedControls call, which uses that to tell a first call
    // from a repeated one. helpMenu holds this vector's data pointer, so anything that resizes it
    // must store the pointer and count again.
    std::vector<MenuEntry> shown;  // the panel's entries as shown
};
ChangedControls changedControls;

// Rebuilt by showChangedControls: the panel's entries point into changedControls.shown.
MenuEntry helpMenu[] = {
    // A panel, not a popup: its lines are wider than a small window and must stay open to be
    // read.
    panel("Instuctions", instructionsMenu),
};

MenuEntry creditsMenu[] = {
    item("cycle-arena", 40062),
    item("A two-player, split-screen arena game", 40063),
    item(" ", 40064),
    item("Game design and programming:", 40065),
    item("     the cycle-arena team", 40066),
    item(" ", 40067),
    item("Images and sounds:", 40068),
    item("     made by the game's own generator", 40069),
    item(" ", 40070),
    item("Built on free software", 40071),
    item(" ", 40072),
    item("Thanks for playing!", 40073),
};

// menuBar hands out a bare pointer, so kMenuPopupCount is the only length its callers have and
// must match the popups listed here. The Help popup refers to helpMenu itself, whose one panel
// entry is changed in place, so this array needs no update when the panel's lines change.
MenuEntry menuBarEntries[kMenuPopupCount] = {
    popup("&File", fileMenu),      popup("Game", gameMenu), popup("Players", playersMenu),
    popup("Options", optionsMenu), popup("Help", helpMenu), popup("Credits...", creditsMenu),
};

// Every popup's entries, so the check marks can be found and changed without casting away the
// const of the popups' entry pointers.
struct EntryList {
    MenuEntry* entries;
    std::size_t count;
};

// Takes only non-const arrays, since the lists exist to write marks through.
template <std::size_t N>
constexpr EntryList listOf(MenuEntry (&entries)[N]) {
    return {entries, N};
}

// An array missing from this table keeps its marks out of reach of the functions below and out of
// snapshots. moreInstructions and changedControls.shown are not listed; they hold only inert
// lines. The order fixes each entry's position in a MenuChecksPart, and the sizes are compile-time
// constants, so that position stays the same throughout a run.
const EntryList kEntryLists[] = {
    listOf(fileMenu),
    listOf(effectsMenu),
    listOf(gameOptionsMenu),
    listOf(gameMenu),
    listOf(playerOneCameraMenu),
    listOf(playerTwoCameraMenu),
    listOf(playersMenu),
    listOf(instructionsMenu),
    listOf(helpMenu),
    listOf(creditsMenu),
    listOf(menuBarEntries),
    listOf(volumeMenu),
    listOf(frameRateMenu),
    listOf(optionsMenu),
    listOf(playerOneDriverMenu),
    listOf(playerTwoDriverMenu),
};

// The identifiers that start checked.
constexpr std::int32_t kStartChecked[] = {
    kCommandPlayerOneThirdPerson, kCommandPlayerTwoThirdPerson, kCommandPlayerOneSnapCamera,
    kCommandPlayerTwoSnapCamera,  kCommandFivePoints,           kCommandDarknessOff,
    kCommandVolumeFull,           kCommandFrameRateVsync,       kCommandPlayerOneHuman,
    kCommandPlayerTwoHuman,       kCommandSplitScreen,
};

}  // namespace

const platform::MenuEntry* menuBar() {
    return menuBarEntries;
}

// Touches only the given id and leaves its alternatives alone. Moving the match from 5 to 10
// points therefore takes two calls, one clearing kCommandFivePoints and one setting
// kCommandTenPoints.
void checkMenuItem(std::int32_t id, bool checked) {
    for (const EntryList& list : kEntryLists) {
        for (std::size_t i = 0; i < list.count; ++i) {
            MenuEntry& entry = list.entries[i];
            // No early exit, because an id can sit on several entries: 40022 is on four
            // instruction lines. The kind test keeps id 0 from matching separators, popups and
            // panels.
            if (entry.kind == MenuEntryKind::Item && entry.id == id) entry.checked = checked;
        }
    }
}

// The first match in kEntryLists order answers for all entries with the id, which holds because
// checkMenuItem and the restart marks set them alike.
bool menuItemChecked(std::int32_t id) {
    for (const EntryList& list : kEntryLists) {
        for (std::size_t i = 0; i < list.count; ++i) {
            const MenuEntry& entry = list.entries[i];
            if (entry.kind == MenuEntryKind::Item && entry.id == id) return entry.checked;
        }
    }
    return false;
}

void enableMenuItem(std::int32_t id, bool enabled) {
    for (const EntryList& list : kEntryLists) {
        for (std::size_t i = 0; i < list.count; ++i) {
            MenuEntry& entry = list.entries[i];
            // The entry stores the opposite sense, so the argument is inverted. The check mark
            // stays as it was, and a disabled item can still be checked.
            if (entry.kind == MenuEntryKind::Item && entry.id == id) entry.disabled = !enabled;
        }
    }
}

bool menuItemEnabled(std::int32_t id) {
    for (const EntryList& list : kEntryLists) {
        for (std::size_t i = 0; i < list.count; ++i) {
            const MenuEntry& entry = list.entries[i];
            // Being disabled is part of the match, so an enabled entry does not end the search and
            // one disabled entry with the id is enough for false.
            if (entry.kind == MenuEntryKind::Item && entry.id == id && entry.disabled) return false;
        }
    }
    // Commands such as kCommandWatchConfirm have no entry in these arrays and must not be reported
    // as turned off.
    return true;
}

// Rebuilds the whole panel from the shipped arrays on each change, so repeated calls do not pile
// lines up. The order is 13 control lines, the changes, the 16 remaining instruction entries, then
// the 17 of moreInstructions: 46 entries with no changes, 49 with two, since a heading is added.
void showChangedControls(const std::vector<std::string>& lines) {
    // The test for an empty shown matters on the first call: with no changed controls, lines
    // equals the still empty texts, yet the panel has to be built once to gain moreInstructions.
    if (!changedControls.shown.empty() && lines == changedControls.texts) return;
    // Copied before any entry is made, because the entries need strings that outlive the caller's
    // vector. The old entries in shown are stale from here until the assign below replaces them.
    changedControls.texts = lines;
    std::vector<MenuEntry>& shown = changedControls.shown;
    shown.assign(instructionsMenu, instructionsMenu + kControlLineCount);
    if (!lines.empty()) {
        shown.push_back(item("CHANGED IN Options > Controls... (the lines above are as shipped):",
                             kChangedControlsLine));
        // Walks the stored copies, not lines, so that each c_str pointer stays valid after the
        // return.
        for (const std::string& text : changedControls.texts) {
            shown.push_back(item(text.c_str(), kChangedControlsLine));
        }
    }
    shown.insert(shown.end(), instructionsMenu + kControlLineCount, std::end(instructionsMenu));
    shown.insert(shown.end(), std::begin(moreInstructions), std::end(moreInstructions));
    // Taken only after the last insert, since a growing vector may move its storage and leave an
    // earlier pointer dangling. Pointer and count must change together.
    helpMenu[0].entries = shown.data();
    helpMenu[0].entryCount = static_cast<std::int32_t>(shown.size());
}

// Clears every mark first, so a choice made during play does not stay beside the starting one.
// kStartChecked repeats the marks set in the arrays above; a changed default has to be changed in
// both places, or a restarted game would differ from a fresh program.
void resetMenuChecks() {
    for (const EntryList& list : kEntryLists) {
        for (std::size_t i = 0; i < list.count; ++i) list.entries[i].checked = false;
    }
    for (std::int32_t id : kStartChecked) checkMenuItem(id, true);
}

// Flags are kept by position in the walk over kEntryLists, not by id, because ids repeat and
// separators have none of their own. The two vectors run in parallel: index i in both is the same
// entry. The changed control lines are not part of it.
struct MenuChecksPart {
    std::vector<bool> checked;
    std::vector<bool> disabled;
};

std::shared_ptr<const MenuChecksPart> saveMenuChecksPart() {
    auto part = std::make_shared<MenuChecksPart>();
    for (const EntryList& list : kEntryLists) {
        // Separators and popups are stored too, though their flags carry no choice, so that
        // positions need no filtering on either side.
        for (std::size_t i = 0; i < list.count; ++i) {
            part->checked.push_back(list.entries[i].checked);
            part->disabled.push_back(list.entries[i].disabled);
        }
    }
    return part;
}

// Expects a part made by saveMenuChecksPart, with one value per listed entry; the sizes are not
// compared.
void restoreMenuChecksPart(const MenuChecksPart& part) {
    std::size_t at = 0;
    for (const EntryList& list : kEntryLists) {
        // The position runs on across lists while i starts over: fileMenu takes 0 to 2,
        // effectsMenu 3 and 4, and gameOptionsMenu begins at 5.
        for (std::size_t i = 0; i < list.count; ++i, ++at) {
            list.entries[i].checked = part.checked[at];
            list.entries[i].disabled = part.disabled[at];
        }
    }
}
