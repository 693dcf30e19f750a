// The online items of the Game popup: the text asked, its reading, and the dialog that says why
// a text was refused.
#include "online/online_menu.h"

#include "app/menu.h"
#include "net/peer_address.h"
#include "net/protocol.h"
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
    if (!readHostAndPort(text, request.host, request.port)) {
        const std::string port = std::to_string(kDefaultPort);
        refuse(kJoinTitle, "\"" + text + "\" is not an address to join.",
               "Give the host's name or address, with :PORT when its port is not " + port +
                   " (an IPv6 address in brackets: [::1]:" + port + ").");
        return {};
    }
    OnlineTexts texts = onlineTexts();
    texts.joinAddress = text;
    setOnlineTexts(texts);
    request.kind = OnlineRequestKind::Join;
    return request;
}

}  // namespace

bool chooseOnlineCommand(std::int32_t id) {
    if (id != kCommandHostOnlineGame && id != kCommandJoinOnlineGame) return false;
    if (onlineGameActive()) return true;
    if (id == kCommandHostOnlineGame) {
        online.asking = OnlineRequestKind::Host;
        platform::askText(kHostTitle, kHostPrompt, std::to_string(onlineTexts().hostPort));
    } else {
        online.asking = OnlineRequestKind::Join;
        platform::askText(kJoinTitle, kJoinPrompt, onlineTexts().joinAddress);
    }
    return true;
}

OnlineRequest takeOnlineRequest() {
    std::string text;
    if (!platform::takeText(text)) return {};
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
