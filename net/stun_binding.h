// STUN's Binding request and its answer, as a host asks a STUN server for the public address its
// datagrams come from: the request of 20 bytes, and the reading of the server's answer (its
// XOR-MAPPED-ADDRESS, or the older MAPPED-ADDRESS).
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kStunHeaderBytes = 20;
inline constexpr std::size_t kStunTransactionBytes = 12;
// The port STUN servers listen on unless told otherwise.
inline constexpr std::uint16_t kDefaultStunPort = 3478;
// The longest answer read; a longer datagram is never one.
inline constexpr std::size_t kLongestStunAnswer = 548;

// The Binding request with `transaction` as its transaction ID.
void writeStunRequest(const std::uint8_t (&transaction)[kStunTransactionBytes],
                      std::uint8_t (&request)[kStunHeaderBytes]);

// Reads `size` bytes as the success answer to the request of `transaction`: the IPv4 address
// (host byte order) and port it says the request came from. False for anything else: another
// message, another transaction, a length that does not add up, no IPv4 address in it.
bool readStunAnswer(const std::uint8_t* bytes, std::size_t size,
                    const std::uint8_t (&transaction)[kStunTransactionBytes],
                    std::uint32_t& address, std::uint16_t& port);
