#include "support/used_name_index.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

// One list's index.  The front is read in stretches, each at a known trail
// mark: every binding the stretch was read through (its links and its
// elements) was made below that mark, so it still holds as long as the
// trail has not been undone below it.
struct UsedNameEntry {
    struct Stretch {
        std::size_t end;   // front elements up to here were read
        TrailMark read_at;
        Term rest;         // the link the read stopped at, to go on from
    };

    Term head;  // the first cell, held so that no other list takes its address
    std::vector<Term> front;
    std::unordered_map<uint32_t, int64_t> atom_places;
    std::unordered_map<int64_t, int64_t> integer_places;
    std::vector<std::size_t> other_elements;  // indices of the elements neither atom nor integer
    bool unbound_element = false;
    std::unordered_map<std::string, int64_t> taken_suffixes;
    std::vector<Stretch> stretches;
    TrailStamp checked{};
    Term tail;

    explicit UsedNameEntry(const Term& list) : head(list) {}

    void drop_from(std::size_t end) {
        if (end < front.size()) taken_suffixes.clear();
        for (std::size_t i = end; i < front.size(); ++i) {
            const Term& name = front[i];
            const int64_t place = static_cast<int64_t>(i) + 1;
            if (name.is_atom()) {
                if (const auto at = atom_places.find(name.as_atom().index()); at != atom_places.end() && at->second == place)
                    atom_places.erase(at);
            } else if (name.is_int()) {
                if (const auto at = integer_places.find(name.as_int()); at != integer_places.end() && at->second == place)
                    integer_places.erase(at);
            }
        }
        front.resize(std::min(end, front.size()));
        while (!other_elements.empty() && other_elements.back() >= end) other_elements.pop_back();
    }

    void add(const Term& element) {
        const Term& name = element.deref();
        const int64_t place = static_cast<int64_t>(front.size()) + 1;
        if (name.is_atom()) {
            atom_places.try_emplace(name.as_atom().index(), place);
        } else if (name.is_int()) {
            integer_places.try_emplace(name.as_int(), place);
        } else {
            other_elements.push_back(front.size());
            unbound_element = unbound_element || !is_ground(name);
        }
        front.push_back(name);
    }

    void read_from(Term at) {
        const std::size_t before = front.size();
        while (at.deref().is_cons()) {
            const Term cell = at.deref();
            add(cell.arg(0));
            at = cell.arg(1);
        }
        tail = at.deref();
        if (front.size() > before) stretches.push_back({front.size(), trail().mark(), at});
    }

    void start_again() {
        drop_from(0);
        taken_suffixes.clear();
        stretches.clear();
        unbound_element = false;
    }

    // Drops what undoing may have changed, then reads what was appended.
    void refresh() {
        if (unbound_element) {
            start_again();
        } else {
            const TrailMark lowest = trail().lowest_undo_since(checked);
            while (!stretches.empty() && stretches.back().read_at > lowest) stretches.pop_back();
            drop_from(stretches.empty() ? 0 : stretches.back().end);
        }
        read_from(stretches.empty() ? head : stretches.back().rest);
        checked = trail().stamp();
    }
};

namespace {

constexpr std::size_t lists_kept = 4;

// Most recently asked first.  Never destroyed: its terms may outlive the
// atom table at exit.
std::vector<std::unique_ptr<UsedNameEntry>>& kept_lists() {
    static auto* lists = new std::vector<std::unique_ptr<UsedNameEntry>>;
    return *lists;
}

UsedNameEntry& entry_for(const Term& used) {
    const Term& list = used.deref();
    if (!list.is_cons()) {
        // No front to index: read afresh.
        static auto* scratch = new UsedNameEntry(Term());
        *scratch = UsedNameEntry(list);
        return *scratch;
    }
    auto& lists = kept_lists();
    auto found = std::find_if(lists.begin(), lists.end(),
                              [&](const auto& e) { return e->head.compound_cell() == list.compound_cell(); });
    if (found == lists.end()) {
        if (lists.size() == lists_kept) lists.pop_back();
        lists.insert(lists.begin(), std::make_unique<UsedNameEntry>(list));
    } else {
        std::rotate(lists.begin(), found, found + 1);
    }
    return *lists.front();
}

}  // namespace

UsedNames::UsedNames(const Term& used) : entry_(&entry_for(used)) { entry_->refresh(); }

std::span<const Term> UsedNames::front() const { return entry_->front; }

const Term& UsedNames::tail() const { return entry_->tail; }

bool UsedNames::ground() const { return !entry_->unbound_element && (entry_->tail.is_var() || is_ground(entry_->tail)); }

int64_t UsedNames::known_taken_suffixes(const std::string& key) const {
    const auto at = entry_->taken_suffixes.find(key);
    return at == entry_->taken_suffixes.end() ? 0 : at->second;
}

void UsedNames::note_taken_suffixes(const std::string& key, int64_t count) {
    int64_t& known = entry_->taken_suffixes[key];
    known = std::max(known, count);
}

int64_t UsedNames::place(const Term& name) const {
    const Term& n = name.deref();
    if (n.is_atom()) {
        const auto at = entry_->atom_places.find(n.as_atom().index());
        return at == entry_->atom_places.end() ? 0 : at->second;
    }
    if (n.is_int()) {
        const auto at = entry_->integer_places.find(n.as_int());
        return at == entry_->integer_places.end() ? 0 : at->second;
    }
    for (const std::size_t i : entry_->other_elements)
        if (identical(entry_->front[i], n)) return static_cast<int64_t>(i) + 1;
    return 0;
}

}  // namespace eng
