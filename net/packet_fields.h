// A packet's fields as bytes: fixed-size little-endian ones and variable-length numbers, read
// with a check of every length and written into a buffer the caller made long enough.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

// The variable-length numbers: seven bits of value a byte and a bit saying more follow; nine
// bytes hold 63 bits, more than any field may name.
inline constexpr std::uint64_t kVarintValueBits = 0x7F;
inline constexpr std::uint64_t kVarintMore = 0x80;
inline constexpr std::size_t kMaxVarintBytes = 9;

// Fixed-size little-endian fields out of a packet; a read past the end fails the whole packet.
class PacketReader {
   public:
    PacketReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    std::uint64_t take(std::size_t width) {
        if (size_ - at_ < width) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
        at_ += width;
        return value;
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(take(1)); }
    std::int64_t int64() { return static_cast<std::int64_t>(take(8)); }
    float real() { return std::bit_cast<float>(static_cast<std::uint32_t>(take(4))); }
    // A variable-length number, seven bits a byte, low bits first; a number written longer than
    // it needs (a last byte of zero) or longer than kMaxVarintBytes fails the packet.
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < kMaxVarintBytes; ++i) {
            const std::uint64_t b = byte();
            value |= (b & kVarintValueBits) << (7 * i);
            if ((b & kVarintMore) == 0) {
                if (b == 0 && i > 0) failed_ = true;
                return failed_ ? 0 : value;
            }
        }
        failed_ = true;
        return 0;
    }
    bool atEnd() const { return failed_ || at_ == size_; }
    // Every byte read and none left over.
    bool whole() const { return !failed_ && at_ == size_; }

   private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

class PacketWriter {
   public:
    explicit PacketWriter(std::uint8_t* bytes) : bytes_(bytes) {}
    void put(std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            bytes_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void real(float value) { put(std::bit_cast<std::uint32_t>(value), 4); }
    void varint(std::uint64_t value) {
        while (value > kVarintValueBits) {
            bytes_[at_++] = static_cast<std::uint8_t>((value & kVarintValueBits) | kVarintMore);
            value >>= 7;
        }
        bytes_[at_++] = static_cast<std::uint8_t>(value);
    }
    std::size_t size() const { return at_; }

   private:
    std::uint8_t* bytes_;
    std::size_t at_ = 0;
};
