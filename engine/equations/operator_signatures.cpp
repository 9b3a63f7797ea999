/*
 * Answers questions about operator types by unifying the query with rows of a constant table. The
 * table is built on the first call and only read afterwards, with an index from each name to its
 * rows. operator_ picks the rows, and answer_row turns each into one answer, or one for each value
 * of its type variable, and offers it to the continuation. A true from the continuation ends the
 * search at every level. Rows are tried in the order the constructor adds them, so moving one
 * changes which answer comes first.
 */
#include "equations/operator_signatures.h"

#include <unordered_map>
#include <vector>

#include "terms/unify.h"

namespace eng {
namespace {

// The values a row's type variable T takes, in the order they are tried.
enum class Range { none, value, choose };

// The terms here serve as a pattern only: answers are unified with copies, never with the row
// itself.
struct Row {
    Atom name;
    Term result;
    Term params;  // a list; T stands in both as the same variable
    Term type_var;
    Range range;
};

class Table {
public:
    Table() {
        using R = Range;
        const Term b = a("boolean"), r = a("real"), i = a("int"), ci = a("const_int"), one = Term::integer(1),
                   cs = a("cond_spec"), u = a("uint64_t");
        row("loses", b, {r, ci});
        row("loses", b, {b, ci});
        row_t("choose", R::choose, [&](const Term& t) { return std::pair{t, std::vector{b, t, t}}; });
        row_t("happens", R::value, [&](const Term& t) { return std::pair{b, std::vector{t}}; });
        row("rand", r, {r, r});
        row("seed_rand", u, {i});
        row("use_rand", r, {u});
        row("cur_phase", r, {});
        row("cur_step", r, {});
        row_t("delay_for", R::value, [&](const Term& t) {
            return std::pair{t, std::vector{Term::compound("class_template", {a("delay"), t}), r, t}};
        });
        row("graph", one, {one});
        row("table", a("any"), {a("[index, ...]")});
        row("then", a("then_clause"), {b, a("else_clause")});
        row_t("else", R::value, [&](const Term& t) { return std::pair{a("else_clause"), std::vector{t, t}}; });
        row_t("elseif", R::value,
              [&](const Term& t) { return std::pair{a("else_clause"), std::vector{t, a("then_clause")}}; });
        // Unary and binary forms share a name and are told apart by the length of the parameter
        // list. For two open parameters the one-element rows fail, and int is offered before real.
        row("+", i, {i});
        row("+", r, {r});
        row("-", i, {i});
        row("-", r, {r});
        row("+", i, {i, i});
        row("+", r, {r, r});
        row("-", i, {i, i});
        row("-", r, {r, r});
        // Types match by unification alone, with no widening: parameters [const_int, const_int]
        // fit this row but not the int row below.
        row("*", ci, {ci, ci});
        row("*", i, {i, i});
        row("*", one, {one, one});
        row("//", i, {i, i});
        row("%", i, {i, i});
        row("/", a("const_ratio"), {ci, ci});
        row("/", one, {one, one});
        row("^", r, {r, r});
        row("is", cs, {i, i});
        // One variable stands in both parameters, so two enumerations match only if the arguments
        // of their a(...) terms unify.
        const Term enumeration = Term::compound("a", {Term::var()});
        row("is", cs, {enumeration, enumeration});
        for (const char* comparison : {"==", "!=", "<", "<=", ">", ">=", "<>"})
            row_t(comparison, R::value, [&](const Term& t) { return std::pair{b, std::vector{t, t}}; });
        // The boolean row of "and" is added here and its cond_spec row just after, so open
        // parameters get boolean first.
        for (const char* logical : {"&&", "||", ",", ";", "and"}) row(logical, b, {b, b});
        row("and", cs, {cs, cs});
        row("or", b, {b, b});
        row("xor", b, {b, b});
        row("not", b, {b});
    }

    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<std::size_t>* rows_named(Atom name) const {
        auto it = by_name_.find(name);
        return it == by_name_.end() ? nullptr : &it->second;
    }

private:
    static Term a(const char* text) { return Term::atom(text); }

    void add(Atom name, Term result, const std::vector<Term>& params, Term type_var, Range range) {
        // The size before the push is the index the new row will have. Indices are therefore
        // ascending for each name, and a search by name gives answers in the same order as a walk
        // over the whole table.
        by_name_[name].push_back(rows_.size());
        rows_.push_back(Row{name, std::move(result), Term::list(params), std::move(type_var), range});
    }
    void row(const char* name, const Term& result, std::initializer_list<Term> params) {
        add(Atom(name), result, std::vector<Term>(params), Term(), Range::none);
    }
    template <class Build>
    void row_t(const char* name, Range range, Build build) {
        // The same variable goes into the result and the parameters and is kept in the row, so
        // binding the row's copy of it later fixes the type in all those places.
        const Term t = Term::var();
        auto [result, params] = build(t);
        add(Atom(name), result, params, t, range);
    }

    std::vector<Row> rows_;
    std::unordered_map<Atom, std::vector<std::size_t>> by_name_;
};

const Table& table() {
    static const Table instance;
    return instance;
}

std::vector<Term> range_values(Range range) {
    std::vector<Term> values{Term::atom("any")};
    if (range == Range::choose) values.push_back(Term::atom("uint64_t"));
    for (const char* v : {"int", "boolean"}) values.push_back(Term::atom(v));
    // The variable is new on each call, so one answer's enumeration type is not tied to another's.
    values.push_back(Term::compound("a", {Term::var()}));
    values.push_back(Term::atom("real"));
    return values;
}

// The answers of one row: a fresh copy per answer, so that rows keep no
// bindings and the answers share no variables.
bool answer_row(const Row& row, const Term& name, const Term& result, const Term& params, Cont k) {
    // The type variable is packed into the same term as the types that use it. Copying them
    // separately would give unrelated variables, and binding one would not reach the others.
    const Term fixed = Term::compound("row", {Term(row.name), row.result, row.params, row.type_var});
    const Term query = Term::compound("row", {name, result, params});
    if (row.range == Range::none)
        return offer([&] {
            const Term copy = copy_term(fixed);
            return unify(Term::compound("row", {copy.arg(0), copy.arg(1), copy.arg(2)}), query);
        }, k);
    // For choose with parameters [boolean, int, int] and an open result, any and uint64_t clash
    // with int in the second parameter; the value int then fits and the result becomes int.
    for (const Term& value : range_values(row.range)) {
        const bool satisfied = offer([&] {
            const Term copy = copy_term(fixed);
            return unify(copy.arg(3), value) &&
                   unify(Term::compound("row", {copy.arg(0), copy.arg(1), copy.arg(2)}), query);
        }, k);
        if (satisfied) return true;
    }
    return false;
}

}  // namespace

bool operator_(const Term& name, const Term& result, const Term& params, Cont k) {
    const Table& t = table();
    if (name.deref().is_atom()) {
        const std::vector<std::size_t>* rows = t.rows_named(name.deref().as_atom());
        if (!rows) return false;
        for (std::size_t index : *rows)
            if (answer_row(t.rows()[index], name, result, params, k)) return true;
        return false;
    }
    // A name that is neither an atom nor unbound also comes here, and fails against each row in
    // turn.
    for (const Row& row : t.rows())
        if (answer_row(row, name, result, params, k)) return true;
    return false;
}

bool has_operator_row(Atom name) { return table().rows_named(name) != nullptr; }

}  // namespace eng
