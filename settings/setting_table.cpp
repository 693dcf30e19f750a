// The settings' table: the keys and choices the file writes, and the game's state in them.
#include "settings/setting_table.h"

#include "devices/controls.h"
#include "online/online_texts.h"
#include "platform/window.h"

using nlohmann::json;

// Ties the settings file's keys and values to menu commands, for both directions. currentSettings
// builds one JSON object from the menu's check marks, the window, the bindings, the online texts
// and settingsRelay, while applySettings searches the same tables for the command to run for a
// value. It reads live state at each call, so saveSettings can compare two results to see whether
// anything changed.
const std::vector<ChoiceSetting>& choiceSettings() {
    static const std::vector<ChoiceSetting> settings = {
        {"pointsToWin",
         {{3, kCommandThreePoints}, {5, kCommandFivePoints}, {10, kCommandTenPoints}}},
        {"darkness", {{true, kCommandDarknessOn}, {false, kCommandDarknessOff}}},
        {"player1Camera",
         {{"first person", kCommandPlayerOneFirstPerson},
          {"third person", kCommandPlayerOneThirdPerson},
          {"sky cam", kCommandPlayerOneSkyCam}}},
        {"player2Camera",
         {{"first person", kCommandPlayerTwoFirstPerson},
          {"third person", kCommandPlayerTwoThirdPerson},
          {"sky cam", kCommandPlayerTwoSkyCam}}},
        {"volume",
         {{100, kCommandVolumeFull},
          {75, kCommandVolumeThreeQuarters},
          {50, kCommandVolumeHalf},
          {25, kCommandVolumeQuarter},
          {0, kCommandVolumeMute}}},
        {"frameRate",
         {{"vsync", kCommandFrameRateVsync}, {"unlimited", kCommandFrameRateUnlimited}}},
    };
    return settings;
}

// applySettings looks here even when drivers are not to be applied: a driver key then counts as
// known, and does not get the file set aside.
const std::vector<ChoiceSetting>& driverSettings() {
    static const std::vector<ChoiceSetting> settings = {
        {"player1Driver",
         {{"human", kCommandPlayerOneHuman},
          {"easy", kCommandPlayerOneComputerEasy},
          {"normal", kCommandPlayerOneComputerNormal},
          {"hard", kCommandPlayerOneComputerHard}}},
        {"player2Driver",
         {{"human", kCommandPlayerTwoHuman},
          {"easy", kCommandPlayerTwoComputerEasy},
          {"normal", kCommandPlayerTwoComputerNormal},
          {"hard", kCommandPlayerTwoComputerHard}}},
    };
    return settings;
}

namespace {

json windowJson(const platform::WindowPlacement& placement) {
    // applyWindow refuses an object without exactly these five fields, so a field added here must
    // be added there too.
    return {{"x", placement.x},
            {"y", placement.y},
            {"width", placement.width},
            {"height", placement.height},
            {"fullscreen", placement.fullscreen}};
}

json bindingsJson() {
    json list = json::array();
    for (const ControlBinding& binding : currentBindings()) {
        // Players count from 0 in the game and from 1 in the file: player 0 is written as 1, and
        // applyBindings subtracts it again. The name tables are indexed by enum value, so their
        // order must follow the enums. Entry order matters as well, since applyBindings puts entry
        // i into binding i.
        list.push_back({{"player", binding.player + 1},
                        {"action", kActionNames[static_cast<int>(binding.action)]},
                        {"device", kDeviceNames[static_cast<int>(binding.device)]},
                        {"code", binding.code}});
    }
    return list;
}

}  // namespace

RelayConfig settingsRelay = {"", kDefaultRelayPort, "", ""};

json currentSettings() {
    json settings = json::object();
    for (const ChoiceSetting& setting : choiceSettings()) {
        for (const Choice& choice : setting.choices) {
            // With no choice checked the key is left out; with several, the last would win.
            if (menuItemChecked(choice.id)) settings[setting.key] = choice.value;
        }
    }
    for (const ToggleSetting& toggle : kToggleSettings) {
        settings[toggle.key] = menuItemChecked(toggle.id);
    }
    settings[kWindowKey] = windowJson(platform::windowPlacement());
    settings[kBindingsKey] = bindingsJson();
    const OnlineTexts online = onlineTexts();
    settings[kOnlineHostPortKey] = online.hostPort;
    settings[kOnlineJoinAddressKey] = online.joinAddress;
    settings[kStunServerKey] = online.stunServer;
    // An empty host means no relay. The port is written even when it is the default.
    if (!settingsRelay.host.empty()) {
        settings[kRelayKey] = {
            {"server", "turn:" + settingsRelay.host + ":" + std::to_string(settingsRelay.port)},
            {"user", settingsRelay.user},
            {"password", settingsRelay.password}};
    }
    return settings;
}
