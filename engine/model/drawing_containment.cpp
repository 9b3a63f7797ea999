#include "drawing_containment.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "class_catalogue.h"
#include "containment.h"
#include "terms/unify.h"
#include "database.h"
#include "graph_reading.h"
#include "vocabulary_terms.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom line_a("line");

bool is_line(Atom element) { return element_has_sort(element, line_a); }

// The elements a walk has met.  The walks here meet a handful, which a
// short array holds without allocating; a long walk moves to a hash set.
class Met {
public:
    // Whether the element is met for the first time.
    bool insert(Atom a) {
        if (many_.empty()) {
            if (std::find(few_.begin(), few_.begin() + count_, a) != few_.begin() + count_) return false;
            if (count_ < few_.size()) {
                few_[count_++] = a;
                return true;
            }
            many_.insert(few_.begin(), few_.end());
        }
        return many_.insert(a).second;
    }

private:
    std::array<Atom, 16> few_{};
    std::size_t count_ = 0;
    std::unordered_set<Atom> many_;
};

bool offer_each(const std::vector<Atom>& values, const Term& slot, Cont k) {
    for (Atom v : values)
        if (offer([&] { return unify(slot, Term(v)); }, k)) return true;
    return false;
}

// chain_from_node as a list: depth-first, an arc before the arcs that end
// at the nodes placed on it.  An arc met again (a line ending at a node
// placed on itself) is not walked again.
std::vector<Atom> lines_ending_at(Atom node) {
    struct Frame {
        std::vector<Atom> items;  // arcs ending at a node, or nodes placed on an arc
        bool arcs;
        std::size_t next = 0;
    };
    std::vector<Atom> out;
    Met seen;
    std::vector<Frame> stack;
    stack.push_back({graph::arcs_into(node), true});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.items.size()) {
            stack.pop_back();
            continue;
        }
        const Atom item = top.items[top.next++];
        if (!top.arcs) {
            stack.push_back({graph::arcs_into(item), true});
            continue;
        }
        if (!seen.insert(item)) continue;
        out.push_back(item);
        stack.push_back({graph::parts(item), false});
    }
    return out;
}

std::vector<Atom> lines_drawn_in(Atom container) {
    std::vector<Atom> out;
    if (is_line(container)) return out;
    for (Atom n : graph::parts(container))
        for (Atom l : lines_ending_at(n)) out.push_back(l);
    return out;
}

// The climb of contains/3 with the element bound: the element, then each
// of its containers followed by everything above it, each element once.
// `from` is the index of the step below, -1 for the element itself.
struct Step {
    Atom at;
    int from;
};

// Each step of the climb as it is reached, until reached() says stop.
template <class Reached>
void climb_until(Atom element, Reached&& reached) {
    Met seen;
    int count = 0;
    std::vector<Step> stack{{element, -1}};
    while (!stack.empty()) {
        const Step s = stack.back();
        stack.pop_back();
        if (!seen.insert(s.at)) continue;
        if (reached(s)) return;
        const int here = count++;
        const std::vector<Atom> above = containers_of(s.at);
        for (auto it = above.rbegin(); it != above.rend(); ++it) stack.push_back({*it, here});
    }
}

std::vector<Step> climb(Atom element) {
    std::vector<Step> steps;
    climb_until(element, [&](const Step& s) {
        steps.push_back(s);
        return false;
    });
    return steps;
}

// The path from the climb's element up to just below step i.
Term path_to(const std::vector<Step>& steps, std::size_t i) {
    std::vector<Term> items;
    for (int j = steps[i].from; j >= 0; j = steps[j].from) items.push_back(Term(steps[j].at));
    std::reverse(items.begin(), items.end());
    return Term::list(items);
}

// The contents of the container, depth-first, each with its path.
bool walk_down(Atom container, const Term& element, const Term& path, Cont k) {
    struct Frame {
        std::vector<Atom> items;
        Term path;
        std::size_t next = 0;
    };
    std::unordered_set<Atom> seen{container};
    std::vector<Frame> stack;
    stack.push_back({drawing_contents(container), Term(atoms::nil)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.items.size()) {
            stack.pop_back();
            continue;
        }
        const Atom s = top.items[top.next++];
        if (!seen.insert(s).second) continue;
        const Term here = Term::cons(Term(s), top.path);
        if (offer([&] { return unify(element, Term(s)) && unify(path, here); }, k)) return true;
        stack.push_back({drawing_contents(s), here});
    }
    return false;
}

}  // namespace

