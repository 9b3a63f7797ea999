/*
 * Keeps one process-wide count that step_stood raises and steps_stood reads.
 */
#include "support/standing_steps.h"

namespace eng {
namespace {

std::size_t stood = 0;

}  // namespace

void step_stood() noexcept { ++stood; }

std::size_t steps_stood() noexcept { return stood; }

}  // namespace eng
