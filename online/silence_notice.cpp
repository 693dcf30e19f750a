// What is said of the other player's silences.
#include "online/silence_notice.h"

#include <cstdio>

std::string silenceLine(const OnlineNews& news) {
    if (news.resumed) {
        char line[80];
        std::snprintf(line, sizeof line, "the other player is back after %.1f s of silence",
                      news.silenceLength / 1000.0);
        return line;
    }
    return news.silenced ? kWaitingNotice : "";
}
