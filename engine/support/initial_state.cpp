#include "terms/fact_store.h"
#include "text/operators.h"

namespace eng {

void set_up_initial_state() {
    operators().reset_to_standard();
    declare_engine_operators();
    // A session starts with no halo in either direction.
    facts().retractall(Term::compound("halo_is", {Term::var(), Term::var()}));
    facts().assertz(Term::compound("halo_is", {Term::atom("back"), Term::integer(0)}));
    facts().assertz(Term::compound("halo_is", {Term::atom("fwd"), Term::integer(0)}));
}

}  // namespace eng
