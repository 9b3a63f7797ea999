#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terms/atom.h"

namespace eng {
namespace {

using namespace std::string_view_literals;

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
        const Atom atom(text);
        EXPECT_EQ(Atom(std::string(text)), atom) << text;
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
    for (int n = 0; n < added; ++n) made.emplace_back("grows_" + std::to_string(n));
    EXPECT_EQ(interned_atom_count(), before + added);
    EXPECT_EQ(Atom("grows_first"), first);
    EXPECT_EQ(&first.text(), first_text) << "a text never moves";
    for (int n = 0; n < added; n += 997) {
        EXPECT_EQ(Atom("grows_" + std::to_string(n)), made[n]);
        EXPECT_EQ(made[n].text(), "grows_" + std::to_string(n));
    }
    EXPECT_EQ(interned_atom_count(), before + added) << "looking atoms up again makes none";
}

}  // namespace
}  // namespace eng
