/*
 * Checks the pair of hooks that carry an atom between plain bytes and the engine's internal text,
 * where an accented letter or a capital X is spelled as an escape beginning with X. Each call
 * returns success or failure and gives its results by binding the last two arguments, so the tests
 * pass fresh variables to read a result and bound terms to check one. Text that reads as a number
 * comes back as a number in both directions.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "text/encoding_hooks.h"
#include "terms/error.h"
#include "terms/order.h"

namespace eng {
namespace {

using namespace std::string_view_literals;

// Takes numbers so that bytes above 127 can be listed whether or not char is signed. Values should
// stay within 0 to 255, as the cast keeps one byte.
Term atom_of_bytes(std::initializer_list<unsigned> values) {
    std::string text;
    for (unsigned v : values) text.push_back(static_cast<char>(v));
    return Term::atom_from_internal(text);
}

struct Rewrite {
    Term sub;
    Term expected;
};

TEST(ReEncode, ReadsUtf8ElseLatin1AndConvertsNumbers) {
    // The choice of encoding covers the whole atom. In the third row the last byte, 233, is not
    // valid UTF-8, so 195 and 169 before it are also read as single characters and not as one
    // accent. The twenty-digit number doesn't fit in 64 bits and stays an atom.
    const Rewrite cases[] = {
        {atom_of_bytes({195, 169}), Term::atom_from_internal("X9b"sv)},  // UTF-8
        {atom_of_bytes({233}), Term::atom_from_internal("X9b"sv)},       // not UTF-8: one code point per byte
        {atom_of_bytes({'a', 195, 169, 233}), Term::atom_from_internal("aX3a\xa9X9b"sv)},
        {Term::atom("12"), Term::integer(12)},
        {Term::atom("-3"), Term::integer(-3)},
        {Term::atom("2.5"), Term::flt(2.5)},
        {Term::atom("1.0e3"), Term::flt(1000.0)},
        {Term::atom("stock"), Term::atom("stock")},
        {Term::atom_from_internal("X"sv), Term::atom_from_internal("XNW"sv)},
        {Term::atom(""), Term::atom("")},
        {Term::atom("12a"), Term::atom("12a")},
        {Term::atom("1."), Term::atom("1.")},
        {Term::atom("99999999999999999999"), Term::atom("99999999999999999999")},
    };
    for (const auto& [sub, expected] : cases) {
        SCOPED_TRACE(debug_text(sub));
        // Fresh for each row: a variable bound by an earlier row would make the call compare
        // instead of bind.
        const Term new_term = Term::var();
        const Term again = Term::var();
        ASSERT_TRUE(reEncode(Term::atom("extra"), sub, new_term, again));
        EXPECT_TRUE(identical(new_term, expected)) << debug_text(new_term);
        EXPECT_TRUE(identical(again, Term::integer(0)));
    }
}

TEST(ReEncode, BothByteFormsOfAnAccentGiveTheSameAtom) {
    const Term from_utf8 = Term::var();
    const Term from_latin1 = Term::var();
    ASSERT_TRUE(reEncode(Term(), atom_of_bytes({195, 169}), from_utf8, Term::var()));
    ASSERT_TRUE(reEncode(Term(), atom_of_bytes({233}), from_latin1, Term::var()));
    // Compares the results with each other, so the test holds whatever the internal spelling is.
    EXPECT_EQ(from_utf8.as_atom(), from_latin1.as_atom());
}

TEST(ReEncode, FailsForNonAtomsAndAgainOtherThanZero) {
    // The integer 12 fails here although the atom 12 above succeeds: only atoms are accepted as
    // input.
    const Term non_atoms[] = {Term::compound("f", {Term::atom("a")}), Term::integer(12),
                              Term::flt(2.5), Term::var()};
    for (const Term& sub : non_atoms) {
        SCOPED_TRACE(debug_text(sub));
        const Term new_term = Term::var();
        const Term again = Term::var();
        EXPECT_FALSE(reEncode(Term(), sub, new_term, again));
        EXPECT_TRUE(new_term.is_var());
        EXPECT_TRUE(again.is_var());
    }
    // The last argument is always matched with 0, so a caller's 1 fails even though the atom
    // itself is fine.
    EXPECT_FALSE(reEncode(Term(), Term::atom("a"), Term::var(), Term::integer(1)));
    EXPECT_TRUE(reEncode(Term(), Term::atom("a"), Term::atom("a"), Term::integer(0)));
    const Term again = Term::var();
    // Here the new term is what fails to match, and the other variable must still be unbound
    // afterwards.
    EXPECT_FALSE(reEncode(Term(), Term::atom("a"), Term::atom("b"), again));
    EXPECT_TRUE(again.is_var()) << "a failed call left its bindings";
}

TEST(DeEncode, WritesInternalTextAsUtf8) {
    const Rewrite cases[] = {
        {Term::atom_from_internal("X9b"sv), atom_of_bytes({195, 169})},
        {Term::atom_from_internal("aXNWb"sv), Term::atom_from_internal("aXb"sv)},
        {Term::atom("12"), Term::integer(12)},
    };
    for (const auto& [sub, expected] : cases) {
        SCOPED_TRACE(debug_text(sub));
        const Term new_term = Term::var();
        ASSERT_TRUE(deEncode(Term(), sub, new_term, Term::var()));
        EXPECT_TRUE(identical(new_term, expected)) << debug_text(new_term);
    }
    EXPECT_FALSE(deEncode(Term(), Term::integer(3), Term::var(), Term::var()));
}

TEST(DeEncode, UnreadableEscapeRaisesRatherThanTruncating) {
    // The readable start, ab, could pass for a complete result, so the call has to throw.
    EXPECT_THROW(deEncode(Term(), Term::atom_from_internal("abXU"sv), Term::var(), Term::var()), EngineError);
}

}  // namespace
}  // namespace eng
