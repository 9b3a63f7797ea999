#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terms/atom.h"

namespace eng {
namespace {

using namespace std::string_view_literals;

// An atom named in C++ text is the atom its text reads to: the letter X
// and letters outside ASCII are escapes inside the engine.
TEST(AtomTable, CxxTextIsConvertedIntoTheInternalEncoding) {
    const struct {
        const char* source;
        std::string_view internal;
    } cases[] = {
        {"", ""},
        {"hex_nbr", "hex_nbr"},
        {"HEX_NBR", "HEXNW_NBR"},
        {"X", "XNW"},
        {"caf\xc3\xa9", "cafX9b"},              // e with acute accent
        {"\xe2\x82\xac" "1", "XB5c1"},        // the euro sign, then 1
        {"deg\xc2\xb0", "deg\xb0"},             // 176 stays a single code
        {"tab\there", "tab\there"},
        {"\x1b", "Xv"},                          // escape, a control code
        {"\xe9", "X9b"},                         // no UTF-8: its own code point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(source_text_to_internal(c.source), c.internal);
        EXPECT_EQ(Atom(c.source).text(), c.internal);
        EXPECT_EQ(Atom(c.source), Atom::from_internal(c.internal));
    }
    EXPECT_NE(Atom("HEX_NBR"), Atom::from_internal("HEX_NBR"sv));
}

TEST(AtomTable, OneAtomPerTextAndBackItsExactBytes) {
    // Texts that a hash read in words could mix up: equal first words,
    // lengths that differ only by a zero byte, bytes from 128 up.
    const std::string_view texts[] = {
        ""sv,
        "a"sv,
        "node00001"sv,
        "node00002"sv,
        "abcdefgh"sv,
        "abcdefgh\0"sv,
        "a\0b"sv,
        "deg\xb0\xff"sv,
        "'Stock level'/(1+x) with a text long enough to be kept outside its slot"sv,
    };
    std::vector<Atom> atoms;
    for (std::string_view text : texts) {
        const Atom atom = Atom::from_internal(text);
        EXPECT_EQ(Atom::from_internal(std::string(text)), atom) << text;
        EXPECT_EQ(atom.text(), text) << text;
        for (std::size_t k = 0; k < atoms.size(); ++k) EXPECT_NE(atoms[k], atom) << text << " and " << texts[k];
        atoms.push_back(atom);
    }
    EXPECT_EQ(Atom(""), Atom()) << "the empty atom is the default one";
    EXPECT_EQ(Atom().index(), 0u);
}

TEST(AtomTable, AtomsAndTheirTextsStayPutAsTheTableGrows) {
    const Atom first("grows_first");
    const std::string* first_text = &first.text();
    const std::size_t before = interned_atom_count();
    // Enough new atoms to grow the lookup table several times and fill
    // more than one chunk of texts.
    constexpr int added = 300'000;
    std::vector<Atom> made;
    made.reserve(added);
    for (int n = 0; n < added; ++n) made.push_back(Atom::from_internal("grows_" + std::to_string(n)));
    EXPECT_EQ(interned_atom_count(), before + added);
    EXPECT_EQ(Atom("grows_first"), first);
    EXPECT_EQ(&first.text(), first_text) << "a text never moves";
    for (int n = 0; n < added; n += 997) {
        EXPECT_EQ(Atom::from_internal("grows_" + std::to_string(n)), made[n]);
        EXPECT_EQ(made[n].text(), "grows_" + std::to_string(n));
    }
    EXPECT_EQ(interned_atom_count(), before + added) << "looking atoms up again makes none";
}

}  // namespace
}  // namespace eng
