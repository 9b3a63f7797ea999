#include "interaction/drawn_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "diagram/coordinates.h"
#include "diagram/drawing_forms.h"
#include "editing/model_lookups.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/identifiers.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

// The side of a square of the grid, in model units: a few boxes wide.
constexpr double square = 256.0;
// A form over more squares than this is kept on a list of its own, asked
// at every question, rather than filed in each square.
constexpr int64_t most_squares = 64;

const Atom box_size_is_a("box_size_is"), submodel_a("submodel");

using Squares = std::array<int64_t, 4>;  // first and last column, first and last row

std::optional<double> number(const Term& t) {
    const Term& v = t.deref();
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_float()) return v.as_float();
    return std::nullopt;
}

// The squares a box covers, its sides included; empty when a coordinate
// is no finite number or lies too far out to number its square.
std::optional<Squares> squares_of(const std::vector<Term>& corners) {
    Squares s{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<double> v = number(corners[i]);
        if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e12) return std::nullopt;
        s[i] = static_cast<int64_t>(std::floor(*v / square));
    }
    // Corners given the other way round still cover the squares between.
    if (s[0] > s[2]) std::swap(s[0], s[2]);
    if (s[1] > s[3]) std::swap(s[1], s[3]);
    return s;
}

uint64_t key_of(int64_t column, int64_t row) {
    return (static_cast<uint64_t>(column) << 32) ^ static_cast<uint32_t>(row);
}

struct Entry {
    std::vector<Term> corners;
    std::optional<Squares> squares;  // empty: on the list of large forms
};

struct ModelIndex {
    std::unordered_map<Atom, Entry> entries;
    std::unordered_map<uint64_t, std::vector<Atom>> grid;
    std::vector<Atom> large;
    std::unordered_set<Atom> stale;
    std::vector<Term> box_sizes;  // of the top-level model, when the entries were made

    void file(Atom part, Entry entry) {
        const bool filed = entry.squares && (*entry.squares)[2] - (*entry.squares)[0] < most_squares &&
                           (*entry.squares)[3] - (*entry.squares)[1] < most_squares &&
                           ((*entry.squares)[2] - (*entry.squares)[0] + 1) *
                                   ((*entry.squares)[3] - (*entry.squares)[1] + 1) <=
                               most_squares;
        if (!filed) entry.squares.reset();
        if (entry.squares) {
            const Squares& s = *entry.squares;
            for (int64_t c = s[0]; c <= s[2]; ++c)
                for (int64_t r = s[1]; r <= s[3]; ++r) grid[key_of(c, r)].push_back(part);
        } else {
            large.push_back(part);
        }
        entries.insert_or_assign(part, std::move(entry));
    }

    void withdraw(Atom part) {
        const auto at = entries.find(part);
        if (at == entries.end()) return;
        const auto take_out = [part](std::vector<Atom>& list) {
            list.erase(std::remove(list.begin(), list.end(), part), list.end());
        };
        if (const std::optional<Squares>& s = at->second.squares) {
            for (int64_t c = (*s)[0]; c <= (*s)[2]; ++c)
                for (int64_t r = (*s)[1]; r <= (*s)[3]; ++r) {
                    const auto square_at = grid.find(key_of(c, r));
                    if (square_at == grid.end()) continue;
                    take_out(square_at->second);
                    if (square_at->second.empty()) grid.erase(square_at);
                }
        } else {
            take_out(large);
        }
        entries.erase(at);
    }
};

// The entry of a part of the model as the drawing gives it now; empty when
// it is not a part, does not appear or has no form.
std::optional<Entry> entry_now(Atom model, Atom part) {
    const Term p(part);
    if (!has_part(Term(model), p) || !appears(p)) return std::nullopt;
    const std::optional<Term> form =
        lookups::first_value([&](const Term& f) { return get_drawing_form(p, Term::var(), f); });
    std::optional<std::vector<Term>> corners = form ? geometry::coordinates(*form, 4) : std::nullopt;
    if (!corners) return std::nullopt;
    const std::optional<Squares> squares = squares_of(*corners);
    return Entry{std::move(*corners), squares};
}

std::vector<Term> box_sizes_of(Atom model) {
    std::vector<Term> sizes;
    const std::optional<Atom> top = toplevel_model(model);
    if (!top) return sizes;
    const Term fact = Term::compound(box_size_is_a, {Term(*top), Term::var(), Term::var(), Term::var(), Term::var()});
    facts().enumerate(fact, [&] {
        sizes.push_back(copy_term(fact));
        return false;
    });
    return sizes;
}

bool same_terms(const std::vector<Term>& a, const std::vector<Term>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Term& x, const Term& y) {
               return compare(x, y) == 0;
           });
}

// The entries of the model's parts as the drawing gives them now.  Working
// out a link's form may ask the front end, whose nested goals may ask the
// index: the entries are made first and filed by the caller.
std::vector<std::pair<Atom, Entry>> entries_now(Atom model) {
    const Term part = Term::var();
    std::vector<Atom> parts;
    has_part(Term(model), part, [&] {
        if (part.deref().is_atom()) parts.push_back(part.deref().as_atom());
        return false;
    });
    std::vector<std::pair<Atom, Entry>> made;
    for (Atom p : parts)
        if (std::optional<Entry> entry = entry_now(model, p)) made.emplace_back(p, std::move(*entry));
    return made;
}

