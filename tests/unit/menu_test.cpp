// The menu's data: every text exactly (blanks counted), identifiers, nesting, start checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/instructions.h"
#include "app/menu.h"
#include "devices/controls.h"

namespace {

using platform::MenuEntry;
using platform::MenuEntryKind;

// One entry as a line: its depth, kind, text and identifier, with a mark for a check.
struct Line {
    // Zero for the popups on the bar itself, one more for each popup or panel entered: "Darkness
    // ON" stands at 3, under Game, Game Options and Effects.
    int depth;
    MenuEntryKind kind;
    std::string text;
    std::int32_t id;
    bool checked;
    // Compares all five fields, so a single EXPECT_EQ on a line pins depth, kind, text, identifier
    // and check together.
    bool operator==(const Line&) const = default;
};

// Walks the menu depth first and appends to `out` without clearing it. An entry is pushed before
// its children, so a popup's line is followed directly by its contents one level deeper, which is
// the order the expected list is written in.
void flatten(const MenuEntry* entries, std::int32_t count, int depth, std::vector<Line>& out) {
    for (std::int32_t i = 0; i < count; ++i) {
        const MenuEntry& e = entries[i];
        // A null text is recorded as an empty one, since a std::string may not be built from a
        // null pointer.
        out.push_back({depth, e.kind, e.text ? e.text : "", e.id, e.checked});
        // The child list is read for these two kinds alone; the other kinds are taken as leaves
        // whatever their fields hold.
        if (e.kind == MenuEntryKind::Popup || e.kind == MenuEntryKind::Panel)
            flatten(e.entries, e.entryCount, depth + 1, out);
    }
}

// Each call walks the menu anew and copies the texts into strings, so a list taken earlier keeps
// its content when the menu changes afterwards and the two can be compared.
std::vector<Line> menuLines() {
    std::vector<Line> lines;
    flatten(menuBar(), kMenuPopupCount, 0, lines);
    return lines;
}

// Runs of blanks are written as counts in the expected texts, since a run of 60 or 74 could not be
// checked by eye.
std::string blanks(int n) {
    return std::string(n, ' ');
}

// Popups are expected with identifier 0 and no check; a popup carrying either would fail the
// whole-line comparison.
Line popup(int depth, const std::string& text) {
    return {depth, MenuEntryKind::Popup, text, 0, false};
}
// The check defaults to off, so the expected list names just the entries that start checked.
Line item(int depth, const std::string& text, std::int32_t id, bool checked = false) {
    return {depth, MenuEntryKind::Item, text, id, checked};
}
// The empty text also matches a separator whose text pointer is null, because flatten turns null
// into "".
Line separator(int depth) {
    return {depth, MenuEntryKind::Separator, "", 0, false};
}

// The checks belong to the one menu shared by the whole test program, not to the fixture, so they
// are reset both before and after a test.
class MenuTest : public ::testing::Test {
   protected:
    void SetUp() override { resetMenuChecks(); }
    void TearDown() override { resetMenuChecks(); }
};

// Compares a prefix of the menu: the expected list ends at the separator under "RULES OF PLAY",
// and what follows is left to the tests below.
TEST_F(MenuTest, EveryEntryUpToTheRulesIsExact) {
    // Entries are matched by position and not looked up by identifier, because identifiers of
    // plain text lines repeat: 40022, for one, stands on three control lines and on the rules
    // heading.
    const std::vector<Line> expected = {
        popup(0, "&File"),
        item(1, "Watch Replay...", kCommandWatchReplay),
        item(1, "Export Video...", kCommandExportVideo),
        item(1, "E&xit", kCommandExit),
        popup(0, "Game"),
        item(1, "New Game", kCommandNewGame),
        separator(1),
        item(1, "Host Online Game...", kCommandHostOnlineGame),
        item(1, "Join Online Game...", kCommandJoinOnlineGame),
        item(1, "Leave Online Game", kCommandLeaveOnlineGame),
        separator(1),
        popup(1, "Game Options"),
        item(2, "Play Game to:", 40042),
        item(2, "3 Points", kCommandThreePoints),
        item(2, "5 Points", kCommandFivePoints, true),
        item(2, "10 Points", kCommandTenPoints),
        separator(2),
        popup(2, "Effects"),
        item(3, "Darkness ON", kCommandDarknessOn),
        item(3, "Darkness OFF", kCommandDarknessOff, true),
        popup(0, "Players"),
        popup(1, "Player 1 Camera"),
        item(2, "First Person", kCommandPlayerOneFirstPerson),
        item(2, "Third Person", kCommandPlayerOneThirdPerson, true),
        item(2, "Sky Cam", kCommandPlayerOneSkyCam),
        separator(2),
        item(2, "Snap Camera", kCommandPlayerOneSnapCamera, true),
        item(2, " ( When your cycle turns, this feature quickly", 40037),
        item(2, blanks(5) + "rotates your camera in the new direction. )", 40038),
        separator(1),
        popup(1, "Player 2 Camera"),
        item(2, "First Person", kCommandPlayerTwoFirstPerson),
        item(2, "Third Person", kCommandPlayerTwoThirdPerson, true),
        item(2, "Sky Cam", kCommandPlayerTwoSkyCam),
        separator(2),
        item(2, "Snap Camera", kCommandPlayerTwoSnapCamera, true),
        item(2, " ( When your cycle turns, this feature quickly", 40040),
        item(2, blanks(4) + "rotates your camera in the new direction. )", 40041),
        separator(1),
        popup(1, "Player 1 Driver"),
        item(2, "Human", kCommandPlayerOneHuman, true),
        item(2, "Computer: Easy", kCommandPlayerOneComputerEasy),
        item(2, "Computer: Normal", kCommandPlayerOneComputerNormal),
        item(2, "Computer: Hard", kCommandPlayerOneComputerHard),
        popup(1, "Player 2 Driver"),
        item(2, "Human", kCommandPlayerTwoHuman, true),
        item(2, "Computer: Easy", kCommandPlayerTwoComputerEasy),
        item(2, "Computer: Normal", kCommandPlayerTwoComputerNormal),
        item(2, "Computer: Hard", kCommandPlayerTwoComputerHard),
        separator(1),
        item(1, "Split Screen", kCommandSplitScreen, true),
        item(1, "My View Only", kCommandMyViewOnly),
        popup(0, "Options"),
        popup(1, "Volume"),
        item(2, "100 %", kCommandVolumeFull, true),
        item(2, "75 %", kCommandVolumeThreeQuarters),
        item(2, "50 %", kCommandVolumeHalf),
        item(2, "25 %", kCommandVolumeQuarter),
        item(2, "Mute", kCommandVolumeMute),
        popup(1, "Frame Rate"),
        item(2, "Vsync", kCommandFrameRateVsync, true),
        item(2, "Unlimited", kCommandFrameRateUnlimited),
        separator(1),
        item(1, "Controls...", kCommandControls),
        popup(0, "Help"),
        {1, MenuEntryKind::Panel, "Instuctions", 0, false},
        item(2, blanks(4), 40016),
        item(2, "PLAYER 1 CONTROLS" + blanks(22) + "PLAYER 2 CONTROLS", 40016),
        item(2,
             "Camera:" + blanks(6) + "Mouse move" + blanks(20) + "Camera:" + blanks(7) +
                 "Pad/Analog Stick",
             40017),
        item(2,
             "Turn Left:" + blanks(3) + "Mouse Button 1" + blanks(16) + "Turn Left:" + blanks(5) +
                 "Joystick Button A (1)",
             40018),
        item(2,
             "Turn Right: Mouse Button 2" + blanks(16) + "Turn Right:" + blanks(2) +
                 "Joystick Button B (2)",
             40019),
        item(2,
             "Zoom In:" + blanks(5) + "NumPad +" + blanks(24) + "Zoom In:" + blanks(6) +
                 "Joystick Button D (4)",
             40021),
        item(2, blanks(74) + "OR  (if no joystick)", 40021),
        item(2, blanks(60) + "Camera up: W    Camera down: S", 40022),
        item(2, blanks(60) + "Camera left: A     Camera right:  D ", 40022),
        item(2, blanks(60) + "Turn Left:    < or  ,", 40022),
        item(2, blanks(60) + "Turn Right:  > or  .", 40023),
        item(2, blanks(60) + "Zoom In:     Space bar", 40024),
        item(2, " ", 40024),
        separator(2),
        item(2, blanks(43) + "RULES OF PLAY", 40022),
        separator(2),
    };
    const std::vector<Line> lines = menuLines();
    // Has to be an ASSERT: with fewer lines than expected, the loop would index past the end of
    // `lines`. More lines are fine, since rules and credits follow.
    ASSERT_GE(lines.size(), expected.size());
    // Goes on after a mismatch. One missing or added entry shifts those behind it, so the first
    // failure reported is the one to look at.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "entry " << i << ": \"" << lines[i].text << "\"";
    }
}

