// The port mapping's worker: one thread per hosting, asking, then holding the mapping until it
// is told to take it down.
#include "net/port_mapping.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "net/invite_code.h"
#include "net/peer_address.h"
#include "net/router_protocols.h"
#include "net/stun_link.h"
#include "net/stun_binding.h"

namespace {

// The worker's shared record, one for the program: no worker at program start; its thread runs
// from startPortMapping to stopPortMapping (or the program's end). `known` is written by the
// worker and `wanted` by start and stop, both under `lock`.
struct MappingWorker {
    std::mutex lock;
    std::condition_variable told;
    bool wanted = false;  // hosting still goes on: keep the mapping
    PortMapping known;
    std::thread thread;
    // Deliberate: a program that ends without leaving its hosted game (an exit on a fatal
    // error) still takes the mapping down here, rather than ending in std::terminate for a
    // thread not joined.
    ~MappingWorker();
};

// Tells `w`'s worker that hosting has ended and waits for it to take its mapping down.
void endWorker(MappingWorker& w) {
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.wanted = false;
        w.known = {};
    }
    w.told.notify_all();
    if (w.thread.joinable()) w.thread.join();
}

MappingWorker::~MappingWorker() {
    endWorker(*this);
}

MappingWorker worker;

void publish(const PortMapping& news) {
    std::lock_guard<std::mutex> hold(worker.lock);
    // A stop that came meanwhile has the last word: Off.
    if (worker.wanted) worker.known = news;
}

// Asks `stunServer` for the public address into `news` when the router did not tell it.
void askStun(const std::string& stunServer, PortMapping& news) {
    std::string host;
    std::uint16_t stunPort = 0;
    if (news.publicAddress != 0 || !readHostAndPort(stunServer, host, stunPort, kDefaultStunPort)) {
        return;
    }
    std::uint32_t address = 0;
    std::uint16_t mappedPort = 0;
    const auto deadline = RouterClock::now() + std::chrono::milliseconds(kRouterAnswerMilliseconds);
    if (!askStunServer(host, stunPort, deadline, address, mappedPort)) return;
    news.publicAddress = address;
    news.fromStun = true;
    // Deliberate: the port is the hosted one, not the STUN socket's: only a port forwarded to
    // the game's own socket lets the other player in.
    if (news.publicPort == 0) news.publicPort = news.port;
}

void askRouter(std::uint16_t port, std::string stunServer) {
    const RouterClock::time_point start = RouterClock::now();
    const RouterClock::time_point deadline =
        start + std::chrono::milliseconds(kRouterAnswerMilliseconds);
    PortMapping news;
    news.port = port;
    // Deliberate: UPnP's discovery gets half of the time, so that a router speaking only
    // NAT-PMP is still asked before the deadline.
    const RouterClock::time_point upnpDeadline =
        start + std::chrono::milliseconds(kRouterAnswerMilliseconds / 2);
    RouterMapping upnp = mapWithUpnp(port, upnpDeadline);
    RouterMapping natpmp;
    if (!upnp.opened) natpmp = mapWithNatpmp(port, deadline);
    const RouterMapping& used = upnp.opened || !natpmp.answered ? upnp : natpmp;
    news.milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(RouterClock::now() - start).count();
    news.protocol = used.answered ? (&used == &upnp ? "UPnP" : "NAT-PMP") : "";
    news.publicAddress = used.publicAddress;
    news.publicPort = used.publicPort;
    news.refusal = used.refusal;
    news.state = used.opened     ? RouterState::Opened
                 : used.answered ? RouterState::Refused
                                 : RouterState::Silent;
    news.settled = stunServer.empty() || news.publicAddress != 0;
    publish(news);
    if (!news.settled) {
        askStun(stunServer, news);
        news.settled = true;
        publish(news);
    }
    if (!used.opened) return;
    {
        std::unique_lock<std::mutex> hold(worker.lock);
        worker.told.wait(hold, [] { return !worker.wanted; });
    }
    if (&used == &upnp) {
        unmapWithUpnp(upnp);
    } else {
        unmapWithNatpmp(natpmp,
                        RouterClock::now() + std::chrono::milliseconds(kRouterAnswerMilliseconds));
    }
}

}  // namespace

void startPortMapping(std::uint16_t port, const std::string& stunServer) {
    stopPortMapping();
    {
        std::lock_guard<std::mutex> hold(worker.lock);
        worker.wanted = true;
        worker.known = {};
        worker.known.state = RouterState::Asking;
        worker.known.port = port;
    }
    worker.thread = std::thread(askRouter, port, stunServer);
}

PortMapping portMapping() {
    std::lock_guard<std::mutex> hold(worker.lock);
    return worker.known;
}

void stopPortMapping() {
    endWorker(worker);
}

std::string portMappingText(const PortMapping& m) {
    const std::string port = std::to_string(m.port);
    switch (m.state) {
        case RouterState::Off:
            return "";
        case RouterState::Asking:
            return "Asking your router to open port " + port + "...";
        case RouterState::Opened:
            if (m.publicAddress == 0) return "Port " + port + " opened on your router.";
            return "Port " + std::to_string(m.publicPort) +
                   " opened on your router; your address is " + dottedAddress(m.publicAddress);
        case RouterState::Refused:
            return m.refusal;
        case RouterState::Silent:
            return "No router answered (UPnP, NAT-PMP): open port " + port +
                   " (UDP) on your router by hand if the other player is not on your network.";
    }
    return "";
}
