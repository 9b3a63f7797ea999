/*
 * Holds the table of built-in functions, with their categories, result types and parameter types,
 * and answers queries against it. The table is built once and then only read. builtin packs the
 * caller's four terms into one query and hands it with each candidate row to answer_row, which
 * unifies a fresh copy of the row with the query and passes control to the continuation. Answers
 * come in table order until the continuation returns true.
 */
#include "equations/builtin_functions.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "equations/value_types.h"
#include "terms/unify.h"

namespace eng {
namespace {

// One row as the term row(Category, Name, Result, Params, T); T is the
// type variable of a row that has one, else the empty atom.
class Table {
public:
    // The order of the rows is the order of the answers. A name with several rows, such as abs or
    // size, is overloaded: each row is a separate answer, so abs offers its int form before its
    // real one.
    Table() {
        const Term b = a("boolean"), r = a("real"), i = a("int"), ci = a("const_int"), one = Term::integer(1),
                   any = a("any"), numerics = a("array_or_list_of_numerics"), anys = a("array_or_list_of_any"),
                   array = a("array_of_any");
        const Term lists = a("List handling"), model = a("Model properties"), arithmetic = a("Arithmetic"),
                   trigonometry = a("Trigonometry");
        row(lists, "sum", a("numeric"), {numerics});
        row(lists, "product", a("numeric"), {numerics});
        row(lists, "count", i, {anys});
        row(lists, "any", b, {a("array_or_list_of_boolean")});
        row(lists, "all", b, {a("array_or_list_of_boolean")});
        row(model, "index", b, {a("int_or_enum_type_const")});
        row(model, "channel_is", b, {a("channel")});
        row(model, "dt", r, {a("const_int_or_none")});
        row(model, "time", r, {a("const_int_or_none")});
        row(model, "at_phase", any, {any});
        row(model, "at_phase", any, {i, any});
        row(model, "default", any, {any});
        row(model, "stop", i, {i});
        row(model, "parent", i, {a("dummy_int")});
        row(model, "last", any, {any});
        row(model, "in_preceding", any, {any});
        row(model, "in_progenitor", any, {any});
        row(model, "prev", a("given_units"), {ci});
        row(model, "trigger_magnitude", a("given_units"), {a("none")});
        row(model, "ready", i, {any});
        row(model, "is_new_instance", b, {a("none")});
        row(lists, "makearray", array, {any, ci});
        row(lists, "place_in", i, {ci});
        row(lists, "tweakarray", array, {any, ci, i});
        row(lists, "statearray", array, {i, any, array});
        row(lists, "element", any, {array, i});
        row(lists, "flatten", a("list_of_any"), {a("nested_list_of_any")});
        row(model, "size", i, {a("submodel_name")});
        row(model, "size", i, {a("submodel_name"), ci});
        row(lists, "least", a("numeric"), {numerics});
        row(lists, "greatest", a("numeric"), {numerics});
        row(lists, "with_least", any, {numerics, anys});
        row(lists, "with_greatest", any, {numerics, anys});
        for (const char* name : {"sqrt", "log", "log10", "exp"}) row(arithmetic, name, one, {one});
        row(arithmetic, "abs", i, {i});
        row(arithmetic, "abs", r, {r});
        for (const char* name : {"int", "round", "ceil", "floor"}) row(arithmetic, name, i, {one});
        for (const char* name : {"sin", "cos", "tan", "sinh", "cosh", "tanh", "asin", "acos", "atan", "arctan"})
            row(trigonometry, name, one, {one});
        row(arithmetic, "pow", one, {one, one});
        row(arithmetic, "fmod", one, {one, one});
        row(trigonometry, "hypot", r, {r, r});
        row(trigonometry, "atan2", one, {r, r});
        for (const char* name : {"max", "min"}) {
            row(arithmetic, name, i, {i, i});
            row(arithmetic, name, r, {r, r});
        }
        for (const char* name : {"following", "preceding"}) {
            // One variable stands in both the result and the parameter, so whatever the argument's
            // a(_) holds is carried over to the result. Each name gets a variable of its own.
            const Term member = Term::compound("a", {Term::var()});
            row(model, name, member, {member});
            row(model, name, i, {i});
        }
        row(model, "first", b, {Term::compound("a", {Term::var()})});
        row(model, "first", b, {i});
        row(model, "as_number", i, {b});
        row(model, "as_number", i, {Term::compound("a", {Term::var()})});
        row(model, "dies_of", b, {b});
        row(model, "dies_of", b, {r});
        row(model, "latency", r, {r});
        // The same variable must be the result, the second parameter and the row's type variable,
        // because binding the last in answer_row is what sets the other two.
        const Term t = Term::var();
        add(model, "after", t, {r, t}, t);
    }

