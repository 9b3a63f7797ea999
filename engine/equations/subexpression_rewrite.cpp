#include "subexpression_rewrite.h"

#include <optional>
#include <vector>

#include "terms/error.h"
#include "terms/trail.h"

namespace eng {
namespace {

class TopDownWalk {
public:
    TopDownWalk(RewriteRule rule, const Term& rule_arg) : rule_(rule), rule_arg_(rule_arg) {}

    Term walk(const Term& term) {
        const Term& t = term.deref();
        if (auto rewritten = try_rule(t)) return *rewritten;
        return walk_parts(t);
    }

private:
    std::optional<Term> try_rule(const Term& t) {
        TrailScope scope;
        const Term new_term = Term::var();
        const Term again = Term::var();
        if (!rule_(rule_arg_, t, new_term, again)) return std::nullopt;
        if (!again.deref().is_int() || again.as_int() != 0) {
            throw EngineError(error_term(
                Term::compound("domain_error", {Term::atom("rewrite_again"), again.deref()}),
                Term::compound("/", {Term::atom("replace_subexps"), Term::integer(7)})));
        }
        scope.keep();
        return new_term.deref();
    }

    Term walk_parts(const Term& t) {
        if (!t.is_compound() || is_left_alone(t)) return t;
        if (t.is_cons()) return walk_list(t);
        if (is_local_binding(t)) {
            const Term& binding = t.arg(0);
            return Term::compound(atoms::comma,
                                  {Term::compound(binding.name(), {walk(binding.arg(0)),
                                                                   walk(binding.arg(1))}),
                                   walk(t.arg(1))});
        }
        std::vector<Term> args;
        args.reserve(t.arity());
        for (unsigned i = 0; i < t.arity(); ++i) args.push_back(walk(t.arg(i)));
        return Term::compound(t.name(), args);
    }

    Term walk_list(const Term& list) {
        std::vector<Term> items;
        if (!list_to_vector(list, items)) raise_exception(Term::compound("tail_not_list", {list}));
        for (Term& item : items) item = walk(item);
        return Term::list(items);
    }

    static bool is_left_alone(const Term& t) {
        static const Atom size("size"), param("param");
        return t.is_compound(size, 1) || t.is_compound(size, 2) || t.is_compound(param, 5);
    }

    static bool is_local_binding(const Term& t) {
        static const Atom equals("=");
        return t.is_compound(atoms::comma, 2) && t.arg(0).is_compound(equals, 2);
    }

    RewriteRule rule_;
    const Term& rule_arg_;
};

}  // namespace

Term replace_subexps(const Term& expr, RewriteRule rule, const Term& rule_arg) {
    return TopDownWalk(rule, rule_arg).walk(expr);
}

}  // namespace eng
