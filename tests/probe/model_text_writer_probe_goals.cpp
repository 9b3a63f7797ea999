// Probe goals over the model text writer, its selection closure and the
// services it asks of later subsystems.  The relations that write to a
// stream take an unbound argument in its place here, bound to the atom of
// the text written (brought back into the internal encoding).
#include "dialog/progress_messages.h"
#include "modelfiles/enum_type_scope.h"
#include "modelfiles/model_text_writer.h"
#include "modelfiles/selection_closure.h"
#include "probe.h"
#include "terms/unify.h"
#include "text/internal_encoding.h"

namespace eng::probe {
namespace {

// Reads the stream's bytes as UTF-8 and brings them back to the internal encoding; if that
// conversion gives no result, the text is used just as it was written.
Term text_atom(const MemoryOutput& out) { return Term::atom_from_internal(all_utf8_to_ttfn(out.text()).value_or(out.text())); }

// Raises no error for a term that is not a list: the caller goes on with whatever list_to_vector
// has put into items by then.
std::vector<Term> elements(const Term& list) {
    std::vector<Term> items;
    list_to_vector(list, items);
    return items;
}

bool save_nodes_goal(const Term& g) {
    MemoryOutput stream, arcs;
    // Nodes and arcs go to separate streams, each with its own output argument. The texts are
    // taken only after save_nodes has succeeded; when it fails, && stops before either argument is
    // bound, and the text is dropped with the streams.
    return save_nodes(g.arg(0), stream, g.arg(2), arcs) && unify(g.arg(1), text_atom(stream)) &&
           unify(g.arg(3), text_atom(arcs));
}

bool save_node_goal(const Term& g) {
    MemoryOutput stream;
    std::vector<Term> triples;
    return save_node(g.arg(0), stream, g.arg(2), triples) && unify(g.arg(1), text_atom(stream)) &&
           unify(g.arg(3), Term::list(triples));
}

bool save_arcs_goal(const Term& g) {
    MemoryOutput arcs;
    return save_arcs(elements(g.arg(0)), arcs) && unify(g.arg(1), text_atom(arcs));
}

// The writer is a template argument so that each instance is a plain function of one goal term,
// the form register_probe_goal takes. The writer returns nothing, so such a goal fails only if the
// text does not unify with argument 1.
template <void (*Save)(const Term&, OutputStream&, const Term&)>
bool save_record_goal(const Term& g) {
    MemoryOutput stream;
    Save(g.arg(0), stream, g.arg(2));
    return unify(g.arg(1), text_atom(stream));
}

bool arcmem_relation(const Term& g, Cont k) {
    for (const Term& node : arcmem(elements(g.arg(0))))
        if (offer([&] { return unify(g.arg(1), node); }, k)) return true;
    // Also the way out when k turns down each answer, as the one from findall/3 does in order to
    // collect them.
    return false;
}

void register_model_text_writer_probe_goals() {
    register_probe_goal("ryn_save", 5,
                        [](const Term& g) { return ryn_save(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
    register_probe_goal("go_with", 1, [](const Term& g) { return go_with(g.arg(0)); });
    register_probe_goal("go_with", 2, [](const Term& g) { return go_with(g.arg(0), g.arg(1)); });
    register_probe_goal("connects_leaver", 1, [](const Term& g) { return connects_leaver(g.arg(0)); });
    register_probe_goal("save_nodes", 4, save_nodes_goal);
    register_probe_goal("save_node", 4, save_node_goal);
    register_probe_goal("save_arcs", 2, save_arcs_goal);
    register_probe_goal("save_links", 3, save_record_goal<save_links>);
    register_probe_goal("save_refs", 3, save_record_goal<save_refs>);
    register_probe_goal("check_ref_entry", 5, [](const Term& g) {
        return unify(g.arg(4), check_ref_entry(g.arg(0), g.arg(1), g.arg(2), g.arg(3)));
    });
    register_probe_relation("arcmem", 2, arcmem_relation);
    // Fails, without raising an error, when the first argument is not an integer; 4 in the first
    // gives 5 in the second.
    register_probe_goal("incr", 2, [](const Term& g) {
        return g.arg(0).is_int() && unify(g.arg(1), Term::integer(g.arg(0).as_int() + 1));
    });
    register_probe_relation("ancestor_has_enum_type", 2,
                            [](const Term& g, Cont k) { return ancestor_has_enum_type(g.arg(0), g.arg(1), k); });
    register_probe_goal("reassure_user", 2, [](const Term& g) { return reassure_user(g.arg(0), g.arg(1)); });
}

const ProbeArea area(&register_model_text_writer_probe_goals);

}  // namespace
}  // namespace eng::probe
