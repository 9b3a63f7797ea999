// The equation reply: the equation, its units, parameter kind, description,
// comment and bounds.  The checks run in a fixed order, each passing on the
// error found so far; two of them replace an earlier error (the use of an
// input where the kind allows none replaces a compile error, and arrays
// that differ from the host's default dimensions replace an error of the
// type and units checks).  The outcome is decided once, at the end.
#include <cstdint>
#include <optional>

#include "dialog/accepted_units.h"
#include "dialog/bound_checks.h"
#include "dialog/input_usage.h"
#include "dialog/reply_kinds.h"
#include "dialog/table_references.h"
#include "dialog/trial_compilation.h"
#include "editing/inherited_settings.h"
#include "equations/dimension_specs.h"
#include "equations/subexpression_rewrite.h"
#include "equations/value_types.h"
#include "expressions/operand_types.h"
#include "frontend/messages.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "support/array_types.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom empty_a(""), any_a("any"), real_a("real"), boolean_a("boolean"), int_a("int"), cond_spec_a("cond_spec");
const Atom var_a("var"), continue_a("continue");

// Whether an equation of this parameter kind may refer to inputs, on a
// discrete host or any other; empty for a kind without a row.
std::optional<int64_t> inputs_allowed(const Term& kind, bool discrete_host) {
    if (!kind.is_int()) return std::nullopt;
    switch (kind.as_int()) {
        case -1:
        case 0: return 1;
        case 1: return discrete_host ? 1 : 0;
        case 2: return 0;
        default: return std::nullopt;
    }
}

bool unifiable(const Term& a, const Term& b) {
    TrailScope undo;
    return unify(a, b);
}

Term label(const char* key) { return *expand_message(Term::atom(key), Term(atoms::nil)); }

enum Field { equation_text, units_text, kind_text, description_text, comment_text, min_text, max_text };

class EquationReply {
public:
    EquationReply(const Term& holder, const Term& host, const Term& inputs, const ReplyTexts& texts,
                  const ExchangeDefaults& defaults, const Term& kind, int64_t allowed)
        : holder_(holder), host_(host), inputs_(inputs), texts_(texts), defaults_(defaults), kind_(kind),
          allowed_(allowed) {}

    std::optional<Term> judge() {
        read_texts();
        if (!equation()) return std::nullopt;
        inputs_used();
        cond_spec();
        bounds();
        if (error_.is_nil()) {
            if (all_empty()) {
                units_ = kind_.as_int() > 0 ? Term::integer(1) : Term(empty_a);
                dims_ = Term(atoms::nil);
            } else {
                common_bound_type();
                units_syntax();
                if (!units_check()) return std::nullopt;
            }
            if (!array_shape()) return std::nullopt;
        }
        if (!usage()) return std::nullopt;
        return outcome();
    }

private:
    bool fails() const { return !error_.is_nil(); }
    bool empty(Field f) const { return texts_[f].empty(); }

    void read_texts() {
        units_reading_ = read_field(texts_[units_text]);
        equation_reading_ = read_field(texts_[equation_text]);
    }

    // The value's units and dimensions by the trial compile, and the input
    // names it uses.  An empty equation is not compiled.
    bool equation() {
        const Term& term = equation_reading_.term;
        if (term.is_atom(empty_a)) {
            used_ = Term(atoms::nil);
            return true;
        }
        if (!equation_reading_.read()) {
            error_ = Term::compound("bad_syntax", {Term::atom("Equation"), equation_reading_.message});
            return true;
        }
        const Term error = Term::var();
        if (!test_eqn(term, holder_, defaults_.index_types, inputs_, value_type_, dims_, used_, error)) return false;
        if (!error.is_var()) error_ = error.deref();
        return true;
    }

    // Replaces any error so far: naming an input matters more.
    void inputs_used() {
        const Term& used = used_.deref();
        if (allowed_ == 0 && used.is_cons()) error_ = Term::compound("bad_link_use", {used.arg(0)});
    }

