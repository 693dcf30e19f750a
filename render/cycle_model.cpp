// The cycle model.
#include "render/cycle_model.h"

void buildCycleModel(ModelColour, ModelColour) {}
