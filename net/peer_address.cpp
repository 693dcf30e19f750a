// Reading ports and host names.
#include "net/peer_address.h"

#include <charconv>

#include "net/protocol.h"

// Turns typed text into a port or a host with an optional port, readHostAndPort leaving the port's
// digits to readPort; the outputs of readHostAndPort may be changed even when it returns false.
bool readPort(const std::string& text, std::uint16_t& port) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Stopping before the end refuses "80x", and the 32-bit value lets 65536 be seen as too large
    // before the narrowing.
    if (text.empty() || error != std::errc() || at != end || value == 0 || value > 65535) {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

bool readHostAndPort(const std::string& text, std::string& host, std::uint16_t& port,
                     std::uint16_t defaultPort) {
    port = defaultPort;
    std::string rest;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        // The rest keeps its colon: "[::1]:28760" gives host "::1" and rest ":28760".
        rest = text.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
    } else {
        const std::size_t colon = text.find(':');
        // More than one colon without brackets: a bare IPv6 address, no port.
        const bool onePort =
            colon != std::string::npos && text.find(':', colon + 1) == std::string::npos;
        host = onePort ? text.substr(0, colon) : text;
        rest = onePort ? text.substr(colon) : "";
    }
    if (host.empty()) return false;
    // A lone trailing colon fails, because readPort then gets an empty text.
    return rest.empty() || readPort(rest.substr(1), port);
}
