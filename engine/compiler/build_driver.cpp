/*
 * Walks the submodel levels of a model from the bottom up and starts the program build at the top.
 * compile sets the error flag and calls build_instances, which recurses through
 * build_sub_instances for the drawn children before it handles its own level. Function and library
 * lists are merged on the way up, while the time step is passed down and one rebuild flag is
 * shared by the whole walk. Problems and errors clear the error flag, and the program build starts
 * only while it is still set.
 */
#include "compiler/build_driver.h"

#include <string>
#include <vector>

#include "compiler/prebuild_checks.h"
#include "compiler/program_reuse.h"
#include "editing/submodel_settings.h"
#include "frontend/messages.h"
#include "frontend/progress_box.h"
#include "model/captions.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "support/answer_sets.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom error_free("error_free"), build_a("build"), aborted("aborted"), submodel_a("submodel"),
    function_a("function"), uses_local_fns("uses_local_fns"), external_code("external_code"),
    libraries_a("libraries"), c_new("c_new"), none_a("none"), more("more"), eq("="),
    circular_evaluation("circular_evaluation");

Term flag_fact() { return Term::compound(error_free, {Term(build_a)}); }

// Old copies are removed first, so the store holds the fact once however often a build is started.
void set_flag() {
    facts().retractall(flag_fact());
    facts().assertz(flag_fact());
}

// Asks for no memory, so that it can end a build that ran short.
void clear_flag() noexcept { facts().clear(error_free, 1); }

// Clears the flag however the build ends.
struct FlagScope {
    // Copying is ruled out because the destructor of a copy would clear the flag while the build
    // still runs.
    FlagScope() { set_flag(); }
    ~FlagScope() { clear_flag(); }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
};

// The path grows by one caption per level: folder out and caption Pond give out/Pond. A level
// without a caption adds a single blank, so its path still has a part of its own.
Term level_folder(const Term& folder, Atom level) {
    const Term caption = caption_of(level).value_or(Term::atom(" "));
    return Term::atom_from_internal(atomic_text(folder.deref()).value_or("") + "/" + atomic_text(caption.deref()).value_or(" "));
}

// The drawn submodels of a level, in identifier order.
std::vector<Atom> drawn_submodels(Atom level) {
    // Collected as terms because sort_terms works on terms; the sorted order fixes the order of
    // the walk and so that of the merged lists.
    std::vector<Term> found;
    for (Atom part : graph::parts(level))
        if (graph::has_class(part, submodel_a) && appears(Term(part))) found.push_back(Term(part));
    sort_terms(found, true);
    std::vector<Atom> out;
    for (const Term& t : found) out.push_back(t.as_atom());
    return out;
}

// When the merge fails, the back list is returned alone, so callers always get a term to go on
// with.
Term merged(const Term& front, const Term& back) {
    const Term out = Term::var();
    if (!merge_lists(front, back, out)) return back;
    return out.deref();
}

// The library list of the level's external_code, in the order written.
std::optional<Term> own_libraries(Atom level) {
    // The refinement is a list of Key = Value entries; the first one with the key libraries wins
    // and later ones are not read.
    const auto code = graph::class_refinement(level, external_code);
    if (!code) return std::nullopt;
    for (Term l = code->deref(); l.is_cons(); l = l.arg(1).deref()) {
        const Term entry = l.arg(0).deref();
        if (entry.is_compound(eq, 2) && entry.arg(0).deref().is_atom(libraries_a)) return entry.arg(1).deref();
    }
    return std::nullopt;
}

// Only a c_new that is the integer 0 counts as changed; a missing or unbound value does not force
// a rebuild.
bool changed_since_built(Atom level) {
    const auto number = graph::model_refinement(level, c_new);
    return number && number->deref().is_int() && number->deref().as_int() == 0;
}

// The problems of a level, each a warning; the next is shown only while
// the answer is `more`.  The build ends as aborted either way.
[[noreturn]] void show_problems(const std::vector<Term>& problems) {
    // The flag falls before the first warning is shown, so build_error_free is already false while
    // the user is being asked.
    clear_flag();
    for (const Term& p : problems)
        if (!query(p, "warning", "top", Term::list({Term::atom("abort")})).is_atom(more)) break;
    raise_exception(Term(aborted));
}

// The parent word given to the query depends on the error: circular for circular_evaluation/1,
// execution for the rest.
void show_error(const Term& error) {
    clear_flag();
    const bool circular = error.deref().is_compound(circular_evaluation, 1);
    query(error, "error", circular ? "circular" : "execution", Term::list({Term::atom("ok")}));
}

}  // namespace

bool build_error_free() { return facts().first(flag_fact()); }

