// The RIFF chunk walk over a data file. Chunk headers are read one at a time; no size from the
// file is used to allocate or to seek before it is checked against the file's length.
#include "devices/riff_reader.h"

#include "devices/little_endian.h"
#include "platform/data_files.h"

namespace {

constexpr std::uint64_t kHeaderBytes = 8;    // identifier and little-endian size
constexpr std::uint64_t kFormTypeBytes = 4;  // a "RIFF" chunk's contents begin with it
constexpr FourCc kRiffId = fourCc("RIFF");

std::uint64_t position(const RiffFile& riff) {
    const long offset = std::ftell(riff.file);
    return offset < 0 ? riff.fileSize : static_cast<std::uint64_t>(offset);
}

bool seekTo(RiffFile& riff, std::uint64_t offset) {
    return std::fseek(riff.file, static_cast<long>(offset), SEEK_SET) == 0;
}

// Reads four bytes as a little-endian number; false at the end of the file.
bool read32(RiffFile& riff, std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, riff.file) != sizeof bytes) return false;
    value = littleEndian32(bytes);
    return true;
}

// Where the chunk whose contents start at `dataOffset` is followed by the next one: its
// contents rounded up to an even length.
std::uint64_t nextChunkOffset(std::uint64_t dataOffset, std::uint32_t size) {
    return dataOffset + size + (size & 1u);
}

}  // namespace

bool openRiff(const char* fileName, RiffFile& riff) {
    riff = RiffFile{platform::openDataFile(fileName), 0};
    if (!riff.file) return false;
    if (std::fseek(riff.file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(riff.file);
    if (size < 0 || std::fseek(riff.file, 0, SEEK_SET) != 0) return false;
    riff.fileSize = static_cast<std::uint64_t>(size);
    return true;
}

void closeRiff(RiffFile& riff) {
    if (riff.file) std::fclose(riff.file);
    riff.file = nullptr;
}

bool descendIntoForm(RiffFile& riff, FourCc formType, RiffChunk& form) {
    for (;;) {
        const std::uint64_t start = position(riff);
        std::uint32_t id = 0, size = 0;
        if (start + kHeaderBytes > riff.fileSize || !read32(riff, id) || !read32(riff, size)) {
            return false;
        }
        const std::uint64_t dataOffset = start + kHeaderBytes;
        std::uint32_t type = 0;
        if (id == kRiffId && size >= kFormTypeBytes && read32(riff, type) && type == formType) {
            form = RiffChunk{id, size, type, dataOffset, dataOffset + size};
            return true;
        }
        if (dataOffset + size > riff.fileSize || !seekTo(riff, nextChunkOffset(dataOffset, size))) {
            return false;
        }
    }
}

bool descendIntoChunk(RiffFile& riff, const RiffChunk& parent, FourCc id, RiffChunk& chunk) {
    // A parent that claims more than the file holds ends with the file.
    const std::uint64_t parentEnd =
        parent.contentsEnd < riff.fileSize ? parent.contentsEnd : riff.fileSize;
    for (;;) {
        const std::uint64_t start = position(riff);
        std::uint32_t foundId = 0, size = 0;
        if (start + kHeaderBytes > parentEnd || !read32(riff, foundId) || !read32(riff, size)) {
            return false;
        }
        const std::uint64_t dataOffset = start + kHeaderBytes;
        if (foundId == id) {
            chunk = RiffChunk{foundId, size, 0, dataOffset, dataOffset + size};
            return true;
        }
        if (dataOffset + size > riff.fileSize || !seekTo(riff, nextChunkOffset(dataOffset, size))) {
            return false;
        }
    }
}

std::uint32_t readRiff(RiffFile& riff, void* destination, std::uint32_t count) {
    return static_cast<std::uint32_t>(std::fread(destination, 1, count, riff.file));
}

std::uint32_t chunkBytesInFile(const RiffFile& riff, const RiffChunk& chunk) {
    if (chunk.dataOffset >= riff.fileSize) return 0;
    const std::uint64_t there = riff.fileSize - chunk.dataOffset;
    return there < chunk.size ? static_cast<std::uint32_t>(there) : chunk.size;
}

bool ascendFromChunk(RiffFile& riff, const RiffChunk& chunk) {
    if (chunk.contentsEnd > riff.fileSize) return false;
    // The pad byte of the file's last chunk is often left out; that is no fault.
    const std::uint64_t next = nextChunkOffset(chunk.dataOffset, chunk.size);
    return seekTo(riff, next < riff.fileSize ? next : riff.fileSize);
}
