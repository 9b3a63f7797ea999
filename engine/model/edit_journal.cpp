#include "model/edit_journal.h"

#include <utility>

#include "model/database.h"

namespace eng {
namespace {

struct Step {
    enum class Kind : unsigned char { stored, removed, entered, cancelled };
    Kind kind;
    LogSide side = LogSide::additions;
    std::size_t slot = 0;
    Term fact;                // stored: the fact added; cancelled: the entry
    std::vector<Term> facts;  // stored: what it replaced; removed: what went out
};

struct Journal {
    std::vector<Step> steps;
    std::size_t depth = 0;
};

Journal& journal() {
    static Journal instance;
    return instance;
}

void put_back(const std::vector<Term>& facts) {
    for (const Term& f : facts) my_assert(f);
}

void reverse(const Step& step) {
    switch (step.kind) {
    case Step::Kind::stored:
        my_retract(step.fact);
        put_back(step.facts);
        break;
    case Step::Kind::removed: put_back(step.facts); break;
    case Step::Kind::entered: withdraw_log_entry(step.side, step.slot); break;
    case Step::Kind::cancelled: revive_log_entry(step.side, step.slot, step.fact); break;
    }
}

void record(Step step) {
    if (journal().depth > 0) journal().steps.push_back(std::move(step));
}

void close_one() {
    Journal& j = journal();
    if (j.depth > 0) --j.depth;
    if (j.depth == 0) j.steps.clear();
}

}  // namespace

std::size_t open_edit_journal() {
    Journal& j = journal();
    ++j.depth;
    return j.steps.size();
}

void close_edit_journal() { close_one(); }

void take_back_edit_journal(std::size_t mark) {
    Journal& j = journal();
    while (j.steps.size() > mark) {
        const Step step = std::move(j.steps.back());
        j.steps.pop_back();
        reverse(step);
    }
    close_one();
}

bool edit_journal_open() { return journal().depth > 0; }

void journal_store_addition(const Term& stored, std::vector<Term> replaced) {
    record({Step::Kind::stored, LogSide::additions, 0, stored, std::move(replaced)});
}

void journal_store_removal(std::vector<Term> removed) {
    record({Step::Kind::removed, LogSide::additions, 0, Term(), std::move(removed)});
}

void journal_log_entered(LogSide side, std::size_t slot) { record({Step::Kind::entered, side, slot, Term(), {}}); }

void journal_log_cancelled(LogSide side, std::size_t slot, const Term& fact) {
    record({Step::Kind::cancelled, side, slot, fact, {}});
}

}  // namespace eng