// A name used by two function nodes is offered twice; build_instances collects the answers as a
// set. A level that is not an atom simply has no answers.
bool list_user_fns(const Term& level, const Term& name, Cont k) {
    const Term& l = level.deref();
    if (!l.is_atom()) return false;
    for (Atom comp : drawing_contents(l.as_atom())) {
        if (!graph::has_class(comp, function_a)) continue;
        const auto names = graph::class_refinement(comp, uses_local_fns);
        if (!names) continue;
        for (Term n = names->deref(); n.is_cons(); n = n.arg(1).deref())
            if (offer([&] { return unify(name, n.arg(0)); }, k)) return true;
    }
    return false;
}

// `rebuild` is passed by reference to every child, so one changed submodel is seen by its later
// siblings and by the levels above. The first child that fails ends the walk of this level.
std::optional<LevelResult> build_sub_instances(const Term& language, const Term& level_folder, const Term& level,
                                               const Term& top, const Term& step, bool& rebuild) {
    const Term& l = level.deref();
    if (!l.is_atom()) return std::nullopt;
    std::vector<Term> child_fns, child_libs;
    for (Atom child : drawn_submodels(l.as_atom())) {
        // Mode none is passed because the build mode concerns only the level at which the build
        // was asked for.
        const auto below = build_instances(language, level_folder, Term(child), top, step, rebuild, Term(none_a));
        if (!below) return std::nullopt;
        child_fns.push_back(below->functions);
        child_libs.push_back(below->libraries);
    }
    // If the lists cannot be merged, the level above gets an empty list and not a failure.
    return LevelResult{merge_lists(Term::list(child_fns)).value_or(Term(atoms::nil)),
                       merge_lists(Term::list(child_libs)).value_or(Term(atoms::nil))};
}

// The order matters: children come first, then this level's own functions and libraries, its
// checks, the rebuild flag and last the program build, which needs all of these. Problems leave by
// an exception and not by an empty result.
std::optional<LevelResult> build_instances(const Term& language, const Term& folder, const Term& level,
                                           const Term& top, const Term& step, bool& rebuild, const Term& mode) {
    const Term& l = level.deref();
    if (!l.is_atom()) return std::nullopt;
    const Atom at = l.as_atom();
    const Term lf = level_folder(folder, at);
    const Term own_step = Term::var();
    // A step set at this level replaces the inherited one for the level and all below it;
    // otherwise the step from above is used unchanged.
    const Term s = time_step_for(l, step, own_step) ? own_step.deref() : step;

    const auto below = build_sub_instances(language, lf, l, top, s, rebuild);
    if (!below) return std::nullopt;

    const Term name = Term::var();
    const Term own_fns = any_setof(name, [&](Cont k) { return list_user_fns(l, name, k); });
    // The level's own names go in front of those from below, and the libraries are merged the same
    // way.
    LevelResult result{merged(own_fns, below->functions), below->libraries};
    if (const auto libs = own_libraries(at)) result.libraries = merged(*libs, below->libraries);

    const std::vector<Term> problems = level_problems(top, l);
    if (!problems.empty()) show_problems(problems);
    // A changed level forces a rebuild; its functions and libraries are
    // still needed by the program.
    if (changed_since_built(at)) rebuild = true;

    // Levels that are not top-level stop here and just hand their lists upward. The flag is read
    // again because an error may have been met during the walk.
    if (build_error_free() && is_toplevel(l)) {
        const ProgramRequest request{language, l, lf, result.functions, result.libraries, s, mode, rebuild};
        if (!build_program(request)) return std::nullopt;
    }
    return result;
}

bool compile(const Term& language, const Term& model, const Term& folder, const Term& mode) {
    tk_update_infobox(Term::atom("pl_check"), Term(atoms::nil));
    // Must stand outside the try block, so that the flag is still held in the handler and at the
    // final return.
    FlagScope flag;
    bool walked = false;
    const TrailMark mark = trail().mark();
    try {
        bool rebuild = false;
        // The model is both the starting level and the top, and the walk begins with step 1 until
        // a level sets its own.
        walked = build_instances(language, folder, model, model, Term::integer(1), rebuild, mode).has_value();
    } catch (const EngineError& e) {
        // Bindings made by the broken-off walk are released before the error is shown; aborted is
        // skipped because its raiser has already told the user.
        trail().undo_to(mark);
        if (!e.term().deref().is_atom(aborted)) show_error(e.term());
        return false;
    }
    // The flag is read before `flag` is destroyed, so a build that walked to its end but met an
    // error on the way still reports false.
    return walked && build_error_free();
}

}  // namespace eng
