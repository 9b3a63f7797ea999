// The steps for program versions before 5.0 live in early_upgrades.cpp.
// The sweeps of the later steps are written with the upgrade work for each older
// program version; until a step has its sweep it leaves the store as the
// records built it, and succeeds.
#include "modelfiles/upgrade_steps.h"

namespace eng {

bool adjust_to_9(const Term&) { return true; }
bool adjust_to_9_5(const Term&) { return true; }
bool adjust_to_9_8(const Term&) { return true; }
bool adjust_to_10(const Term&) { return true; }
bool adjust_to_10_1(const Term&) { return true; }

}  // namespace eng