std::optional<Atom> home_of(Atom line) {
    Met seen;
    std::optional<Atom> reached;  // the line answered when its own home cannot be found
    for (Atom l = line;;) {
        if (!seen.insert(l)) return std::nullopt;
        auto e = graph::ends(l);
        auto p = e ? graph::container(e->to) : std::nullopt;
        if (!p) return reached;
        if (!is_line(*p)) return p;
        reached = p;
        l = *p;
    }
}

bool home_to_node(const Term& line, const Term& container) {
    auto l = atom_of(line);
    if (!l) return false;
    auto h = home_of(*l);
    return h && unify(container, Term(*h));
}

bool draws_inside(const Term& line, const Term& container, Cont k) {
    if (atom_of(line)) return offer([&] { return home_to_node(line, container); }, k);
    auto c = atom_of(container);
    return line.is_var() && c && offer_each(lines_drawn_in(*c), line, k);
}

bool draws_inside(const Term& line, const Term& container) {
    return draws_inside(line, container, [] { return true; });
}

bool chain_from_node(const Term& node, const Term& line, Cont k) {
    auto n = atom_of(node);
    return n && offer_each(lines_ending_at(*n), line, k);
}

std::vector<Atom> drawing_contents(Atom container) {
    std::vector<Atom> out;
    if (is_line(container)) return out;
    out = graph::parts(container);
    for (Atom l : lines_drawn_in(container)) {
        for (Atom m : graph::parts(l)) out.push_back(m);
        out.push_back(l);
    }
    return out;
}

namespace {

// Where an element stands in drawing_contents(container), as numbers
// compared in turn: a part first, the later placed first; then the lines
// in the order of the parts they end at (lines_drawn_in), each line after
// the nodes placed on it.  Empty when the element is not there.
std::optional<std::vector<uint64_t>> drawing_place(Atom container, Atom element) {
    const auto later_first = [](Atom node) { return ~structure::placement_order(node); };
    const std::optional<Atom> parent = graph::container(element);
    if (parent == container) return std::vector<uint64_t>{0, later_first(element)};
    const bool on_line = parent && is_line(*parent);
    const Atom line = on_line ? *parent : element;
    if (!on_line && parent) return std::nullopt;
    // The part whose lines_ending_at holds the line: up the line's
    // destinations, through the lines they lie on.
    Met seen;
    std::optional<Atom> part;
    for (Atom l = line; seen.insert(l);) {
        const std::optional<graph::Ends> e = graph::ends(l);
        const std::optional<Atom> home = e ? graph::container(e->to) : std::nullopt;
        if (!home) return std::nullopt;
        if (!is_line(*home)) {
            if (*home == container) part = e->to;
            break;
        }
        l = *home;
    }
    if (!part) return std::nullopt;
    const std::vector<Atom> lines = lines_ending_at(*part);
    const auto at = std::find(lines.begin(), lines.end(), line);
    if (at == lines.end()) return std::nullopt;
    const uint64_t index = static_cast<uint64_t>(at - lines.begin());
    if (on_line) return std::vector<uint64_t>{1, later_first(*part), index, 0, later_first(element)};
    return std::vector<uint64_t>{1, later_first(*part), index, 1};
}

}  // namespace

