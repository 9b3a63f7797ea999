/*
 * Keeps the editing session's state as facts in the store rather than in variables. Setters
 * replace what is stored, either the one fact of a relation or the fact with the same key, and
 * getters unify their arguments with it. Running sessions need more care, since each fact names an
 * open stream: replacing or ending a session closes the file, while taking the fact away leaves
 * closing to whoever holds the stream.
 */
#include "session/session_state.h"

#include "dialog/build_services.h"
#include "session/log_streams.h"
#include "session/session_facts.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom model_file_a("model_file"), halo_is("halo_is"), current_depth_is("current_depth_is"),
    current_node_is("current_node_is"), translation_is("translation_is"), running_model_is("running_model_is"),
    mode_is("mode_is"), adding_object_is("adding_object_is"), running_session_a("running_session");

Term kinds(std::initializer_list<const char*> names) {
    std::vector<Term> items;
    for (const char* n : names) items.push_back(Term::atom(n));
    return Term::list(items);
}

// The files of the sessions replayed into Model.
std::vector<Term> session_streams(const Term& model) {
    // The callback returns false to ask for the next match. Each stream is copied out because the
    // variable's binding lasts only for its own match, and the finished list lets callers change
    // the facts while they walk it.
    std::vector<Term> streams;
    const Term stream = Term::var();
    running_session(model, stream, Term::var(), [&] {
        streams.push_back(copy_term(stream.deref()));
        return false;
    });
    return streams;
}

}  // namespace

// The 1 makes the first argument alone the key: a new file for the same model replaces the old
// one, and other models keep theirs.
void set_model_file(const Term& model, const Term& file) { set_keyed_fact(model_file_a, 1, {model, file}); }

void clear_model_file(const Term& model) { facts().retractall(Term::compound(model_file_a, {model, Term::var()})); }

bool get_model_file(const Term& model, const Term& file, Cont k) {
    return facts().enumerate(Term::compound(model_file_a, {model, file}), k);
}

bool get_model_file(const Term& model, const Term& file) { return get_single_fact(model_file_a, {model, file}); }

std::optional<Term> model_file_of(const Term& model) {
    const Term file = Term::var();
    // The copy is made before this scope ends and unbinds `file`, so the caller gets the value and
    // no binding is left behind.
    TrailScope undo;
    if (!get_model_file(model, file)) return std::nullopt;
    return copy_term(file.deref());
}

void set_halo(const Term&, const Term& direction, const Term& count) {
    // Keyed by direction, so setting `back` to 2 leaves the count of `fwd` as it was.
    set_keyed_fact(halo_is, 1, {direction, count});
}

bool get_halo(const Term& direction, const Term& count, Cont k) {
    return facts().enumerate(Term::compound(halo_is, {direction, count}), k);
}

bool get_halo(const Term& direction, const Term& count) { return get_single_fact(halo_is, {direction, count}); }

void set_current_depth(const Term& depth) { set_single_fact(current_depth_is, {depth}); }
bool get_current_depth(const Term& depth) { return get_single_fact(current_depth_is, {depth}); }
void set_current_node(const Term& node) { set_single_fact(current_node_is, {node}); }
bool get_current_node(const Term& node) { return get_element_fact(current_node_is, node); }
void set_translation(const Term& translation) { set_single_fact(translation_is, {translation}); }
bool get_translation(const Term& translation) { return get_single_fact(translation_is, {translation}); }
void set_running_model(const Term& model) { set_single_fact(running_model_is, {model}); }
bool get_running_model(const Term& model) { return get_single_fact(running_model_is, {model}); }
void set_mode(const Term& mode) { set_single_fact(mode_is, {mode}); }
bool get_mode(const Term& mode) { return get_single_fact(mode_is, {mode}); }
void set_adding_object(const Term& cls) { set_single_fact(adding_object_is, {cls}); }
bool get_adding_object(const Term& cls) { return get_single_fact(adding_object_is, {cls}); }

bool depth_list_is(const Term& layers) {
    // Built at the first call and shared by later ones. It holds atoms only, so unifying with it
    // cannot change it.
    static const Term all = Term::list({
        kinds({"submodel", "relation"}),
        kinds({"compartment", "state"}),
        kinds({"flow", "cloud"}),
        kinds({"variable", "function", "channel"}),
        kinds({"influence"}),
        kinds({"ghost_link"}),
    });
    return unify(layers, all);
}

bool running_session(const Term& model, const Term& stream, const Term& id_pairs, Cont k) {
    return facts().enumerate(Term::compound(running_session_a, {model, stream, id_pairs}), k);
}

void set_running_session(const Term& model, const Term& stream, const Term& id_pairs) {
    // A stream identical to the new one is spared: storing the same session again with further
    // identifier pairs must not close the file it still reads from.
    for (const Term& other : session_streams(model))
        if (!identical(other, stream)) close_log(other);
    set_keyed_fact(running_session_a, 1, {model, stream, id_pairs});
}

void end_running_session(const Term& model) {
    // The streams are collected first, because once the fact is gone nothing here could name the
    // files to close.
    const std::vector<Term> streams = session_streams(model);
    take_running_session(model);
    for (const Term& stream : streams) close_log(stream);
}

void take_running_session(const Term& model) {
    facts().retractall(Term::compound(running_session_a, {model, Term::var(), Term::var()}));
}

void provide_session_state() {
    hooks::set_running_model.fill([](const Term& model) {
        set_running_model(model);
        return true;
    });
}

}  // namespace eng
