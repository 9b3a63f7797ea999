// Quoted output of any term reads back as the same term: a generated corpus
// of random terms is written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "text/command_words.h"
#include "text/operators.h"
#include "terms/order.h"
#include "text/reader.h"
#include "text/writer.h"

namespace eng {
namespace {

// The same term up to a consistent renaming of variables, floats compared
// bit for bit.
bool variant(const Term& x0, const Term& y0, std::map<const void*, const void*>& pairs) {
    // Both sides are dereferenced first, so a bound variable compares as the value it leads to and
    // only unbound ones reach the Var case.
    const Term& x = x0.deref();
    const Term& y = y0.deref();
    if (x.tag() != y.tag()) return false;
    switch (x.tag()) {
    case Kind::Var: {
        // The first meeting with a variable of x stores its partner in y, and try_emplace keeps
        // that entry later on. So f(A,A) does not match f(B,C): A is paired with B, then meets C.
        const auto [it, fresh] = pairs.try_emplace(x.var_cell(), y.var_cell());
        return it->second == y.var_cell();
    }
    case Kind::Float: {
        const double a = x.as_float(), b = y.as_float();
        // Comparing bytes tells -0.0 from 0.0, which == would call equal.
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case Kind::Compound:
        // The arities must agree before the loop, which indexes the arguments of both terms by the
        // same i. The one map goes down into every argument, so sharing is followed across the
        // whole term.
        if (x.name() != y.name() || x.arity() != y.arity()) return false;
        for (unsigned i = 0; i < x.arity(); ++i)
            if (!variant(x.arg(i), y.arg(i), pairs)) return false;
        return true;
    default: return identical(x, y);
    }
}

// The names serve both as plain atoms and in operator form. The first test expects each to turn up
// in a set whose size equals this array's, so a name listed twice would make that test fail.
const char* const operator_names[] = {
    // the standard table
    ":-", "-->", "?-", ";", "->", ",", "\\+", "=", "\\=", "==", "\\==", "@<", "@>", "@=<", "@>=", "=..", "is",
    "=:=", "=\\=", "<", ">", "=<", ">=", ":", "+", "-", "/\\", "\\/", "*", "/", "//", "rem", "mod", "div", "<<",
    ">>", "**", "^", "\\",
    // the engine's own
    "><", "of", "from", "to", "has_class", "is_root", "is_connector", "no_longer_has_connections", "tight",
    "is_of_sort", "%", "not", "++", "<=", "!=", "neq", "ne", "&&", "and", "||", "or", "xor", "?", "then", "else",
    "elseif", "on", "if", "draws_inside", "is_primitive", "sp_is", "shows_model", "!"};

// Texts that press on the choice between bare and quoted form: empty, capital or digit first,
// control codes, bytes above 127, quote marks, comment openers, and X followed by letters or
// digits.
const char* const odd_atoms[] = {
    "", "a", "Zone", "X", "X9bt", "cafX9b", "deg\xb0", "\xe9t\xe9", "A b", "don't", "a\\b", "line\nfeed", "\t",
    "\x7f", "\x01\x1f", "[]", "{}", "|", ".", "/*", "/**/", "$VAR", "_", "_x", "9a", "'", "\"", "`", "%", "a%b",
    "end_of_file", "node00001", "X0aX9bXB5c"};

// Draws everything from one seeded engine, so a failing term comes up again on the next run. The
// standard leaves the distribution's algorithm open, so another standard library may give a
// different corpus for the same seed.
class Corpus {
public:
    explicit Corpus(uint64_t seed, bool short_floats) : rng_(seed), short_floats_(short_floats) {}

    // Each term gets three new variables, few enough that repeats within a term are common. They
    // must exist before make() runs, since it indexes vars_.
    Term term(int depth) {
        vars_.clear();
        for (int k = 0; k < 3; ++k) vars_.push_back(Term::var());
        return make(depth);
    }

    // Holds only names drawn in the operator case of make(); an operator name that comes from
    // atom() is not counted.
    std::set<std::string> operators_used;

private:
    // Gives 0 to n - 1; n must be at least 1, or the range of the distribution is empty.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    Atom atom() {
        switch (pick(4)) {
        case 0: return Atom(operator_names[pick(std::size(operator_names))]);
        case 1: return Atom(odd_atoms[pick(std::size(odd_atoms))]);
        case 2: {
            std::string text;
            // pick(6) gives a length of 0 to 5, so the empty atom occurs here too. Adding 1 to
            // pick(255) covers the bytes 1 to 255 and leaves out zero.
            for (int n = pick(6); n-- > 0;) text.push_back(static_cast<char>(1 + pick(255)));
            return Atom::from_internal(text);
        }
        default: {
            std::string text(1, static_cast<char>('a' + pick(26)));
            for (int n = pick(5); n-- > 0;) text.push_back("abcXyz_019"[pick(10)]);
            return Atom::from_internal(text);
        }
        }
    }

    double number() {
        static const double specials[] = {1e20, 1.5e-7, -0.0, 0.0, 0.1, 100.0, -2.5, 1e-300, 4.9e-324, 1.7976931348623157e308};
        double v = specials[pick(std::size(specials))];
        // One call in three keeps the special value. The others take 64 random bits as a double,
        // which reaches all exponents, and draw again on infinity or NaN.
        if (pick(3) != 0) {
            do {
                const uint64_t bits = std::uniform_int_distribution<uint64_t>()(rng_);
                std::memcpy(&v, &bits, sizeof v);
            } while (!std::isfinite(v));
        }
        if (short_floats_) {
            // Only floats that keep their value in 14 digits survive the
            // engine's float rule unchanged.
            char buf[40];
            // Rounding cannot overflow: the largest double becomes 1.7976931348623e+308, which is
            // below it.
            std::snprintf(buf, sizeof buf, "%.14g", v);
            v = std::strtod(buf, nullptr);
        }
        return v;
    }

    Term make(int depth) {
        // At depth 0 only the four leaf cases can be drawn. The other cases pass on a smaller
        // depth, or 0 for a list tail, so the recursion ends.
        const int choice = depth <= 0 ? pick(4) : pick(10);
        switch (choice) {
        case 0: return Term(atom());
        case 1:
            // One integer in five comes from the full 64-bit range, both ends included; the rest
            // lie between -100 and 100.
            return Term::integer(pick(5) == 0 ? std::uniform_int_distribution<int64_t>(INT64_MIN, INT64_MAX)(rng_)
                                              : pick(201) - 100);
        case 2: return Term::flt(pick(2) ? number() : -number());
        case 3: return vars_[pick(static_cast<int>(vars_.size()))];
        case 4:
        case 5: {  // an operator at its own arity, so it is written in operator form
            const char* name = operator_names[pick(std::size(operator_names))];
            const Atom op(name);
            const OperatorTable& ops = operators();
            // A name that is not infix gets one argument, whether it stands before it or, like
            // is_root, after it. A name that is both prefix and infix, like -, takes either arity
            // with equal chance.
            unsigned arity = ops.infix(op) ? 2 : 1;
            if (ops.prefix(op) && ops.infix(op) && pick(2)) arity = 1;
            operators_used.insert(name);
            if (arity == 2) return Term::compound(op, {make(depth - 1), make(depth - 1)});
            return Term::compound(op, {make(depth - 1)});
        }
        case 6: {
            std::vector<Term> args;
            for (int n = 1 + pick(3); n-- > 0;) args.push_back(make(depth - 1));
            return Term::compound(atom(), args);
        }
        case 7: {
            std::vector<Term> items;
            for (int n = pick(4); n-- > 0;) items.push_back(make(depth - 1));
            // A quarter of the lists end in a shared variable and a quarter in a leaf, so the form
            // with a bar is tried besides closed lists.
            const int tail = pick(4);
            return Term::list(items, tail == 0 ? vars_[0] : tail == 1 ? make(0) : Term(atoms::nil));
        }
        case 8: return Term::compound(atoms::curly, {make(depth - 1)});
        // Prefix minus gets a case of its own because the compound -(1) and the integer -1 are
        // different terms that the text must keep apart.
        default: return Term::compound(atoms::minus, {make(depth - 1)});
        }
    }

    std::mt19937_64 rng_;
    bool short_floats_;
    std::vector<Term> vars_;
};

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }

