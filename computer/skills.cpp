// Skill names.
#include "computer/skills.h"

#include <cstring>

// Compares names exactly, case included; a row's index becomes the Skill, so rows must keep enum
// order.
bool skillNamed(const char* name, Skill& skill) {
    for (int i = 0; i < kSkillCount; ++i) {
        if (std::strcmp(name, kSkillRules[i].name) == 0) {
            skill = static_cast<Skill>(i);
            return true;
        }
    }
    // No match leaves `skill` unchanged.
    return false;
}
