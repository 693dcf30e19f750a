// The texts the online dialogs offer.
#include "online/online_texts.h"

#include "net/peer_address.h"
#include "platform/window.h"

namespace {

// The texts offered next. Set at program start to the default port and no address; written by
// setOnlineTexts only (the dialogs' answers and the settings file).
OnlineTexts offered;

}  // namespace

OnlineTexts onlineTexts() {
    return offered;
}

bool setOnlineTexts(const OnlineTexts& texts) {
    std::string host;
    std::uint16_t port = 0;
    if (texts.hostPort == 0) return false;
    // No more than the dialog takes: a replay's header copies the address too.
    for (const std::string* text : {&texts.joinAddress, &texts.stunServer}) {
        if (text->size() > platform::kLongestAskedText) return false;
        if (!text->empty() && !readHostAndPort(*text, host, port)) return false;
    }
    offered = texts;
    return true;
}
