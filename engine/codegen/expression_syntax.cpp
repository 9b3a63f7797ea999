/*
 * Builds target syntax out of operands that are already evaluated. combine maps an operator of the
 * equation language to its C++ or Tcl form, special cases first and then the rename table, and
 * gives a term that can become an operand in turn. make_pointer and make_expr turn finished terms
 * into address or [expr] text, type_for_unit maps a value type to a declared type, and
 * cannot_be_dollared inspects a finished name. Nothing here keeps state between calls.
 */
#include "codegen/expression_syntax.h"

#include <array>
#include <string>

#include "equations/units.h"
#include "text/format.h"

namespace eng {
namespace {

const Atom use_rand_atom("use_rand");
const Atom any_atom("any");
const Atom divide_atom("/");
const Atom int_divide_atom("//");
const Atom remainder_atom("%");
const Atom int_atom("int");
const Atom double_atom("double");
const Atom c_double_atom("(double)");
const Atom choose_atom("choose");
const Atom happens_atom("happens");
const Atom as_number_atom("as_number");
const Atom nonnull_atom("nonnull");
const Atom ne_atom("ne");
const Atom null_text_atom("\"NULL\"");
const Atom question_atom("?");
const Atom colon_atom(":");
const Atom minus_atom("-");
const Atom times_atom("*");
const Atom real_atom("real");
const Atom boolean_atom("boolean");
const Atom cond_spec_atom("cond_spec");
const Atom const_int_atom("const_int");
const Atom member_atom("a");
const Atom index_atom("n");
const Atom class_template_atom("class_template");

// The names the two targets give the operators and functions that they
// write differently from the equation language.
struct Rename {
    // Matched against the whole operator name; a name not listed keeps its spelling in both
    // targets.
    const char* from;
    const char* c;
    const char* tcl;
};

constexpr std::array<Rename, 14> renames{{
    {"and", "&&", "&&"},
    {",", "&&", "&&"},
    {"or", "||", "||"},
    {";", "||", "||"},
    {"xor", "!=", "!="},
    {"not", "!", "!"},
    {"^", "pow", "pow"},
    {"int", "(int)", "int"},
    {"=:=", "==", "=="},
    {"<>", "!=", "!="},
    {"=\\=", "!=", "!="},
    {"arctan", "atan", "atan"},
    {"abs", "myabs", "abs"},
    {"rand", "ryn_rand", "ryn_rand"},
}};

Atom renamed(Language language, Atom op) {
    const std::string& text = op.text();
    for (const Rename& r : renames)
        if (text == r.from) return Atom(language == Language::c ? r.c : r.tcl);
    return op;
}

Term apply(Atom name, std::initializer_list<Term> args) { return Term::compound(name, args); }

// What A/B becomes: a floating-point division whatever the operand types.
Term float_division(Language language, const Term& a, const Term& b) {
    // 7/2 becomes (double)(7)/2 = 3.5, not 3; the cast of the first operand is enough, as the
    // second is then promoted.
    return apply(divide_atom, {apply(language == Language::c ? c_double_atom : double_atom, {a}), b});
}

// Truncates toward zero in both targets: -7//2 gives int(-3.5) = -3.
Term int_division(const Term& a, const Term& b) {
    return apply(int_atom, {apply(divide_atom, {apply(double_atom, {a}), b})});
}

}  // namespace

std::optional<Term> combine(Language language, Atom op, std::span<const Term> args) {
    const std::size_t n = args.size();
    if (op == use_rand_atom) {
        if (n != 1) return std::nullopt;
        return apply(use_rand_atom, {make_pointer(language, args[0])});
    }
    if (op == divide_atom) {
        if (n != 2) return std::nullopt;
        return float_division(language, args[0], args[1]);
    }
    if (op == int_divide_atom) {
        if (n != 2) return std::nullopt;
        return int_division(args[0], args[1]);
    }
    if (op == remainder_atom && language == Language::tcl) {
        // For a = -7 and b = 3 the term a - b*int(double(a)/b) gives -7 - 3*(-2) = -1, as C++
        // does, where Tcl's % gives 2.
        if (n != 2) return std::nullopt;
        // Tcl's own % takes the sign of the divisor; C++'s that of the dividend.
        return apply(minus_atom, {args[0], apply(times_atom, {args[1], int_division(args[0], args[1])})});
    }
    const std::string& name = op.text();
    // The result is made an integer as well: round(x) becomes the operand of int, which the second
    // call to combine writes as a cast in C++.
    if (name == "round" || name == "floor" || name == "ceil") {
        const Term call = Term::compound(op, args);
        return combine(language, int_atom, std::span<const Term>(&call, 1));
    }
    // choose(c, a, b) becomes ?(c, :(a, b)), two nested operator terms. With another number of
    // arguments, this form and those below fall through to the rename table.
    if (op == choose_atom && n == 3) return apply(question_atom, {args[0], apply(colon_atom, {args[1], args[2]})});
    if ((op == happens_atom || op == as_number_atom) && n == 1) return args[0];
    if (op == nonnull_atom && n == 1) {
        if (language == Language::c) return args[0];
        return apply(ne_atom, {args[0], Term(null_text_atom)});
    }
    return Term::compound(renamed(language, op), args);
}

Term make_pointer(Language language, const Term& name) {
    if (language == Language::tcl) return name;
    // The parentheses make & apply to the whole text, as in &(p->x[i-1]).
    return Term::atom_from_internal("&(" + plain_text(name) + ")");
}

Term make_expr(Language language, const Term& expr) {
    // Tcl computes a sum such as $a + 1 only inside [expr ...]; an atom or a number already stands
    // as one word.
    if (language == Language::c || expr.is_atomic()) return expr;
    return Term::atom_from_internal("[expr " + plain_text(expr) + "]");
}

Term type_for_unit(const Term& type) {
    const Term& t = type.deref();
    // The unit algebra is asked only whether it knows the unit: any value
    // serves, and the converted value is not used.  A value whose units
    // nothing fixed (any: a model without units) is stored as a number too.
    if (t.is_atom(real_atom) || t.is_atom(any_atom) || get_conversion(Term::integer(1), t, t))
        return Term::atom("double");
    if (t.is_atom(boolean_atom) || t.is_atom(cond_spec_atom)) return Term::atom("BOOLEAN");
    if (t.is_atom(const_int_atom) || t.is_compound(member_atom, 1) || t.is_compound(index_atom, 1))
        return Term::atom("int");
    // The element type is mapped by the same rules, so class_template(list, real) gives
    // list<double>.
    if (t.is_compound(class_template_atom, 2)) {
        const Term parts[] = {t.arg(0), type_for_unit(t.arg(1))};
        return Term::atom_from_internal(format_to_chars("~a<~a>", parts));
    }
    return t;
}

// The first parenthesised part is cut out before the search, so x($i) gives false although its
// index holds a $, while ${p}::x($i) gives true. An opening parenthesis with no closing one leaves
// the name whole.
bool cannot_be_dollared(std::string_view name) {
    std::string rest(name);
    const std::size_t open = rest.find('(');
    if (open != std::string::npos) {
        const std::size_t close = rest.find(')', open);
        if (close != std::string::npos) rest.erase(open, close - open + 1);
    }
    return rest.find_first_of("$<>[]") != std::string::npos;
}

}  // namespace eng
