// Announcing and listening on the steady clock.
#include "net/lan_games.h"

#include <chrono>
#include <cstring>
#include <string>

#include "net/lan_link.h"
#include "net/protocol.h"
#include "platform/local_networks.h"

namespace {

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// This machine's announcement. Set by startAnnouncing, sent by announceHosting.
struct Announcement {
    bool on = false;
    Beacon beacon{};
    std::int64_t nextAt = 0;  // ms: when the next beacon is due
};
Announcement announcement;

// What the Join dialog lists. Emptied by startListeningForGames and stopListeningForGames,
// filled by listenForGames.
LanGames heard{};

}  // namespace

void startAnnouncing(std::uint16_t port, std::int32_t pointsToWin) {
    stopAnnouncing();
    if (port == 0 || !openBeaconSender()) return;
    Beacon& b = announcement.beacon;
    b = {};
    b.protocolVersion = kProtocolVersion;
    b.port = port;
    b.pointsToWin = pointsToWin;
    const std::string name = platform::localMachineName();
    std::strncpy(b.name, name.c_str(), kMaxBeaconNameBytes);
    announcement.on = true;
    announcement.nextAt = nowMs();
}

void announceHosting(bool playerIn, bool watchersFull) {
    if (!announcement.on) return;
    const std::int64_t now = nowMs();
    // A change of seat is told at once, not at the next second.
    Beacon& b = announcement.beacon;
    if (now < announcement.nextAt && playerIn == b.playerIn && watchersFull == b.watchersFull) {
        return;
    }
    b.playerIn = playerIn;
    b.watchersFull = watchersFull;
    sendBeacon(announcement.beacon);
    announcement.nextAt = now + kBeaconIntervalMs;
}

void stopAnnouncing() {
    announcement.on = false;
    closeBeaconSender();
}

void startListeningForGames() {
    clearLanGames(heard);
    openBeaconListener();
}

bool listenForGames() {
    const std::int64_t now = nowMs();
    const bool heardNews = hearBeacons(heard, now);
    return forgetStaleGames(heard, now) || heardNews;
}

const LanGames& heardGames() {
    return heard;
}

void stopListeningForGames() {
    closeBeaconListener();
    clearLanGames(heard);
}
