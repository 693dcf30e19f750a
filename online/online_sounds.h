// The sounds of an online match as this machine plays them.
#pragma once

#include "net/online_session.h"

// Each role's single play length in steps, from the sample count of its file, and the mixer
// slot it plays in.
OnlineSounds onlineSounds();
