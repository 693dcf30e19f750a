// What the window and arena-net say while the other player of a match is silent.
#pragma once
#include <string>

#include "net/online_session.h"

// The online line while the match waits for the other player's inputs.
inline constexpr const char* kWaitingNotice = "Waiting for the other player\u2026";

// The stderr line of a silence's news: kWaitingNotice when the other player has just gone
// silent, its return with the silence's length once packets come again; empty without such news.
std::string silenceLine(const OnlineNews& news);