// The rules and the credits are our own words: only their shape is fixed.
TEST_F(MenuTest, RulesAndCreditsAreInertNumberedLines) {
    const std::vector<Line> lines = menuLines();
    // Identifiers are kept in the order they are met, so the comparisons at the end also catch a
    // duplicate, a gap or a swapped pair.
    std::vector<std::int32_t> ruleIds, creditIds;
    bool inCredits = false;
    for (const Line& line : lines) {
        // Bar-level popups alone switch the flag, so it holds for everything below "Credits..."
        // until the next popup of the bar. This has to come before the skip of non-items, which
        // would drop the popup lines.
        if (line.kind == MenuEntryKind::Popup && line.depth == 0) {
            inCredits = line.text == "Credits...";
        }
        if (line.kind != MenuEntryKind::Item) continue;
        // Rules are picked by identifier wherever they stand, so one placed outside the panel's
        // depth is still found and fails the depth check.
        if (line.id >= 40046 && line.id <= 40058) {
            EXPECT_EQ(line.depth, 2);
            EXPECT_FALSE(line.text.empty());
            ruleIds.push_back(line.id);
        }
        // Credits are picked by place instead, so an item there with an identifier outside the
        // expected run fails the final comparison.
        if (inCredits) {
            EXPECT_EQ(line.depth, 1);
            creditIds.push_back(line.id);
        }
    }
    // The runs include both ends: 40046 to 40058 gives 13 rules, 40062 to 40073 gives 12 credits.
    std::vector<std::int32_t> expectedRules, expectedCredits;
    for (std::int32_t id = 40046; id <= 40058; ++id) expectedRules.push_back(id);
    for (std::int32_t id = 40062; id <= 40073; ++id) expectedCredits.push_back(id);
    EXPECT_EQ(ruleIds, expectedRules);
    EXPECT_EQ(creditIds, expectedCredits);
    // The rules close the Help popup; the credits are the last popup of the bar.
    EXPECT_EQ(lines.back().id, 40073);
}

