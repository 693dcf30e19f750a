// Stand-in for the online match while it is built elsewhere: hosting and joining only say on
// stderr what they were asked, and no match is ever active.
#include "app/online_play.h"

#include <cstdio>

bool hostOnlineGame(std::uint16_t port) {
    std::fprintf(stderr, "cycle-arena: host online game on port %u\n", unsigned{port});
    return true;
}

bool joinOnlineGame(const std::string& host, std::uint16_t port) {
    std::fprintf(stderr, "cycle-arena: join online game at %s port %u\n", host.c_str(),
                 unsigned{port});
    return true;
}

bool onlineGameActive() {
    return false;
}
