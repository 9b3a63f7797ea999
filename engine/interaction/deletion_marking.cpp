/*
 * Works out what a deletion takes along and records the answer as highlight levels: 0 for
 * selected, 1 for taken along, 2 for lit by the halo. highlight_deletes and normalize_deletes each
 * run two walks, and the second starts from the levels the first has set. recursive_highlight
 * sends an element to walk_box or walk_line, which change its level through change_delete_status
 * and, on success, call expand, which comes back to recursive_highlight for the links. No visited
 * set is kept: the recorded levels are the shared state that tells a walk where it has been.
 */
#include "interaction/deletion_marking.h"

#include "diagram/drawing_styles.h"
#include "diagram/highlights.h"
#include "editing/component_links.h"
#include "interaction/collected_answers.h"
#include "interaction/halo.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "session/highlight.h"
#include "terms/order.h"

namespace eng {

namespace {

const Atom box_a("box"), cloud_a("cloud"), border_a("border"), from_a("from"), to_a("to"), base_a("base"),
    seln_a("seln");

// An element without a level and one whose level is not an integer both give nullopt, so a
// comparison with 0 or 2 is simply false for them.
std::optional<int64_t> level_of(const Term& element) {
    const std::optional<Term> level = recorded_level(element);
    if (!level || !level->is_int()) return std::nullopt;
    return level->as_int();
}

bool mark(const Term& element, int64_t level) { return highlight(element, Term::integer(level)); }

// A walk `from` the reference state changes what is at it, a walk `to` it
// what is not.
bool still_to_change(const Term& element, WalkDirection dir, Reference ref) {
    return dir == WalkDirection::from ? at_def_con(element, ref) : !at_def_con(element, ref);
}

std::vector<Term> links_of(const Term& element) {
    const Term link = Term::var();
    return collected_answers(link, [&](Cont k) { return find_all_links(element, link, k); });
}

std::vector<Term> hosts_of(const Term& element) {
    const Term host = Term::var();
    return collected_answers(host, [&](Cont k) { return get_host(element, host, k); });
}

struct EndPair {
    Term from, to;
};

// The ends a line is judged by: its chain's start and each end of it
// deleting end to end, else its own two ends.
std::vector<EndPair> end_pairs(const Term& line, DeletionMode mode) {
    // Both variables are packed into one term so that each collected answer keeps the two ends
    // that belong together.
    const Term from = Term::var(), to = Term::var();
    const Term pair = Term::compound("-", {from, to});
    std::vector<Term> found;
    if (mode == DeletionMode::end_to_end)
        found = collected_answers(pair, [&](Cont k) { return connects(line, from, to, k); });
    else
        found = collected_answers(pair, [&](Cont k) {
            return is_connector(line, Term::compound("to", {Term::compound("from", {from}), to}), k);
        });
    std::vector<EndPair> pairs;
    for (const Term& p : found) pairs.push_back({p.arg(0), p.arg(1)});
    return pairs;
}

void expand(const Term& element, WalkDirection dir, Reference ref, DeletionMode mode);

// The first host of a chain end of the section that passes the ends test
// and then lets the section change.
bool change_through_chain_end(const Term& section, WalkDirection dir, Reference ref) {
    const Term end = Term::var();
    for (const Term& e : collected_answers(end, [&](Cont c) { return connects(section, Term::var(), end, c); }))
        for (const Term& host : hosts_of(e))
            if (match_delete_status({host}, dir, ref) && change_delete_status(section, dir, ref)) return true;
    return false;
}

void walk_box(const Term& box, WalkDirection dir, Reference ref, DeletionMode mode) {
    if (change_delete_status(box, dir, ref)) expand(box, dir, ref, mode);
}

// The first combination of visible ends that passes the ends test and then
// lets the line change; every later one would find the line changed.
std::optional<EndPair> change_line(const Term& line, WalkDirection dir, Reference ref, DeletionMode mode) {
    for (const EndPair& ends : end_pairs(line, mode)) {
        // When either end has no visible element, no combination is tried and the line keeps its
        // level.
        for (const Term& vf : visible_elements(ends.from)) {
            // A line from an implicit function node to its host is passed.
            if (identical(vf, ends.to)) continue;
            for (const Term& vt : visible_elements(ends.to))
                if (match_delete_status({vf, vt}, dir, ref) && change_delete_status(line, dir, ref))
                    return EndPair{vf, vt};
        }
    }
    return std::nullopt;
}

void walk_line(const Term& line, WalkDirection dir, Reference ref, DeletionMode mode) {
    const std::optional<EndPair> visible = change_line(line, dir, ref, mode);
    if (!visible) return;
    expand(line, dir, ref, mode);
    // Here the neighbouring sections have their levels changed by the chain steps themselves, so
    // each needs its own links expanded but no second walk. The callback answers false so that the
    // steps go on past the first section.
    if (mode == DeletionMode::end_to_end) {
        auto expand_section = [&](const Term& section) {
            expand(section, dir, ref, mode);
            return false;
        };
        adjust_link_backwards(line, dir, ref, expand_section);
        adjust_link_forwards(line, dir, ref, expand_section);
    }
    // This comes last because a cloud or border node is judged by the levels of its links, which
    // the steps above may just have changed.
    bring_dependents_into_line({visible->from, visible->to}, ref);
}

// Every link of the element that is still to change, each walked; across a
// submodel's border the partner inside is walked first deleting section by
// section, and left alone deleting end to end.
void expand(const Term& element, WalkDirection dir, Reference ref, DeletionMode mode) {
    for (const Term& link : links_of(element)) {
        // The level is read afresh for each link, since the walk from an earlier link may already
        // have reached this one.
        if (!still_to_change(link, dir, ref)) continue;
        const Term partner = Term::var();
        const std::vector<Term> partners =
            collected_answers(partner, [&](Cont k) { return has_outer_equiv(partner, element, link, k); });
        // This passes over the link itself as well as its partners.
        if (mode == DeletionMode::end_to_end && !partners.empty()) continue;
        for (const Term& p : partners) recursive_highlight(p, dir, ref, mode);
        recursive_highlight(link, dir, ref, mode);
    }
}

}  // namespace

DeletionMode deletion_mode(const Term& preference) {
    const Term& p = preference.deref();
    return p.is_int() && p.as_int() == 1 ? DeletionMode::end_to_end : DeletionMode::sections;
}

std::optional<WalkDirection> walk_direction(const Term& atom) {
    const Term& a = atom.deref();
    if (a.is_atom(from_a)) return WalkDirection::from;
    if (a.is_atom(to_a)) return WalkDirection::to;
    return std::nullopt;
}

std::optional<Reference> reference_state(const Term& atom) {
    const Term& a = atom.deref();
    if (a.is_atom(base_a)) return Reference::base;
    if (a.is_atom(seln_a)) return Reference::seln;
    return std::nullopt;
}

// An unlit box goes to 1 in the first walk and to 0 in the second. In the opposite order it would
// already be doomed when the `base` walk began, and that walk would stop at it with its links
// unmarked.
void highlight_deletes(const Term& object, DeletionMode mode) {
    const Term lit = Term::var();
    // Whatever already has a level keeps it, so a selected or doomed neighbour is not lowered to
    // the halo's 2.
    for (const Term& l : collected_answers(lit, [&](Cont k) { return lit_by(object, lit, k); }))
        if (!level_of(l)) mark(l, 2);
    recursive_highlight(object, WalkDirection::from, Reference::base, mode);
    recursive_highlight(object, WalkDirection::to, Reference::seln, mode);
}

// A selected box goes from 0 to 1, then loses its level. A link at 0 between it and another
// selected box also goes to 1, but stays there: the other end is still doomed, so the `to` walk
// refuses the link.
void normalize_deletes(const Term& object, DeletionMode mode) {
    const Term lit = Term::var();
    for (const Term& l : collected_answers(lit, [&](Cont k) { return lit_by(object, lit, k); }))
        if (level_of(l) == 2) normalize(l);
    recursive_highlight(object, WalkDirection::from, Reference::seln, mode);
    recursive_highlight(object, WalkDirection::to, Reference::base, mode);
    if (!level_of(object)) {
        const Term source = Term::var();
        TrailScope undo;
        if (lit_by(source, object, [&] { return doomed(source); })) mark(object, 2);
    }
    keep_only_if_links_stay(object, Reference::base);
}

// expand is called directly because a `base` walk from an element that is already doomed would
// fail in change_delete_status and never reach its links.
void renew_deletes(const Term& object, DeletionMode mode) {
    if (doomed(object)) expand(object, WalkDirection::from, Reference::base, mode);
}

void recursive_highlight(const Term& element, WalkDirection dir, Reference ref, DeletionMode mode) {
    if (is_of_sort(element, Term(box_a)))
        walk_box(element, dir, ref, mode);
    else
        walk_line(element, dir, ref, mode);
}

// Level 2 is not doomed, so under `base` a halo element counts as being at the reference state and
// `from` raises it to 1. An element at 0 is already away from `base`, so the same walk leaves the
// selection at 0.
bool change_delete_status(const Term& element, WalkDirection dir, Reference ref) {
    if (at_def_con(element, ref)) return dir == WalkDirection::from && mark(element, 1);
    return dir == WalkDirection::to && to_def_con(element, ref);
}

// With `from` both ways out give true, so the ends hold back just a `to` walk. Under `seln`, ends
// at levels 0 and 1 refuse `to`, while ends at 0 and 0 let it pass.
bool match_delete_status(const std::vector<Term>& ends, WalkDirection dir, Reference ref) {
    for (const Term& end : ends) {
        if (ref == Reference::base && depends_on_links(end)) continue;
        if (!at_def_con(end, ref)) return dir == WalkDirection::from;
    }
    return true;
}

bool adjust_link_backwards(const Term& section, WalkDirection dir, Reference ref, SectionCont k) {
    Term reached = section.deref();
    for (;;) {
        const Term prev = Term::var();
        if (!follows(reached, prev)) return false;
        const Term p = prev.deref();
        if (dir == WalkDirection::from) {
            const Term next = Term::var();
            TrailScope undo;
            // A section that feeds two continuations stays while one of them stays: with A and B
            // both following P, dooming A leaves P alone, and dooming B later takes P too. The
            // section come from must already have changed, or it would itself block the step.
            if (follows(next, p, [&] { return at_def_con(next, ref); })) return false;
        }
        if (!change_delete_status(p, dir, ref)) return false;
        if (k(p)) return true;
        reached = p;
    }
}

bool adjust_link_forwards(const Term& section, WalkDirection dir, Reference ref, SectionCont k) {
    const Term next = Term::var();
    // A continuation that does not change is skipped together with all that could be reached
    // through it, but its siblings are still tried. A false result means that no callback was
    // satisfied, not that nothing changed.
    for (const Term& n : collected_answers(next, [&](Cont c) { return follows(next, section, c); })) {
        const bool changed =
            dir == WalkDirection::from ? change_delete_status(n, dir, ref) : change_through_chain_end(n, dir, ref);
        if (!changed) continue;
        if (k(n) || adjust_link_forwards(n, dir, ref, k)) return true;
    }
    return false;
}

void bring_dependents_into_line(const std::vector<Term>& ends, Reference ref) {
    if (ref != Reference::base) return;
    for (const Term& end : ends)
        if (appears(end)) keep_only_if_links_stay(end, ref);
}

// With two links, one doomed and one not, a cloud returns to `base`; with both doomed it goes to
// 1. A cloud without links also goes to 1, since the loop finds nothing to keep it.
bool keep_only_if_links_stay(const Term& element, Reference ref) {
    if (!depends_on_links(element)) return false;
    for (const Term& link : links_of(element))
        if (at_def_con(link, ref)) return to_def_con(element, ref);
    return mark(element, 1);
}

bool at_def_con(const Term& element, Reference ref) {
    if (ref == Reference::base) return !doomed(element);
    return level_of(element) == 0;
}

bool to_def_con(const Term& element, Reference ref) {
    if (ref == Reference::base) return normalize(element);
    return mark(element, 0);
}

bool depends_on_links(const Term& element) {
    return find_type(element, Term(cloud_a)) || find_type(element, Term(border_a));
}

std::vector<Term> visible_elements(const Term& element) {
    std::vector<Term> visible;
    for (const Term& host : hosts_of(element)) {
        if (appears(host)) {
            visible.push_back(host);
            continue;
        }
        // A host that is not drawn by itself is represented by its containers, all of them,
        // without a test of whether each one appears.
        const Term container = Term::var();
        for (const Term& c : collected_answers(container, [&](Cont k) { return find_all_comps(container, host, k); }))
            visible.push_back(c);
    }
    return visible;
}

// The whole list is built before the first answer is offered, so what the continuation does cannot
// alter which elements follow.
bool get_visible(const Term& element, const Term& visible, Cont k) {
    for (const Term& v : visible_elements(element))
        if (offer([&] { return unify(visible, v); }, k)) return true;
    return false;
}

// The finish node stays in a variable of its own; the caller sees its host through FinishHost, but
// the start node as it is, not its host.
bool local_ends(const Term& link, const Term& start, const Term& finish_host, Cont k) {
    const Term finish = Term::var();
    return is_connector(link, Term::compound("to", {Term::compound("from", {start}), finish}),
                        [&] { return get_host(finish, finish_host, k); });
}

bool local_ends(const Term& link, const Term& start, const Term& finish_host) {
    return local_ends(link, start, finish_host, [] { return true; });
}

// Elements lit at level 2 are filtered out here. A continuation that answers false sends the
// search on to the next highlighted element.
bool doomed(const Term& element, Cont k) {
    const Term level = Term::var();
    return get_highlit_obj(level, element, [&] {
        const Term& l = level.deref();
        return l.is_int() && (l.as_int() == 0 || l.as_int() == 1) && k();
    });
}

bool doomed(const Term& element) {
    return doomed(element, [] { return true; });
}

}  // namespace eng