    void cond_spec() {
        if (fails() || !value_type_.is_atom(cond_spec_a) || defaults_.units.is_atom(cond_spec_a)) return;
        error_ = Term::atom("misplaced_cond_spec");
    }

    // 1: one of the two bounds (an event's file parameter); 2: both (a
    // parameter whose values are not bounded by their kind); 0: none.
    int64_t bound_requirement() const {
        if (!kind_.is_int() || kind_.as_int() != 1) return 0;
        if (find_type(host_, Term::atom("event"))) return 1;
        const bool typed_bound = inherently_bound(units_reading_.term);
        const bool value_bound = !value_type_.is_var() && inherently_bound(value_type_);
        return typed_bound || value_bound ? 0 : 2;
    }

    void bounds() {
        if (fails()) return;
        requirement_ = bound_requirement();
        const Term min_label = label("minval"), max_label = label("maxval");
        min_ = check_bound(texts_[min_text], min_label, holder_, requirement_, Term(atoms::nil));
        if (!min_.error.is_nil()) {
            error_ = min_.error;
            return;
        }
        const Term empty_labels = min_.expr.is_atom(empty_a) ? Term::list({min_label}) : Term(atoms::nil);
        max_ = check_bound(texts_[max_text], max_label, holder_, requirement_, empty_labels);
        error_ = max_.error;
    }

    bool all_empty() const {
        return empty(equation_text) && empty(units_text) && empty(min_text) && empty(max_text);
    }

    // The first type in the promotion order from any that the value and
    // both bounds promote to; for real, the physical units they share.  An
    // unset value type (an empty equation) promotes to every type.
    void common_bound_type() {
        const Term value_type = value_type_.is_var() ? Term::var() : value_type_;
        const Term candidate = Term::var();
        const bool found = promote_unit(Term(any_a), candidate, [&] {
            const Term common = Term::var();
            const Term c = candidate.deref();
            if (!try_units(c, Term::list({c, c, c}), Term::list({value_type, min_.type, max_.type}), common,
                           Term::var()))
                return false;
            common_ = copy_term(common);
            return true;
        });
        if (!found) error_ = Term::compound("minmax_wrong", {value_type_});
    }

    void units_syntax() {
        if (!fails() && !units_reading_.read())
            error_ = Term::compound("bad_syntax", {Term::atom("Units"), units_reading_.message});
    }

    // A value without inputs that is a plain number, a value of any type,
    // and a model without units need only fit by value type (1); anything
    // else must agree in dimensions too (2).
    int64_t strictness() const {
        if ((used_.is_nil() && plain_number()) || value_type_.is_atom(any_a) || use_units_in(holder_, Term::atom("No")))
            return 1;
        return 2;
    }

    bool plain_number() const {
        if (value_type_.is_var() || value_type_.is_atom(real_a)) return true;
        TrailScope undo;
        return promote_unit(value_type_, Term::integer(1));
    }

    Term bound_type() const {
        if (requirement_ != 1) return common_;
        const bool one_empty = min_.expr.is_atom(empty_a) || max_.expr.is_atom(empty_a);
        return Term(one_empty ? boolean_a : int_a);
    }

    // When the user passes over every candidate units, the reply is refused
    // with the last one passed over; nothing is asked twice.
    bool units_check() {
        if (fails()) return true;
        const auto accepted = units_or_last_refusal(units_reading_.term, defaults_.units, bound_type(), strictness());
        if (!accepted) return false;
        units_ = accepted->units;
        error_ = accepted->error;
        return true;
    }

