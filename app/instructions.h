// The Instructions panel kept in line with the controls: the ones changed from the shipped ones
// are shown under its control lines.
#pragma once

// Once a pass: when the controls changed since the last call (and at the first), the panel
// shows them as they are now.
void refreshInstructions();