// The Instructions panel, after a rebinding: its shipped control lines stay, the changed control
// is listed under them, and the sections after the rules tell what else the game does.
TEST_F(MenuTest, TheInstructionsListTheChangedControlsUnderTheShippedOnes) {
    // The panel is at depth 1 under Help, so its lines are those at depth 2 while the last
    // bar-level popup seen is Help.
    auto panelLines = [] {
        std::vector<Line> panel;
        bool inHelp = false;
        for (const Line& line : menuLines()) {
            if (line.depth == 0) inHelp = line.text == "Help";
            if (inHelp && line.depth == 2) panel.push_back(line);
        }
        return panel;
    };
    refreshInstructions();
    const std::vector<Line> shipped = panelLines();
    // Player index 1 is the one the panel calls "Player 2". If the rebinding is refused the test
    // stops here, as there would be no changed control to look for.
    ASSERT_EQ(rebindControl(1, ControlAction::TurnLeft, InputDevice::Key, 0x2D), kRebound);
    refreshInstructions();
    const std::vector<Line> rebound = panelLines();
    // The defaults come back before the ASSERT on the sizes, which may leave the test early;
    // TearDown resets the checks but not the bindings, so a later test would otherwise inherit
    // this one.
    restoreDefaultBindings();
    refreshInstructions();
    EXPECT_EQ(panelLines(), shipped) << "back as shipped once the defaults are restored";

    // Two lines more: a heading and one line for the single changed control.
    ASSERT_EQ(rebound.size(), shipped.size() + 2);
    // The lines from the blank one above "PLAYER 1 CONTROLS" to the " " after the last "Zoom In:",
    // indexes 0 to 12. The heading then falls at 13 and the changed control at 14; adding a
    // shipped control line means raising this number.
    const std::size_t kControlLines = 13;
    for (std::size_t i = 0; i < kControlLines; ++i) EXPECT_EQ(rebound[i], shipped[i]) << i;
    EXPECT_EQ(rebound[kControlLines].id, kChangedControlsLine);
    // A search backwards from position 0 can match at the start alone, so this tests for a prefix.
    // The name of the new key is left open.
    EXPECT_EQ(rebound[kControlLines + 1].text.rfind("Player 2 Turn Left: ", 0), 0u)
        << rebound[kControlLines + 1].text;
    EXPECT_NE(rebound[kControlLines + 1].text.find("(shipped: "), std::string::npos);
    // Searched in the list taken before the rebinding, so the section has to be there with the
    // default controls too.
    bool toldOfReplays = false;
    for (const Line& line : shipped) toldOfReplays = toldOfReplays || line.text == "REPLAYS";
    EXPECT_TRUE(toldOfReplays);
}

