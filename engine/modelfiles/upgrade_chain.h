// The upgrade chain: after a load, the steps that bring content of an older
// program version up to date, each run when the file's program version is
// below its threshold, after its progress message.
#pragma once

#include <span>
#include <string_view>

#include "terms/term.h"

namespace eng {

// What a step receives.
enum class StepArgument { none, empty_list, mapping, target };

struct UpgradeStep {
    double below;              // runs when the program version is below this
    const char* message;  // progress key
    const char* version;  // the progress message's one argument, an atom
    StepArgument argument;
    // Called with its argument and the load's id mapping.
    bool (*step)(const Term& argument, const Term& mapping);
    // Files of program version 4.3 (strictly between 4.29 and 4.31 in
    // floating point) skip the step although they lie below its threshold.
    bool skips_4_3 = false;
};

// The steps in the order they are considered (the thresholds do not rise).
std::span<const UpgradeStep> upgrade_steps();

// Whether a step runs for a file of the given program version.
bool step_applies(const UpgradeStep& step, double program_version);

// Runs every step that applies, in order, each after its progress message;
// false as soon as one fails.
bool run_upgrade_chain(double program_version, const Term& mapping, const Term& target);

}  // namespace eng
