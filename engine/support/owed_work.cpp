#include "support/owed_work.h"

#include <algorithm>
#include <array>

#include "support/spare_room.h"

namespace eng {
namespace {

// Every kind, the last enumerator counting the ones before it.
constexpr std::size_t kinds = static_cast<std::size_t>(OwedWork::gesture_put_back) + 1;

struct Owed {
    OwedWork what;
    Atom subject, detail;
};

// Made at start-up: noting work asks for no memory.
struct OwedTable {
    std::array<Owed, 64> entries{};
    std::size_t count = 0;
    std::array<OwedWorkFinisher, kinds> finishers{};
};

OwedTable& table() {
    static OwedTable t;
    return t;
}

Owed* find(OwedWork what, Atom subject) {
    OwedTable& t = table();
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.entries[i].what == what && t.entries[i].subject == subject) return &t.entries[i];
    return nullptr;
}

void settle_every_work(OwedWork what) noexcept {
    OwedTable& t = table();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.entries[i].what != what) t.entries[kept++] = t.entries[i];
    t.count = kept;
}

std::size_t redraws_owed() noexcept {
    const OwedTable& t = table();
    const auto end = t.entries.begin() + static_cast<std::ptrdiff_t>(t.count);
    return static_cast<std::size_t>(
        std::count_if(t.entries.begin(), end, [](const Owed& o) { return o.what == OwedWork::redraw; }));
}

// Whether the work is done, or can never be.
bool finish(const Owed& owed) noexcept {
    const OwedWorkFinisher finisher = table().finishers[static_cast<std::size_t>(owed.what)];
    if (!finisher) return true;
    bool hopeless = false;
    const bool ran = run_on_spare_room([&] {
        try {
            finisher(owed.subject, owed.detail);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            hopeless = true;
        }
    });
    return ran || hopeless;
}

}  // namespace

void owe_work(OwedWork what, Atom subject, Atom detail) noexcept {
    OwedTable& t = table();
    if (find(what, Atom())) return;
    if (Owed* owed = find(what, subject)) {
        owed->detail = detail;
        return;
    }
    // Full: the redraws give way to one of every window, which a redraw
    // is finished for as well as for each; where that leaves no room, the
    // kind's entries give way to one for every subject.
    if (t.count == t.entries.size() && redraws_owed() > 1) {
        settle_every_work(OwedWork::redraw);
        t.entries[t.count++] = {OwedWork::redraw, Atom(), Atom()};
        if (what == OwedWork::redraw) return;
    }
    if (t.count < t.entries.size()) {
        t.entries[t.count++] = {what, subject, detail};
        return;
    }
    settle_every_work(what);
    if (t.count < t.entries.size()) t.entries[t.count++] = {what, Atom(), Atom()};
}

void settle_work(OwedWork what, Atom subject) noexcept {
    OwedTable& t = table();
    if (Owed* owed = find(what, subject)) {
        *owed = t.entries[t.count - 1];
        --t.count;
    }
}

void forget_owed_work() noexcept { table().count = 0; }

bool work_owed(OwedWork what, Atom subject) noexcept { return find(what, subject) || find(what, Atom()); }

bool model_work_owed() noexcept {
    const OwedTable& t = table();
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.entries[i].what != OwedWork::redraw && t.entries[i].what != OwedWork::held_records) return true;
    return false;
}

void finish_owed_work_by(OwedWork what, OwedWorkFinisher finish) { table().finishers[static_cast<std::size_t>(what)] = finish; }

void finish_owed_work(bool redraws) noexcept {
    OwedTable& t = table();
    // The kinds in order; a finisher may note or settle work meanwhile, so
    // each pass looks again at the entries it has not yet tried.
    for (std::size_t kind = 0; kind < kinds; ++kind) {
        const auto what = static_cast<OwedWork>((kind + 1) % kinds);  // redraws last
        if (what == OwedWork::redraw && !redraws) return;
        std::array<Owed, 64> tried{};
        std::size_t tried_count = 0;
        for (;;) {
            const Owed* next = nullptr;
            for (std::size_t i = 0; i < t.count && !next; ++i) {
                const Owed& o = t.entries[i];
                if (o.what != what) continue;
                bool seen = false;
                for (std::size_t j = 0; j < tried_count; ++j)
                    seen = seen || (tried[j].subject == o.subject && tried[j].detail == o.detail);
                if (!seen) next = &o;
            }
            if (!next || tried_count == tried.size()) break;
            const Owed owed = *next;
            tried[tried_count++] = owed;
            if (finish(owed)) {
                // Settled unless the finisher noted it again, with a new detail.
                const Owed* still = find(owed.what, owed.subject);
                if (still && still->detail == owed.detail) settle_work(owed.what, owed.subject);
            }
        }
    }
}

namespace {

// The entries one goal may note: a goal begins only where the table has
// that much room, so that work it owes is never dropped for want of it.
constexpr std::size_t room_for_a_goal = 8;

// Whether the table has that room, the redraws counted as the one of
// every window they give way to.
bool room_for_the_goal() noexcept {
    const std::size_t redraws = redraws_owed();
    const std::size_t kept = table().count - redraws + (redraws > 0 ? 1 : 0);
    return kept + room_for_a_goal <= table().entries.size();
}

}  // namespace

bool models_settled() noexcept {
    if (!model_work_owed() && room_for_the_goal()) return true;
    finish_owed_work(false);
    return !model_work_owed() && room_for_the_goal();
}

}  // namespace eng
