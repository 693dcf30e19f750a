// The online items of the Game popup: the text asked, its reading, and the dialog that says why
// a text was refused.
#include "online/online_menu.h"

#include "app/menu.h"
#include "net/invite_code.h"
#include "net/lan_games.h"
#include "net/lan_link.h"
#include "net/peer_address.h"
#include "net/protocol.h"
#include "online/host_router.h"
#include "online/online_play.h"
#include "platform/window.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* kHostTitle = "Host Online Game";
constexpr const char* kJoinTitle = "Join Online Game";
constexpr const char* kHostPrompt = "Port:";
constexpr const char* kJoinPrompt = "HOST[:PORT]:";

// What was asked last and the refusal shown. Set at program start to no question; written by
// the commands and by the reading of answers.
struct OnlineDialog {
    OnlineRequestKind asking = OnlineRequestKind::None;
    // The refusal shown: the dialog's lines point into these texts until the next one.
    std::string refusal;
    std::string hint;
    platform::DialogLine lines[2] = {};
};
OnlineDialog online;

// Whether the Join dialog listens for the local network's games, and whether its list is still
// to be shown once. Set when Join asks; cleared when the dialog closes.
bool lanListening = false;
bool lanListFresh = false;

// Blanks around a pasted address are no part of it.
std::string trimmed(const std::string& text) {
    const char* kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void refuse(const char* title, const std::string& refusal, const std::string& hint) {
    online.refusal = refusal;
    online.hint = hint;
    online.lines[0] = {online.refusal.c_str(), 0};
    online.lines[1] = {online.hint.c_str(), 0};
    platform::showDialog(title, online.lines, 2);
}

OnlineRequest readHostAnswer(const std::string& text) {
    OnlineRequest request;
    if (!readPort(text, request.port)) {
        refuse(kHostTitle, "\"" + text + "\" is not a port.",
               "A port is a number from 1 to 65535, such as " + std::to_string(kDefaultPort) + ".");
        return {};
    }
    OnlineTexts texts = onlineTexts();
    texts.hostPort = request.port;
    setOnlineTexts(texts);
    request.kind = OnlineRequestKind::Host;
    return request;
}

OnlineRequest readJoinAnswer(const std::string& text) {
    OnlineRequest request;
    const InviteReading reading = readJoinTarget(text, request.host, request.port);
    if (reading == InviteReading::Mistyped) {
        refuse(kJoinTitle,
               "\"" + text + "\" is not an invite code: one of its symbols is mistyped.",
               "Check it against the host's, symbol by symbol.");
        return {};
    }
    if (reading != InviteReading::Read) {
        const std::string port = std::to_string(kDefaultPort);
        refuse(kJoinTitle, "\"" + text + "\" is not an address to join.",
               "Give the host's invite code, or its name or address with :PORT when its port is "
               "not " +
                   port + " (an IPv6 address in brackets: [::1]:" + port + ").");
        return {};
    }
    OnlineTexts texts = onlineTexts();
    texts.joinAddress = text;
    setOnlineTexts(texts);
    request.kind = OnlineRequestKind::Join;
    return request;
}

// The Join dialog's list while nothing is heard.
constexpr const char* kNoGamesHeard = "No game heard on the local network yet.";

// One listed game: "arena-pc  192.168.1.20:28760  to 5 points  (a player is in: watch)".
platform::TextChoice choiceOf(const LanGame& game) {
    char address[16];
    addressText(game.address, address);
    const std::string at = std::string(address) + ":" + std::to_string(game.beacon.port);
    std::string row = std::string(game.beacon.name) + "  " + at + "  to " +
                      std::to_string(game.beacon.pointsToWin) + " points";
    if (game.beacon.protocolVersion != kProtocolVersion) {
        row += "  (another version)";
    } else if (game.beacon.watchersFull) {
        row += "  (full)";
    } else if (game.beacon.playerIn) {
        row += "  (a player is in: watch)";
    }
    return {row, at};
}

// Lists the games heard under the Join dialog's field whenever what is heard changes, and stops
// listening once the dialog has closed or another was asked in its place.
void listLanGames() {
    if (!lanListening) return;
    if (online.asking != OnlineRequestKind::Join || !platform::textAsked()) {
        stopListeningForGames();
        lanListening = false;
        return;
    }
    if (!listenForGames() && !lanListFresh) return;
    lanListFresh = false;
    const LanGames& heard = heardGames();
    std::vector<platform::TextChoice> choices;
    for (std::int32_t i = 0; i < heard.count; ++i) choices.push_back(choiceOf(heard.games[i]));
    platform::offerTextChoices(choices, kNoGamesHeard);
}

}  // namespace

bool chooseOnlineCommand(std::int32_t id) {
    if (id == kCommandCopyInvite) {
        copyHostInvite();
        return true;
    }
    if (id != kCommandHostOnlineGame && id != kCommandJoinOnlineGame) return false;
    if (onlineGameActive()) return true;
    if (id == kCommandHostOnlineGame) {
        online.asking = OnlineRequestKind::Host;
        platform::askText(kHostTitle, kHostPrompt, std::to_string(onlineTexts().hostPort));
    } else {
        online.asking = OnlineRequestKind::Join;
        platform::askText(kJoinTitle, kJoinPrompt, onlineTexts().joinAddress);
        startListeningForGames();
        lanListening = true;
        lanListFresh = true;
    }
    return true;
}

OnlineRequest takeOnlineRequest() {
    std::string text;
    // An answer to a question the online menu did not ask is another's (File > Export Video).
    if (online.asking == OnlineRequestKind::None || !platform::takeText(text)) return {};
    const OnlineRequestKind asked = online.asking;
    online.asking = OnlineRequestKind::None;
    if (onlineGameActive()) return {};
    text = trimmed(text);
    OnlineRequest request;
    if (asked == OnlineRequestKind::Host) request = readHostAnswer(text);
    if (asked == OnlineRequestKind::Join) request = readJoinAnswer(text);
    if (request.kind != OnlineRequestKind::None) saveSettings();
    return request;
}

void watchOnlineDialog() {
    listLanGames();
    watchHostRouter();
    const OnlineRequest request = takeOnlineRequest();
    switch (request.kind) {
        case OnlineRequestKind::Host:
            hostOnlineGame(request.port);
            break;
        case OnlineRequestKind::Join:
            joinOnlineGame(request.host, request.port);
            break;
        case OnlineRequestKind::None:
            break;
    }
}