std::vector<Atom> in_drawing_order(Atom container, const std::vector<Atom>& elements) {
    if (is_line(container)) return {};
    std::vector<std::pair<std::vector<uint64_t>, Atom>> placed;
    for (Atom e : elements) {
        std::optional<std::vector<uint64_t>> place = drawing_place(container, e);
        if (place) {
            placed.emplace_back(std::move(*place), e);
            continue;
        }
        // Drawn there by a way the places above do not follow: the whole
        // list gives the order.
        const std::vector<Atom> own = containers_of(e);
        if (std::find(own.begin(), own.end(), container) == own.end()) continue;
        std::vector<Atom> out;
        for (Atom c : drawing_contents(container))
            if (std::find(elements.begin(), elements.end(), c) != elements.end()) out.push_back(c);
        return out;
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Atom> out;
    for (const auto& [place, e] : placed) out.push_back(e);
    return out;
}

std::vector<Term> drawing_contents_of(const Term& container) {
    std::vector<Term> out;
    if (auto c = atom_of(container))
        for (Atom part : drawing_contents(*c)) out.emplace_back(part);
    return out;
}

std::vector<Atom> containers_of(Atom element) {
    std::vector<Atom> out;
    auto parent = graph::container(element);
    if (parent && !is_line(*parent)) out.push_back(*parent);
    // A line, or a node placed on one, lies where the line is drawn.
    if (auto home = home_of(parent.value_or(element))) out.push_back(*home);
    return out;
}

bool find_all_comps(const Term& container, const Term& element, Cont k) {
    if (auto e = atom_of(element)) return offer_each(containers_of(*e), container, k);
    if (!element.is_var()) return false;
    if (auto c = atom_of(container)) return offer_each(drawing_contents(*c), element, k);
    if (!container.is_var()) return false;
    return is_part_of(element, container, [&] {
        auto c = atom_of(container);
        return c && !is_line(*c) && k();
    });
}

bool find_all_comps(const Term& container, const Term& element) {
    return find_all_comps(container, element, [] { return true; });
}

std::vector<Atom> enclosing(Atom element) {
    std::vector<Atom> out;
    for (const Step& s : climb(element)) out.push_back(s.at);
    return out;
}

// Every box size and text offset asks for this: the climb stops at the
// first step placed directly in `root`, and the placement is read from the
// graph rather than through the general query.
std::optional<Atom> toplevel_model(Atom element) {
    std::optional<Atom> top;
    climb_until(element, [&](const Step& s) {
        if (graph::container(s.at) == vocabulary::names::root) top = s.at;
        return top.has_value();
    });
    return top;
}

bool contains(const Term& container, const Term& element, const Term& path, Cont k) {
    if (offer([&] { return unify(container, element) && unify(path, Term(atoms::nil)); }, k)) return true;
    if (auto e = atom_of(element)) {
        const std::vector<Step> steps = climb(*e);
        auto c = atom_of(container);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (c && steps[i].at != *c) continue;
            if (offer([&] { return unify(container, Term(steps[i].at)) && unify(path, path_to(steps, i)); }, k))
                return true;
        }
        return false;
    }
    auto c = atom_of(container);
    return element.is_var() && c && walk_down(*c, element, path, k);
}

bool contains(const Term& container, const Term& element, const Term& path) {
    return contains(container, element, path, [] { return true; });
}

bool contains(const Term& container, const Term& element, Cont k) {
    return contains(container, element, Term::var(), k);
}

bool contains(const Term& container, const Term& element) {
    return contains(container, element, Term::var(), [] { return true; });
}

bool get_chain(const Term& node, const Term& start, const Term& common, const Term& path, const Term& climbed, Cont k) {
    auto n = atom_of(node);
    auto s = atom_of(start);
    if (!n || !s) return false;
    const std::vector<Step> up = climb(*n);
    auto path_up_to = [&](Atom at) -> std::optional<Term> {
        for (std::size_t i = 0; i < up.size(); ++i)
            if (up[i].at == at) return path_to(up, i);
        return std::nullopt;
    };
    // Start and the containers above it, depth-first; the first that
    // contains Node ends its branch of the climb.
    struct Reached {
        Atom at;
        std::vector<Atom> climbed;
    };
    Met seen;
    std::vector<Reached> stack{{*s, {}}};
    while (!stack.empty()) {
        Reached r = std::move(stack.back());
        stack.pop_back();
        if (!seen.insert(r.at)) continue;
        if (auto p = path_up_to(r.at)) {
            const TrailMark mark = trail().mark();
            if (unify(path, *p)) {
                std::vector<Term> passed(r.climbed.begin(), r.climbed.end());
                if (unify(common, Term(r.at)) && unify(climbed, Term::list(passed)) && k()) return true;
                trail().undo_to(mark);
                continue;
            }
        }
        r.climbed.push_back(r.at);
        const std::vector<Atom> above = containers_of(r.at);
        for (auto it = above.rbegin(); it != above.rend(); ++it) stack.push_back({*it, r.climbed});
    }
    return false;
}

bool get_chain(const Term& node, const Term& start, const Term& common, const Term& path, const Term& climbed) {
    return get_chain(node, start, common, path, climbed, [] { return true; });
}

}  // namespace eng
