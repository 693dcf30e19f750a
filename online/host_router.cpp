// The host's dialog of the router's answer and the invite.
#include "online/host_router.h"

#include <cstdio>
#include <string>

#include "app/menu.h"
#include "net/host_invite.h"
#include "net/online_session.h"
#include "net/port_mapping.h"
#include "online/online_texts.h"
#include "platform/window.h"

namespace {

constexpr const char* kHostTitle = "Host Online Game";
constexpr const char* kCopyLine = "Copy the invite";
constexpr std::int32_t kRouterLine = 0;
constexpr std::int32_t kInviteLine = 1;
constexpr std::int32_t kCopyLineIndex = 2;
constexpr std::int32_t kLineCount = 3;

// The host's dialog. Set by startHostRouter, its answer by watchHostRouter; `ask` at start-up.
// The dialog's lines point into `texts` while it is shown.
struct HostRouter {
    bool ask = false;
    bool shown = false;        // this dialog is up (or was closed by the player) for this hosting
    PortMapping shownMapping;  // what the dialog tells
    std::uint16_t port = 0;
    std::string invite;  // what the copy line copies
    std::string texts[kLineCount];
    platform::DialogLine lines[kLineCount] = {};
};
HostRouter router;

void showHostDialog(const PortMapping& mapping) {
    router.shownMapping = mapping;
    router.invite = hostInvite(mapping, router.port);
    router.texts[kRouterLine] = portMappingText(mapping);
    router.texts[kInviteLine] = router.invite.empty()
                                    ? "This machine has no network address to give."
                                    : "Give the other player: " + router.invite;
    router.texts[kCopyLineIndex] = kCopyLine;
    for (std::int32_t i = 0; i < kLineCount; ++i) {
        router.lines[i] = {router.texts[i].c_str(), i == kCopyLineIndex ? kCommandCopyInvite : 0};
    }
    platform::showDialog(kHostTitle, router.lines, router.invite.empty() ? 2 : kLineCount);
    router.shown = true;
    // And on stderr, for a log or a terminal, once all is known.
    if (mapping.settled) {
        std::fprintf(stderr, "cycle-arena: %s\ncycle-arena: %s\n",
                     router.texts[kRouterLine].c_str(), router.texts[kInviteLine].c_str());
    }
}

}  // namespace

void askRouterWhenHosting(bool ask, const std::string& stunServer) {
    router.ask = ask;
    if (stunServer.empty()) return;
    OnlineTexts texts = onlineTexts();
    texts.stunServer = stunServer;
    setOnlineTexts(texts);
}

void startHostRouter(std::uint16_t port) {
    router.shown = false;
    router.port = port;
    if (!router.ask) return;
    startPortMapping(port, onlineTexts().stunServer);
    showHostDialog(portMapping());
}

void watchHostRouter() {
    if (!router.shown) return;
    const bool waiting = onlineSession.hosting && onlineSession.phase == OnlinePhase::Connecting;
    if (!waiting) {
        // The match began: its view takes the window.
        if (platform::dialogShown()) platform::closeDialog();
        router.shown = false;
        return;
    }
    const PortMapping mapping = portMapping();
    // Closed by the player: the answer is not forced on them again.
    const PortMapping& shown = router.shownMapping;
    const bool news = mapping.state != shown.state || mapping.settled != shown.settled ||
                      mapping.publicAddress != shown.publicAddress;
    if (news && platform::dialogShown()) showHostDialog(mapping);
}

void copyHostInvite() {
    // The code alone when there is one, else the address and port: what the Join dialog and
    // --join take.
    const bool hasCode = router.invite.find(" or the code ") != std::string::npos;
    platform::copyText(hasCode ? router.invite.substr(router.invite.rfind(' ') + 1)
                               : router.invite.substr(0, router.invite.find(' ')));
}