    bool array_shape() {
        if (dims_.is_var()) dims_ = Term(atoms::nil);
        const std::optional<Term> array_units = build_array(units_, dims_);
        if (!array_units) return false;
        array_units_ = *array_units;
        if (!defaults_.dims.is_var() && !unifiable(defaults_.dims, dims_)) {
            const std::optional<Term> default_array = build_array(defaults_.units, defaults_.dims);
            if (!default_array) return false;
            error_ = Term::compound("mismatched_arrays", {*default_array, defaults_.dims, dims_});
        }
        return fails() || sizes();
    }

    bool sizes() {
        const Term sizes = Term::var();
        try {
            if (!get_actual_sizes(holder_, dims_, Quoting::quoted, sizes, Term::var(), Term::var())) return false;
        } catch (const EngineError& e) {
            error_ = e.term();
            return true;
        }
        std::vector<Term> each;
        list_to_vector(sizes, each);
        for (const Term& size : each) {
            if (size.is_atom(var_a)) {
                error_ = Term::atom("expr_denotes_list");
                return true;
            }
            if (!size.is_int() || size.as_int() <= 1) {
                error_ = Term::compound("bad_array_size", {equation_reading_.term, size});
                return true;
            }
        }
        return true;
    }

    // The tables, graphs and user functions the equation calls, and the
    // inputs it does not use, offered for deletion.  Not for a refused
    // reply, nor for an empty equation where inputs are allowed.
    bool usage() {
        if (fails() || (empty(equation_text) && allowed_ == 1)) {
            new_inputs_ = inputs_;
            status_ = error_;
            return true;
        }
        const Term user_fns = Term::var();
        const Term got = Term::compound("got", {user_fns, table_mark_});
        if (!replace_subexps(equation_reading_.term, table_ref, got)) return false;
        if (user_fns.is_var()) {
            local_fns_ = Term(empty_a);
        } else {
            const std::optional<Term> ground = get_ground_part(user_fns);
            if (!ground) return false;
            local_fns_ = *ground;
        }
        const std::optional<InputUsage> usage = check_param_usage(inputs_, Term::integer(allowed_), used_);
        if (!usage) return false;
        new_inputs_ = usage->remaining;
        status_ = usage->outcome;
        return true;
    }

    Term outcome() const {
        if (status_.is_atom(continue_a)) return Term::compound("input_list_changed_to", {new_inputs_});
        if (!status_.is_nil()) return advice(status_);
        warn_dimless_scaler(units_);
        return Term::compound("eqn_accepted",
                              {kind_, equation_reading_.term, local_fns_,
                               atom_without_backslashes(texts_[equation_text]), array_units_, table_mark_, min_.value,
                               max_.value, Term::atom_from_internal(texts_[description_text]), Term::atom_from_internal(texts_[comment_text]),
                               new_inputs_});
    }

    const Term holder_, host_, inputs_;
    const ReplyTexts& texts_;
    const ExchangeDefaults defaults_;
    const Term kind_;
    const int64_t allowed_;

    FieldReading units_reading_, equation_reading_;
    Term error_ = Term(atoms::nil);
    Term value_type_ = Term::var(), dims_ = Term::var(), used_ = Term::var();
    int64_t requirement_ = 0;
    BoundField min_, max_;
    Term common_ = Term::var(), units_ = Term::var(), array_units_ = Term::var();
    Term local_fns_ = Term::var(), table_mark_ = Term::var();
    Term new_inputs_, status_;
};

}  // namespace

std::optional<Term> equation_reply(const Term& holder, const Term& inputs, const ReplyTexts& texts) {
    const std::optional<ExchangeDefaults> defaults = exchange_defaults();
    if (!defaults) return std::nullopt;
    const Term host = Term::var();
    if (!get_host(holder, host)) return std::nullopt;
    const Term kind = number_or_atom(texts[kind_text]);
    const std::optional<int64_t> allowed = inputs_allowed(kind, is_of_sort(host, Term::atom("discrete")));
    if (!allowed) return std::nullopt;
    return EquationReply(holder, host.deref(), inputs, texts, *defaults, kind, *allowed).judge();
}

}  // namespace eng
