// The STUN query's socket, over ENet's portable socket calls: one Binding request to a STUN
// server, retried until its answer or a deadline. With net/link.cpp and net/lan_link.cpp, the
// only code that touches ENet.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

// Asks the STUN server `host` (a name or an address) at `port` for the public IPv4 address
// (host byte order) and port this machine's datagrams come from, waiting no later than
// `deadline`. False when the name does not resolve or no answer came in time.
bool askStunServer(const std::string& host, std::uint16_t port,
                   std::chrono::steady_clock::time_point deadline, std::uint32_t& address,
                   std::uint16_t& mappedPort);
