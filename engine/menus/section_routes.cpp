/*
 * Lays out listed link sections again, one unbroken run at a time. A run is taken out of the
 * working list from its head onwards, its old courses being cleared on the way; its two ends are
 * then found from the chain around it, a line is drawn between them and the run takes that line
 * over. The working list is shared by these steps and shrinks with each run, which is what ends
 * the loop. The drawing goes through two hooks that must be filled first, or no route changes.
 */
#include "menus/section_routes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "editing/interface_services.h"
#include "interaction/deletion_marking.h"
#include "interaction/drawn_routes.h"
#include "interaction/pending_links.h"
#include "model/class_catalogue.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "session/gesture_state.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace hooks {
// Filled at start-up with the pointer interaction's link drawing; until then
// no line is drawn, so no run changes.
Hook<bool(const Term& start, const Term& type, const Term& finish)> draw_line_to(
    "draw_line_to", [](const Term&, const Term&, const Term&) { return false; });
Hook<bool(const Term& type, const Term& section)> reuse_route("reuse_route",
                                                               [](const Term&, const Term&) { return false; });
}  // namespace hooks

namespace {

// The order is the order of work: reroute_sections looks for a run of an earlier type before it
// tries a later one.
const char* const link_types[] = {"relation", "flow", "squirt", "influence"};

using Sections = std::vector<Term>;

// Compares by identity instead of unifying, so a lookup binds no variable.
bool listed(const Sections& sections, const Term& s) {
    return std::any_of(sections.begin(), sections.end(), [&](const Term& x) { return identical(x, s); });
}

std::optional<Term> type_of(const Term& section) {
    const Term kind = Term::var();
    if (!find_type(section, kind)) return std::nullopt;
    return kind.deref();
}

bool is_link_section(const Term& s) {
    const std::optional<Term> kind = type_of(s);
    if (!kind) return false;
    return std::any_of(std::begin(link_types), std::end(link_types),
                       [&](const char* t) { return kind->is_atom(Atom(t)); });
}

std::optional<Term> predecessor(const Term& section) {
    const Term prev = Term::var();
    if (!follows(section, prev)) return std::nullopt;
    return prev.deref();
}

// The sections that carry Section on, newest first.
Sections successors(const Term& section) {
    Sections next;
    const Term n = Term::var();
    follows(n, section, [&] {
        next.push_back(n.deref());
        return false;
    });
    return next;
}

// The section must be in the list, as erasing at the end position is undefined. Callers pass one
// they have just found there.
void drop(Sections& sections, const Term& s) {
    sections.erase(std::find_if(sections.begin(), sections.end(), [&](const Term& x) { return identical(x, s); }));
}

// The run after Section taken out of Others, `course` cleared on the way.
Sections follow_on(Sections& others, Term section) {
    // Every step removes a section from Others, so the walk ends even on a closed chain. Where a
    // chain branches, the first listed successor is taken. If A leads to both B and C and C is
    // taken, B stays in the list, and as A is no longer listed B can head a run of its own.
    Sections run;
    for (;;) {
        clear_shape(section, Term::atom("course"));
        std::optional<Term> next;
        for (const Term& n : successors(section))
            if (listed(others, n)) {
                next = n;
                break;
            }
        if (!next) return run;
        drop(others, *next);
        run.push_back(*next);
        section = *next;
    }
}

// The head of the first run of Type, and the run taken out of Sections.
std::optional<Sections> take_run(Sections& sections, const Term& type) {
    for (const Term& s : sections) {
        const std::optional<Term> kind = type_of(s);
        if (!kind || !identical(*kind, type)) continue;
        const std::optional<Term> prev = predecessor(s);
        // A section whose predecessor is still listed lies inside a run, not at its head. In a
        // closed chain with every section listed none qualifies, and the result is empty.
        if (prev && listed(sections, *prev)) continue;
        // Copied because s refers into the vector that drop is about to shift.
        const Term head = s;
        drop(sections, head);
        Sections run{head};
        for (const Term& f : follow_on(sections, head)) run.push_back(f);
        return run;
    }
    return std::nullopt;
}

// The line starts at the section before the run when there is one, otherwise at the element the
// first link comes from.
std::optional<Term> run_start(const Term& first) {
    if (std::optional<Term> prev = predecessor(first)) return prev;
    const Term from = Term::var();
    if (!is_connector(first, Term::compound("to", {Term::compound("from", {from}), Term::var()}))) return std::nullopt;
    return from.deref();
}

std::optional<Term> run_finish(const Term& last) {
    // Sections after the run count even though they are not being re-routed, so the new line joins
    // the chain where it goes on. Only the last section of a chain ends at its host.
    const Sections next = successors(last);
    if (!next.empty()) return next.front();
    const Term host = Term::var();
    if (!local_ends(last, Term::var(), host)) return std::nullopt;
    return host.deref();
}

void reroute_run(const Sections& run, const Term& type) {
    const std::optional<Term> start = run_start(run.front());
    const std::optional<Term> finish = run_finish(run.back());
    if (!start || !finish) return;
    // Leftover pending lines have to go before drawing, since reuse_route takes whatever lines are
    // pending as the route.
    clear_incomplete();
    if (hooks::draw_line_to(*start, type, *finish)) hooks::reuse_route(type, run.back());
}

bool as_vector(const Term& list, Sections& out) {
    if (!list_to_vector(list, out)) return false;
    for (Term& t : out) t = t.deref();
    return true;
}

}  // namespace

bool reroute_sections(const Term& sections) {
    Sections items;
    if (!as_vector(sections, items)) return false;
    items.erase(std::remove_if(items.begin(), items.end(), [](const Term& s) { return !is_link_section(s); }),
                items.end());
    // Stops when a pass finds no run, so sections in a closed chain, which have no head, cannot
    // keep the loop going.
    bool progress = true;
    while (!items.empty() && progress) {
        progress = false;
        for (const char* t : link_types) {
            const Term type = Term::atom(t);
            if (const std::optional<Sections> run = take_run(items, type)) {
                reroute_run(*run, type);
                progress = true;
                // Starts again from the first type after each run.
                break;
            }
        }
    }
    return true;
}

bool full_section(const Term& sections, const Term& type, const Term& run, const Term& rest) {
    Sections items;
    if (!as_vector(sections, items)) return false;
    const std::optional<Sections> found = take_run(items, type.deref());
    return found && unify(run, Term::list(*found)) && unify(rest, Term::list(items));
}

bool continuation(const Term& others, const Term& section, const Term& followers, const Term& rest) {
    Sections items;
    if (!as_vector(others, items)) return false;
    // The courses are cleared here, before either result is unified.
    const Sections run = follow_on(items, section.deref());
    return unify(followers, Term::list(run)) && unify(rest, Term::list(items));
}

// Inside the lambdas the unqualified names are the functions in eng, not the hooks being filled,
// so the calls do not come back to the hooks.
void provide_section_routes() {
    hooks::reroute_sections.fill([](const Term& sections) { return reroute_sections(sections); });
    hooks::draw_line_to.fill(
        [](const Term& start, const Term& type, const Term& finish) { return draw_line_to(start, type, finish); });
    hooks::reuse_route.fill([](const Term& type, const Term& section) { return reuse_route(type, section); });
}

}  // namespace eng
