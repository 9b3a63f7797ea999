// The brackets around a bracketed name checked against the array type the
// name must carry, and the shapes of both put into words.
#include <gtest/gtest.h>

#include "dialog/bracket_checks.h"
#include "helpers/parsed_terms.h"
#include "text/code_lists.h"

namespace eng::testing {
namespace {

// check_param_brackets succeeds when it finds something wrong and binds the error then, so a false
// result means that the name fits.
std::string checked(const std::string& name, const std::string& type) {
    const Term error = Term::var();
    if (!check_param_brackets(Term::atom("Label"), term(name), term(type), error)) return "fits";
    return text(error);
}

TEST(BracketCheck, NamesThatFitTheirTypeLayerByLayerPass) {
    // Braces stand for a list and square brackets for an array, matched from the outside in. The
    // array's size plays no part and may be unbound, and an unbound type accepts a plain name.
    const std::pair<const char*, const char*> fits[] = {
        {"x", "real"},
        {"x", "kg/m"},
        {"x", "_"},
        {"[x]", "array(real, 3)"},
        {"[x]", "array(real, _)"},
        {"{[x]}", "list(array(real, 3))"},
        {"[[x]]", "array(array(kg, 2), 4)"},
    };
    for (const auto& [name, type] : fits) EXPECT_EQ(checked(name, type), "fits") << name << " " << type;
}

TEST(BracketCheck, AWrongShapeIsDescribedAndTheRightNameShown) {
    struct Case {
        const char *name, *type, *error;
    };
    // The error holds the label, the name as typed, its shape in words, the shape the type needs,
    // and the same name in the right brackets. So [{x}] against list(array(real, 2)) comes back as
    // {[x]}.
    const Case cases[] = {
        {"[x]", "real", "wrong_bracket_count('Label',[x],'an array of single values','a single value',x)"},
        {"x", "list(real)", "wrong_bracket_count('Label',x,'a single value','a list of single values',{x})"},
        {"{x}", "array(real, 2)",
         "wrong_bracket_count('Label',{x},'a list of single values','an array of single values',[x])"},
        {"[{x}]", "list(array(real, 2))",
         "wrong_bracket_count('Label',[{x}],'an array of lists of single values','a list of arrays of single values',"
         "{[x]})"},
        {"[[x]]", "array(m/s, 3)",
         "wrong_bracket_count('Label',[[x]],'an array of arrays of single values','an array of single values',[x])"},
    };
    for (const Case& c : cases) EXPECT_EQ(checked(c.name, c.type), c.error) << c.name;
}

TEST(BracketCheck, WhatIsNoBracketedNameIsUnwantedSyntax) {
    // What remains inside the brackets must be a single name: [3] is refused for its number, [a,
    // b] for its two elements. The error quotes the whole term, not the offending part.
    for (const char* name : {"[a, b]", "3", "''", "a + b", "'\"text\"'", "f(x)", "[[a, b]]", "[3]"})
        EXPECT_EQ(checked(name, "real"), "unwanted_syntax('Label'," + text(term(name)) + ")") << name;
}

// The default skeleton is evaluated anew at each call, so each case starts with a fresh unbound
// variable.
std::string explained(const std::string& type, const char* nested, const Term& skeleton = Term::var()) {
    const Term description = Term::var(), base = Term::atom("b");
    if (!explain_brackets(term(type), description, Term::atom(nested), base, skeleton)) return "fails";
    // A description may be a plain atom or a list of character codes. Codes are put in double
    // quotes here, so the expected strings also pin down which form was returned.
    const std::optional<std::string> codes = code_list_text(description);
    return (codes ? "\"" + *codes + "\"" : text(description)) + " " + text(skeleton);
}

TEST(BracketExplanation, LayersAreWordsOutermostFirstAndTheSkeletonTheirBrackets) {
    // Only the outermost layer is singular: "a list of", then "arrays of", then "single values".
    // The skeleton wraps the base b in the same order, giving {[b]}.
    EXPECT_EQ(explained("list(array(t, 3))", "no"), "'a list of arrays of single values' {[b]}");
    EXPECT_EQ(explained("array(t, 4)", "no"), "'an array of single values' [b]");
    EXPECT_EQ(explained("kg/m", "no"), "'a single value' b");
    EXPECT_EQ(explained("_", "no"), "'a single value' b");
    // Nested, the text continues an outer description as codes.
    EXPECT_EQ(explained("list(array(t, 3))", "yes"), "\" of lists of arrays of single values\" {[b]}");
    // Nested text opens with a blank and "of" and uses plurals throughout, ready to follow an
    // outer phrase.
    EXPECT_EQ(explained("t", "yes"), "\" of single values\" b");
    EXPECT_EQ(explained("t", "maybe"), "fails");
}

TEST(BracketExplanation, ASkeletonGivenBoundIsUnifiedWithTheOneBuilt) {
    // Inner is bound to the base b, so the skeleton prints as [b]. In the next two cases the
    // bracket kinds differ, unification is impossible and the whole call fails.
    EXPECT_EQ(explained("array(t, 4)", "no", term("[Inner]")), "'an array of single values' [b]");
    EXPECT_EQ(explained("array(t, 4)", "no", term("{_}")), "fails");
    EXPECT_EQ(explained("list(t)", "no", term("[_]")), "fails");
}

}  // namespace
}  // namespace eng::testing
