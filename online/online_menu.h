// Game > Host Online Game... and Join Online Game...: each asks for where to play in a text
// dialog, reads the answer and starts the online match it names.
#pragma once
#include <cstdint>
#include <string>

#include "online/online_texts.h"

// Acts on the two commands: asks for the port to host on, or for HOST[:PORT] to join, offering
// the last of that kind that read well (onlineTexts). Nothing happens while an online match is
// active. False for any other identifier.
bool chooseOnlineCommand(std::int32_t id);

// What the dialog's answer asks for.
enum class OnlineRequestKind : std::uint8_t { None, Host, Join };
struct OnlineRequest {
    OnlineRequestKind kind = OnlineRequestKind::None;
    std::string host;  // Join only: a name or an address
    std::uint16_t port = 0;
};

// The answer given since the previous call, read. A text that is neither a port (hosting) nor
// HOST[:PORT] (joining) is shown as such in a dialog and asks for nothing; so does an answer
// while an online match is active. A good one becomes the one offered next and is saved with
// the settings. None when there was no answer.
OnlineRequest takeOnlineRequest();

// Once per pass after the frame: hosts or joins as the dialog's answer asks.
void watchOnlineDialog();
