// The two seats and the frame's reading of them.
#include "app/seats.h"

#include "devices/controls.h"

namespace {

// Each player's command source. The local controls from program start; changed only by
// setSeatSource (the command line, the menu, the tools).
CommandSource seatSources[2] = {readControls, readControls};

}  // namespace

void setSeatSource(int player, CommandSource source) {
    seatSources[player] = source != nullptr ? source : readControls;
}

bool seatIsLocal(int player) {
    return seatSources[player] == readControls;
}

void readSeats() {
    for (int player = 0; player < 2; ++player) playerCommands[player] = seatSources[player](player);
}

struct SeatSourcesPart {
    CommandSource sources[2];
};

std::shared_ptr<const SeatSourcesPart> saveSeatSourcesPart() {
    return std::make_shared<const SeatSourcesPart>(
        SeatSourcesPart{{seatSources[0], seatSources[1]}});
}

void restoreSeatSourcesPart(const SeatSourcesPart& part) {
    seatSources[0] = part.sources[0];
    seatSources[1] = part.sources[1];
}
