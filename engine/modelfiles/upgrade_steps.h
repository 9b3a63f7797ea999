// The steps of the upgrade chain: each brings content that an older program
// wrote up to date with the next program version.  A step that fails makes
// the load fail.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// The first two steps visit, with the mapping `copy`, the whole store; in a
// merge only what the load placed and what the steps themselves made, so
// that other open models and the target's earlier content stay as they are.
bool adjust_to_4(const Term& mapping);
// Done: the function nodes whose values are already rewritten.
bool adjust_to_6(const Term& done, const Term& mapping);
bool adjust_to_8(const Term& mapping);
bool adjust_to_8_3(const Term& mapping);
bool adjust_to_8_8(const Term& mapping);
bool adjust_to_9(const Term& mapping);

// The later steps visit what Target contains.  With a mapping that is not
// `copy` (a merge) only the part of it that the load placed or the chain
// made; the one-argument forms visit all of it.
bool adjust_to_9_5(const Term& target);
bool adjust_to_9_5(const Term& target, const Term& mapping);
bool adjust_to_9_8(const Term& target);
bool adjust_to_9_8(const Term& target, const Term& mapping);
bool adjust_to_10(const Term& target);
bool adjust_to_10(const Term& target, const Term& mapping);
bool adjust_to_10_1(const Term& target);
bool adjust_to_10_1(const Term& target, const Term& mapping);

// The elements the steps of the running chain made, which a merge treats
// as loaded ones; the chain forgets them when it starts.
void note_made_by_upgrade(const Term& element);
const std::vector<Atom>& made_by_upgrade();

}  // namespace eng