    // Writes each term as a record, reads it back, and counts the terms that
    // came back different.
    void check(Corpus& corpus, const WriteOptions& options, int count) {
        int failures = 0;
        for (int n = 0; n < count; ++n) {
            const Term t = corpus.term(4);
            std::string text = term_text(t, options);
            // Adds the full stop the reader needs, with a blank before it after a symbol
            // character, as in "=.. .".
            end_record(text);
            try {
                const Term back = read_term_from_text(text).term;
                std::map<const void*, const void*> pairs;
                if (!variant(t, back, pairs)) {
                    ADD_FAILURE() << "read back differently: " << text << "\n  was " << debug_text(t) << "\n  now " << debug_text(back);
                    ++failures;
                }
            } catch (const std::exception& e) {
                // Text that cannot be read counts as a failure like a changed term, and the run
                // goes on with the next one.
                ADD_FAILURE() << e.what() << " for: " << text;
                ++failures;
            }
            // The eleventh failure ends the run, so a broken writer does not flood the log. A
            // check of operators_used after such an early end may fail as a consequence.
            if (failures > 10) return;
        }
    }
};

TEST_F(RoundTrip, QuotedOutputOfRandomTermsReadsBack) {
    Corpus corpus(20261214, false);
    check(corpus, {true, false, nullptr}, 12000);
    // Every operator of the list was used in operator form.
    EXPECT_EQ(corpus.operators_used.size(), std::size(operator_names));
}

TEST_F(RoundTrip, QuotedOutputWithTheFloatRuleReadsBack) {
    // The short floats and the portray hook belong together: with full 17-digit values the terms
    // would come back changed through the hook's float rule.
    Corpus corpus(42, true);
    check(corpus, {true, false, portray}, 12000);
}

TEST_F(RoundTrip, TermsOfTheOperatorTableReadBack) {
    // Only terms are compared, so these texts need not be spelled as the writer would spell them.
    // Their floats are short enough to pass the portray round as well.
    const char* const texts[] = {
        "a is_connector from b to c.", "n has_changed_class_refinement k from o to w.",
        "n has_class_refinement k of v.", "n is_root.", "x is_part_of y.", "if c then a else b.",
        "if c1 then a elseif c2 then b else d.", "c ? a : b.", "a = b = c.", "a and b or c.", "a or b and c.",
        "a ** b ^ c.", "a ^ b ^ c.", "m >< g(x).", "to(from(from(a)), - (1)).", "- (- (1)) - (-1).",
        "f(- 1.5, -(-2.5), a = -1.0e-20).", "[from | to].", "(a :- b, c) :- d.", "(a , b) = (c ; d).",
    };
    for (const char* text : texts) {
        const Term t = read_term_from_text(text).term;
        for (const WriteOptions& options : {WriteOptions{true, false, nullptr}, WriteOptions{true, false, portray}}) {
            std::string written = term_text(t, options);
            end_record(written);
            std::map<const void*, const void*> pairs;
            EXPECT_TRUE(variant(t, read_term_from_text(written).term, pairs)) << text << " written as " << written;
        }
    }
}

}  // namespace
}  // namespace eng
