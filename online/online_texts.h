// The texts the online dialogs offer: the last port hosted on and the last address joined; and
// the STUN server a host asks for its public address.
#pragma once
#include <cstdint>
#include <string>

#include "net/protocol.h"

// What the dialogs offer next. Set at program start to the default port and no address; written
// by the answers that read well and by the settings file.
struct OnlineTexts {
    std::uint16_t hostPort = kDefaultPort;
    std::string joinAddress;  // as typed, HOST or HOST:PORT; empty when none was given yet
    std::string stunServer;   // HOST or HOST:PORT (port 3478 unless given); empty: none
    bool operator==(const OnlineTexts&) const = default;
};
OnlineTexts onlineTexts();

// Makes `texts` the ones offered next. False, with nothing changed, for port 0 or an address or
// STUN server that is neither empty nor HOST[:PORT], or longer than the dialog takes
// (kLongestAskedText).
bool setOnlineTexts(const OnlineTexts& texts);