TEST_F(MenuTest, ChecksMoveAndResetToTheStart) {
    // The test clears Third Person itself before it checks Sky Cam, and below sets Darkness ON
    // without clearing Darkness OFF; it makes no claim that one check clears its neighbours.
    checkMenuItem(kCommandPlayerOneThirdPerson, false);
    checkMenuItem(kCommandPlayerOneSkyCam, true);
    checkMenuItem(kCommandDarknessOn, true);
    EXPECT_FALSE(menuItemChecked(kCommandPlayerOneThirdPerson));
    EXPECT_TRUE(menuItemChecked(kCommandPlayerOneSkyCam));
    EXPECT_TRUE(menuItemChecked(kCommandDarknessOn));
    EXPECT_TRUE(menuItemChecked(kCommandPlayerTwoThirdPerson))
        << "player 2's item with the same text is apart";
    checkMenuItem(12345, true);  // names no item: nothing happens
    // An identifier that names no item reads as unchecked, even after the attempt to check it.
    EXPECT_FALSE(menuItemChecked(12345));
    resetMenuChecks();
    // The reset has to work both ways: this loop holds items that start checked, Third Person
    // having been cleared above, and the next one items that start clear, two of which were set.
    // Start checks for drivers, view, volume and frame rate are covered by the exact list in the
    // first test.
    for (std::int32_t id :
         {kCommandPlayerOneThirdPerson, kCommandPlayerTwoThirdPerson, kCommandPlayerOneSnapCamera,
          kCommandPlayerTwoSnapCamera, kCommandFivePoints, kCommandDarknessOff}) {
        EXPECT_TRUE(menuItemChecked(id)) << id;
    }
    for (std::int32_t id :
         {kCommandPlayerOneFirstPerson, kCommandPlayerOneSkyCam, kCommandPlayerTwoFirstPerson,
          kCommandPlayerTwoSkyCam, kCommandThreePoints, kCommandTenPoints, kCommandDarknessOn}) {
        EXPECT_FALSE(menuItemChecked(id)) << id;
    }
}

}  // namespace
