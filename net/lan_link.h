// The sockets of the games on the local network, over ENet's portable socket calls: a host's
// beacons broadcast to every local network, and a joiner's listening for them on kBeaconPort.
// With net/link.cpp and net/relay_link.cpp, the only code that touches ENet.
#pragma once
#include <cstdint>

#include "net/lan_beacon.h"

// Opens the socket a host broadcasts its beacons from. False when it cannot: the game is then
// simply not listed.
bool openBeaconSender();

// Sends `beacon` to the broadcast address of every local network. Errors are ignored: a network
// that takes no broadcast lists no game.
void sendBeacon(const Beacon& beacon);

// Closes the sender. Safe without one.
void closeBeaconSender();

// Opens the socket that hears beacons on kBeaconPort, shared with other games on the machine.
// False when it cannot: the list stays empty.
bool openBeaconListener();

// Reads every datagram waiting on the listener, without waiting, and hears each beacon into
// `list` at `now` (milliseconds); foreign or damaged datagrams are dropped. True when `list`
// changed.
bool hearBeacons(LanGames& list, std::int64_t now);

// Closes the listener. Safe without one.
void closeBeaconListener();

// The dotted text of an address as LanGame holds it ("192.168.1.20").
void addressText(std::uint32_t address, char (&text)[16]);