    const std::vector<Term>& rows() const { return rows_; }
    // Gives null for a category without rows, which builtin treats as no answer.
    const std::vector<std::size_t>* rows_of(Atom category) const {
        auto it = by_category_.find(category);
        return it == by_category_.end() ? nullptr : &it->second;
    }

private:
    static Term a(std::string_view text) { return Term::atom_from_internal(text); }

    void add(const Term& category, std::string_view name, const Term& result, std::initializer_list<Term> params,
             const Term& type_var) {
        // The index is taken before the row is appended, so it equals the position the row is
        // about to get; swapping the two lines would put every index one too high.
        by_category_[category.as_atom()].push_back(rows_.size());
        rows_.push_back(Term::compound("row", {category, a(name), result, Term::list(params), type_var}));
    }
    void row(const Term& category, std::string_view name, const Term& result, std::initializer_list<Term> params) {
        // The default term is not a variable, and answer_row relies on that to tell plain rows
        // from rows with a type variable.
        add(category, name, result, params, Term());
    }

    std::vector<Term> rows_;
    // Holds positions rather than pointers, since rows_ moves its elements as it grows. The
    // positions rise within a category, so a lookup by category keeps the table's order.
    std::unordered_map<Atom, std::vector<std::size_t>> by_category_;
};

const Table& table() {
    // Built on the first call and shared by all later ones, so nothing may bind the variables
    // inside its rows.
    static const Table instance;
    return instance;
}

// The answers of one row, each from a fresh copy so that the table keeps no
// bindings and answers share no variables.  A row with a type variable
// gives one answer per value of it: any, then the value types.
bool answer_row(const Term& row, const Term& query, Cont k) {
    const Term& name = query.arg(1).deref();
    // A known name that differs is turned away before the row is copied; an open name lets every
    // row through to unification.
    if (name.is_atom() && !row.arg(1).is_atom(name.as_atom())) return false;
    const auto answer = [&](const Term* type) {
        return offer(
            [&] {
                // The whole row is copied at once, so a variable shared by its result, parameters
                // and type stays shared in the copy. Setting the type before the query is unified
                // then fixes all of them: for after with type any, the result is any and the
                // parameters are [real, any].
                const Term copy = copy_term(row);
                return (!type || unify(copy.arg(4), *type)) &&
                       unify(Term::compound("q", {copy.arg(0), copy.arg(1), copy.arg(2), copy.arg(3)}), query);
            },
            k);
    };
    if (!row.arg(4).is_var()) return answer(nullptr);
    const Term any = Term::atom("any");
    if (answer(&any)) return true;
    const Term type = Term::var();
    // Each type that value finds is bound to the variable while answer runs, giving one answer per
    // type. A true result from the continuation is passed back and ends the enumeration.
    return value(type, [&] { return answer(&type); });
}

}  // namespace

bool builtin(const Term& category, const Term& name, const Term& result, const Term& params, Cont k) {
    const Table& t = table();
    const Term query = Term::compound("q", {category, name, result, params});
    // A category given as an atom needs only its own rows. Anything else goes on to the full scan
    // below, where unification binds or checks the category.
    if (category.is_atom()) {
        const std::vector<std::size_t>* rows = t.rows_of(category.as_atom());
        if (!rows) return false;
        for (std::size_t index : *rows)
            if (answer_row(t.rows()[index], query, k)) return true;
        return false;
    }
    for (const Term& row : t.rows())
        if (answer_row(row, query, k)) return true;
    return false;
}

}  // namespace eng
