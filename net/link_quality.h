// How the link to the other player stands, counted a second at a time: the round trip, the
// input delay, the corrections a second, the other's packets lost on the way and the frames that
// waited for its inputs; the figures the player's indicator shows and the match's end reports.
#pragma once
#include <cstdint>

#include "net/rollback.h"

// One second's figures.
struct NetworkFigures {
    std::uint32_t roundTrip;    // milliseconds, as the link measures it
    std::int32_t inputDelay;    // steps
    double rollbacksPerSecond;  // corrections made in the second
    std::int32_t lossPercent;   // of the other's input packets sent in the second, those lost
    std::int64_t stalls;        // frames that waited for the other's inputs
    bool degraded;              // lost packets or stalls enough to warn the player
};

// The measure of one match. Zero at the match's start (`{}`); written by notePeerPacket and
// measureLinkQuality.
struct LinkQuality {
    bool counting;                 // a second is being counted
    std::uint32_t secondStart;     // the link's milliseconds when it began
    std::int64_t rollbacksBefore;  // the rollback's corrections when it began
    std::int64_t stallsBefore;     // the rollback's waiting frames when it began
    bool heard;                    // a packet of the other's inputs has come
    std::int64_t newestPacket;     // the highest packet number heard, unwrapped
    std::int64_t newestBefore;     // newestPacket when the second began
    std::int64_t packetsHeard;     // packets heard in the second
    NetworkFigures figures;        // the last whole second's; all zero before the first
    std::int64_t seconds;          // whole seconds counted
    std::int64_t degradedSeconds;  // of them, those whose figures warned
    std::int64_t lostPackets;      // the other's packets lost in the match, as counted
    std::int64_t sentPackets;      // the other's packets sent in the match, as numbered
};

// Takes a packet of the other player's inputs numbered `sequence` by its sender.
void notePeerPacket(LinkQuality& quality, std::uint16_t sequence);

// Once a frame, at `milliseconds` on the link's clock: when a second has passed, its figures
// from the link's `roundTrip` (milliseconds), the `inputDelay` (steps) and the rollback's
// `stats`, and a new second begins.
void measureLinkQuality(LinkQuality& quality, std::uint32_t milliseconds, std::uint32_t roundTrip,
                        std::int32_t inputDelay, const RollbackStats& stats);

// The share of the other's packets lost on the way over the whole match, percent.
std::int32_t matchLossPercent(const LinkQuality& quality);
