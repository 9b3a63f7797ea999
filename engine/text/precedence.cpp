/*
 * Finds an operator's bracketing threshold by bisection, redeclaring `tight` in the shared
 * operator table for each probe and searching the written term for a parenthesis.
 */
#include "text/precedence.h"

#include "text/operators.h"
#include "text/text_relations.h"

namespace eng {

int get_precedence(Atom op) { return home_on_prec(op, 0, 1200); }

int home_on_prec(Atom op, int low, int high) {
    // Needs low < high on entry; the midpoint then always narrows the range.
    while (high != low + 1) {
        const int mid = (low + high) / 2;
        if (precedence_lower_than(op, mid))
            high = mid;
        else
            low = mid;
    }
    return high;
}

bool precedence_lower_than(Atom op, int priority) {
    static const Atom tight("tight");
    operators().declare(priority, OpType::yfx, tight);
    const Term probe = Term::compound(op, {Term::compound(tight, {Term::atom("a"), Term::atom("b")}), Term::atom("c")});
    return sys_write_to_chars(probe).find('(') != std::string::npos;
}

}  // namespace eng
