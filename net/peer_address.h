// The text forms of where to play: a port, and HOST[:PORT] for joining (an IPv6 address in
// brackets: [::1]:28760).
#pragma once
#include <cstdint>
#include <string>

#include "net/protocol.h"

// A port number 1..65535 written in decimal. False for anything else.
bool readPort(const std::string& text, std::uint16_t& port);

// HOST or HOST:PORT (the port `defaultPort` when not given). False for an empty host, a bad port
// or an unclosed bracket.
bool readHostAndPort(const std::string& text, std::string& host, std::uint16_t& port,
                     std::uint16_t defaultPort = kDefaultPort);
