// A walk over the chunks of a RIFF file (the layout of WAV files): open, descend into the
// "RIFF" form of a given type, find a chunk by identifier inside a parent, read, ascend,
// close. Every size is checked against the file before it is trusted.
#pragma once
#include <cstdint>
#include <cstdio>

// A four-character chunk identifier, in file order ("fmt " is 'f' | 'm' << 8 | ...).
using FourCc = std::uint32_t;

// The identifier of the four characters `text` (exactly four, no terminator needed).
constexpr FourCc fourCc(const char (&text)[5]) {
    return static_cast<FourCc>(static_cast<unsigned char>(text[0])) |
           static_cast<FourCc>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<FourCc>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<FourCc>(static_cast<unsigned char>(text[3])) << 24;
}

// An open RIFF file: the stream and its length in bytes.
struct RiffFile {
    std::FILE* file;
    std::uint64_t fileSize;
};

// One chunk the walk descended into. Offsets are bytes from the start of the file.
struct RiffChunk {
    FourCc id;
    std::uint32_t size;         // the contents' size as the file declares it
    FourCc formType;            // a "RIFF" chunk's form type; 0 for other chunks
    std::uint64_t dataOffset;   // where the contents begin (a "RIFF" chunk's with its form type)
    std::uint64_t contentsEnd;  // where the declared contents end
};

// Opens the named data file and measures it. False when it cannot be opened or measured.
bool openRiff(const char* fileName, RiffFile& riff);

// Closes the file; safe on a file that failed to open.
void closeRiff(RiffFile& riff);

// From the current position, finds the top-level "RIFF" chunk of form type `formType` and
// moves to its first sub-chunk. False when none is found before the file ends.
bool descendIntoForm(RiffFile& riff, FourCc formType, RiffChunk& form);

// From the current position, finds the chunk `id` inside `parent` (skipping others and the pad
// byte after odd-sized ones) and moves to its contents. False when the parent (or the file)
// ends first or a skipped chunk runs past the end of the file.
bool descendIntoChunk(RiffFile& riff, const RiffChunk& parent, FourCc id, RiffChunk& chunk);

// Reads up to `count` bytes from the current position, not limited to the chunk. The bytes
// read; fewer at the end of the file.
std::uint32_t readRiff(RiffFile& riff, void* destination, std::uint32_t count);

// The bytes of the chunk's contents that the file really holds: its declared size, or less
// when the file ends first.
std::uint32_t chunkBytesInFile(const RiffFile& riff, const RiffChunk& chunk);

// Moves past the chunk and its pad byte. False when the chunk runs past the end of the file.
bool ascendFromChunk(RiffFile& riff, const RiffChunk& chunk);
