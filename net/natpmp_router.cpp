// NAT-PMP through libnatpmp: the public address, then the mapping, each a request to the
// default gateway retried on libnatpmp's schedule until the deadline.
// natpmp.h brings the system's socket and select declarations: winsock2.h on Windows,
// netinet/in.h and sys/time.h elsewhere.
#include <natpmp.h>

#include <string>

#include "net/router_protocols.h"

namespace {

// Seconds the mapping lasts when the game ends without taking it down (killed): an hour.
constexpr std::uint32_t kLifetimeSeconds = 3600;

// Waits for the answer to the request just sent until `deadline`. NATPMP_TRYAGAIN when none
// came in time, else libnatpmp's result (0: `response` holds the answer).
int awaitAnswer(natpmp_t& natpmp, natpmpresp_t& response, RouterClock::time_point deadline) {
    int result = NATPMP_TRYAGAIN;
    while (result == NATPMP_TRYAGAIN) {
        const auto now = RouterClock::now();
        if (now >= deadline) return NATPMP_TRYAGAIN;
        timeval timeout{};
        getnatpmprequesttimeout(&natpmp, &timeout);
        // Deliberate: never past the deadline, even when libnatpmp's next retry is later.
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
        const long long asked = static_cast<long long>(timeout.tv_sec) * 1000000 + timeout.tv_usec;
        const long long wait = asked < left ? asked : left;
        timeout.tv_sec = static_cast<decltype(timeout.tv_sec)>(wait / 1000000);
        timeout.tv_usec = static_cast<decltype(timeout.tv_usec)>(wait % 1000000);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(natpmp.s, &readable);
        select(natpmp.s + 1, &readable, nullptr, nullptr, &timeout);
        result = readnatpmpresponseorretry(&natpmp, &response);
    }
    return result;
}

}  // namespace

RouterMapping mapWithNatpmp(std::uint16_t port, RouterClock::time_point deadline) {
    RouterMapping mapping;
    natpmp_t natpmp{};
    if (initnatpmp(&natpmp, 0, 0) != 0) return mapping;
    natpmpresp_t response{};
    if (sendpublicaddressrequest(&natpmp) >= 0 && awaitAnswer(natpmp, response, deadline) == 0 &&
        response.type == NATPMP_RESPTYPE_PUBLICADDRESS) {
        mapping.answered = true;
        mapping.publicAddress = ntohl(response.pnu.publicaddress.addr.s_addr);
    }
    if (mapping.answered) {
        const int sent =
            sendnewportmappingrequest(&natpmp, NATPMP_PROTOCOL_UDP, port, port, kLifetimeSeconds);
        const int result = sent >= 0 ? awaitAnswer(natpmp, response, deadline) : sent;
        if (result == 0 && response.type == NATPMP_RESPTYPE_UDPPORTMAPPING) {
            mapping.opened = true;
            mapping.privatePort = port;
            mapping.publicPort = response.pnu.newportmapping.mappedpublicport;
        } else {
            mapping.refusal = "The router refused to open port " + std::to_string(port) +
                              " (NAT-PMP error " + std::to_string(-result) + ").";
        }
    }
    closenatpmp(&natpmp);
    return mapping;
}

void unmapWithNatpmp(const RouterMapping& mapping, RouterClock::time_point deadline) {
    if (!mapping.opened) return;
    natpmp_t natpmp{};
    if (initnatpmp(&natpmp, 0, 0) != 0) return;
    natpmpresp_t response{};
    // Lifetime 0 takes the mapping of this private port down; the public port must be 0 too.
    if (sendnewportmappingrequest(&natpmp, NATPMP_PROTOCOL_UDP, mapping.privatePort, 0, 0) >= 0) {
        awaitAnswer(natpmp, response, deadline);
    }
    closenatpmp(&natpmp);
}
