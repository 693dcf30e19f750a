// Players > Split Screen / My View Only: whether a lone person facing the computer has the whole
// window, as a player of an online match has. Two people always share it.
#pragma once
#include <cstdint>
#include <memory>

// Carries out Split Screen or My View Only; false when `id` is neither.
bool chooseViewCommand(std::int32_t id);

// Once a pass before a local frame: gives the window to the one person's view when exactly one
// seat is a computer and My View Only is chosen (the start choice), else splits it; the two
// items' check marks and My View Only's availability follow.
void updateLocalLayout();

// Whether a lone person's view is wanted, for a whole-program snapshot of a watched run.
struct ViewChoicePart;

// A copy of it as it stands now.
std::shared_ptr<const ViewChoicePart> saveViewChoicePart();

// Makes `part` the state again.
void restoreViewChoicePart(const ViewChoicePart& part);
