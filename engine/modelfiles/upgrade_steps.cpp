// The sweeps of the steps are written with the upgrade work for each older
// program version; until a step has its sweep it leaves the store as the
// records built it, and succeeds.
#include "modelfiles/upgrade_steps.h"

namespace eng {

bool adjust_to_4() { return true; }
bool adjust_to_6(const Term&) { return true; }
bool adjust_to_8(const Term&) { return true; }
bool adjust_to_8_3(const Term&) { return true; }
bool adjust_to_8_8(const Term&) { return true; }
bool adjust_to_9(const Term&) { return true; }
bool adjust_to_9_5(const Term&) { return true; }
bool adjust_to_9_8(const Term&) { return true; }
bool adjust_to_10(const Term&) { return true; }
bool adjust_to_10_1(const Term&) { return true; }

}  // namespace eng