std::vector<Atom> links_at(Atom node) {
    std::vector<Atom> links = graph::arcs_into(node);
    const std::vector<Atom> out = graph::arcs_from(node);
    links.insert(links.end(), out.begin(), out.end());
    return links;
}

// The written element and the parts whose forms follow it: a node's form
// is its own (centre, box, class, border position), but a ghost is drawn
// as the class of its original, to which a link ties it, and a border
// node lies on its submodel's outline.
void with_followers(Atom element, std::unordered_set<Atom>& out) {
    out.insert(element);
    const std::vector<Atom> links = node_number(element) ? links_at(element) : std::vector<Atom>{element};
    for (Atom l : links)
        if (const std::optional<graph::Ends> e = graph::ends(l)) out.insert({e->from, e->to});
    if (node_number(element) && graph::has_class(element, submodel_a))
        for (Atom part : graph::parts(element))
            if (border_node(Term(part))) out.insert(part);
}

class DrawnIndex {
public:
    // The model's index brought up to date, but for the stale entries of
    // the parts in skip.
    ModelIndex& up_to_date(Atom model, const std::vector<Term>& skip) {
        take_writes();
        const auto known = models_.find(model);
        if (known == models_.end() || !same_terms(known->second.box_sizes, box_sizes_of(model))) {
            ModelIndex fresh;
            fresh.box_sizes = box_sizes_of(model);
            for (auto& [part, entry] : entries_now(model)) fresh.file(part, std::move(entry));
            models_.insert_or_assign(model, std::move(fresh));
        }
        std::vector<Atom> renewed;
        for (Atom e : models_.at(model).stale)
            if (!std::binary_search(skip.begin(), skip.end(), Term(e), TermLess())) renewed.push_back(e);
        std::vector<std::pair<Atom, std::optional<Entry>>> entries;
        for (Atom e : renewed) entries.emplace_back(e, entry_now(model, e));
        // A nested goal may have dropped every model meanwhile.
        if (!models_.count(model)) return up_to_date(model, skip);
        ModelIndex& index = models_.at(model);
        for (auto& [e, entry] : entries) {
            index.stale.erase(e);
            index.withdraw(e);
            if (entry) index.file(e, std::move(*entry));
        }
        return index;
    }

private:
    // The writes since the last question mark the entries they touch in
    // every model kept, or, past the store's bound, drop every model.
    void take_writes() {
        WrittenElements written = take_written_elements();
        if (written.overflowed) {
            models_.clear();
            return;
        }
        if (written.elements.empty() || models_.empty()) return;
        std::unordered_set<Atom> touched;
        std::sort(written.elements.begin(), written.elements.end(), [](Atom a, Atom b) { return a.index() < b.index(); });
        written.elements.erase(std::unique(written.elements.begin(), written.elements.end()), written.elements.end());
        for (Atom e : written.elements) with_followers(e, touched);
        for (Atom e : touched) {
            std::vector<Atom> homes;
            const Term home = Term::var();
            is_part_of(Term(e), home, [&] {
                if (home.deref().is_atom()) homes.push_back(home.deref().as_atom());
                return false;
            });
            for (auto& [model, index] : models_)
                if (index.entries.count(e) || std::find(homes.begin(), homes.end(), model) != homes.end())
                    index.stale.insert(e);
        }
    }

    std::unordered_map<Atom, ModelIndex> models_;
};

DrawnIndex& drawn_index() {
    static DrawnIndex index;
    return index;
}

}  // namespace

bool drawn_parts_near(const Term& model, const std::vector<Term>& region, const std::vector<Term>& skip,
                      FunctionRef<bool(const Term& part, const std::vector<Term>& corners)> k) {
    const Term& m = model.deref();
    if (!m.is_atom()) return false;
    const ModelIndex& index = drawn_index().up_to_date(m.as_atom(), skip);
    // A region over more squares than are filled, or too far out to
    // number its squares, takes every entry.
    const std::optional<Squares> asked = region.size() == 4 ? squares_of(region) : std::nullopt;
    std::vector<Atom> near;
    const auto width = [](int64_t from, int64_t to) { return static_cast<double>(to) - static_cast<double>(from) + 1; };
    if (!asked || width((*asked)[0], (*asked)[2]) * width((*asked)[1], (*asked)[3]) >
                      static_cast<double>(index.grid.size())) {
        for (const auto& [part, entry] : index.entries) near.push_back(part);
    } else {
        near = index.large;
        const Squares& s = *asked;
        for (int64_t c = s[0]; c <= s[2]; ++c)
            for (int64_t r = s[1]; r <= s[3]; ++r)
                if (const auto at = index.grid.find(key_of(c, r)); at != index.grid.end())
                    near.insert(near.end(), at->second.begin(), at->second.end());
    }
    std::sort(near.begin(), near.end(), [](Atom a, Atom b) { return a.index() < b.index(); });
    near.erase(std::unique(near.begin(), near.end()), near.end());
    // The entries are copied before k runs: k may run a front-end command,
    // whose nested goals may ask the index again.
    std::vector<std::pair<Term, std::vector<Term>>> answers;
    for (Atom p : near) {
        const Term part(p);
        if (std::binary_search(skip.begin(), skip.end(), part, TermLess())) continue;
        answers.emplace_back(part, index.entries.at(p).corners);
    }
    for (const auto& [part, corners] : answers)
        if (k(part, corners)) return true;
    return false;
}

}  // namespace eng
