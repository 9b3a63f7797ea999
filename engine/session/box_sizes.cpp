#include "session/box_sizes.h"

#include "editing/session_services.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

const Atom box_size_is("box_size_is");

struct DefaultSize {
    const char* kind;
    const char* anchor;
};

constexpr int64_t default_base_size = 50;

// In the order they are stored.
constexpr DefaultSize defaults[] = {
    {"compartment", "s"}, {"state", "s"},     {"function", "c"},   {"variable", "s"},
    {"cloud", "c"},       {"submodel", "nw"}, {"channel", "s"},    {"flow", "s"},
    {"influence", "c"},   {"ghost_link", "c"}, {"relation", "c"}, {"text", "c"},
};

}  // namespace

void set_initial_box_sizes(const Term& model) {
    facts().retractall(Term::compound(box_size_is, {model, Term::var(), Term::var(), Term::var(), Term::var()}));
    for (const DefaultSize& d : defaults)
        facts().assertz(Term::compound(box_size_is, {model, Term::atom(d.kind), Term::integer(default_base_size),
                                                     Term::atom(d.anchor), Term::integer(0)}));
}

void provide_box_sizes() {
    hooks::set_initial_box_sizes.fill([](const Term& model) { set_initial_box_sizes(model); });
}

}  // namespace eng
