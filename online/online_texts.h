// The texts the online dialogs offer: the last port hosted on and the last address joined.
#pragma once
#include <cstdint>
#include <string>

#include "net/protocol.h"

// What the dialogs offer next. Set at program start to the default port and no address; written
// by the answers that read well and by the settings file.
struct OnlineTexts {
    std::uint16_t hostPort = kDefaultPort;
    std::string joinAddress;  // as typed, HOST or HOST:PORT; empty when none was given yet
    bool operator==(const OnlineTexts&) const = default;
};
OnlineTexts onlineTexts();

// Makes `texts` the ones offered next. False, with nothing changed, for port 0 or an address
// that is neither empty nor HOST[:PORT], or longer than the dialog takes (kLongestAskedText).
bool setOnlineTexts(const OnlineTexts& texts);
