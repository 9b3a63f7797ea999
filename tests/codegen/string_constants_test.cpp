// String constants and the rows of the metadata table.
#include "codegen/string_constants.h"

#include "terms/fact_store.h"
#include "program_text_test_support.h"

namespace eng::testing {
namespace {

using StringConstants = ProgramTextTest;

// A value without a constant form is turned into a marker text, so that failing can be compared in
// the same way as a result.
std::string constant(Language language, const Term& value) {
    const auto t = make_constant_string(language, value);
    if (!t) return "<fails>";
    EXPECT_TRUE(t->is_atom()) << text(*t);
    return t->as_atom().text();
}

// A line break gives its escape and then a backslash and a real line break, which C++ joins again,
// so a long text is spread over source lines without changing its value. Other control characters
// become three octal digits, as 27 is 3*8+3 and gives 033, except tab, which stays as it is.
TEST_F(StringConstants, EscapesOfOneCharacterInACxxLiteral) {
    const std::pair<unsigned char, const char*> table[] = {
        {'\n', "\\n\\\n"}, {'"', "\\\""}, {'\\', "\\\\"}, {'\r', "\\r"},   {'\t', "\t"},     {1, "\\001"},
        {8, "\\010"},      {27, "\\033"}, {31, "\\037"},  {' ', " "},      {'a', "a"},       {'\'', "'"},
        {'?', "?"},        {127, "\x7f"}, {200, "\xc8"},
    };
    for (const auto& [code, escaped] : table) EXPECT_EQ(escape_string_breaks(code), escaped) << int(code);
}

// Atoms that look like numbers keep their spelling, so 007 does not become 7. Three octal digits
// are the most an escape can take, which keeps the digit after the bell separate. Tcl writes
// braces for the empty text, since otherwise there would be no word at all.
TEST_F(StringConstants, ConstantsKeepTheirTextExactlyInBothTargets) {
    const BothTargets table[] = {
        {"a\nb\"c\\d", "\"a\\n\\\nb\\\"c\\\\d\"", "a\\nb\\\"c\\\\d"},
        {"", "\"\"", "{}"},
        {"a b", "\"a b\"", "a\\ b"},
        {"007", "\"007\"", "007"},
        {"1.50", "\"1.50\"", "1.50"},
        {"-3", "\"-3\"", "-3"},
        {"[x] $y;z{}", "\"[x] $y;z{}\"", "\\[x\\]\\ \\$y\\;z\\{\\}"},
        {"cr\rtab\t", "\"cr\\rtab\t\"", "cr\\rtab\\t"},
        {"bell\a1", "\"bell\\0071\"", "bell\a1"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(constant(c, a(row.input)), row.cxx) << row.input;
        EXPECT_EQ(constant(tcl, a(row.input)), row.tcl) << row.input;
    }
    EXPECT_EQ(constant(c, i(7)), "\"7\"");
    EXPECT_EQ(constant(tcl, Term::flt(2.5)), "2.5");
    // Compound terms and unbound variables fail quietly rather than raise.
    EXPECT_EQ(constant(c, term("f(x)")), "<fails>");
    EXPECT_EQ(constant(tcl, Term::var()), "<fails>");
}

// A row has exactly fourteen fields, and the first is the host.
const char* const row_text =
    "[node00012, 'REAL', 0, 'NULL', 0, 'NULL', 'DERIVED', [1, 0], [1, 2, 0], 5, 0.0, 1.0e10, 'VARIABLE', "
    "[name_1, 'NULL', 'NULL', 'NULL']]";

TEST_F(StringConstants, AMetadataRowOpensWithItsHostAsAStringConstant) {
    // Only the host is quoted. The other fields are copied bare, because REAL, NULL or name_1 must
    // be read as C++ identifiers and not as strings.
    EXPECT_EQ(build_constant(c, term(row_text)),
              "{\"node00012\", REAL, 0, NULL, 0, NULL, DERIVED, {1, 0}, {1, 2, 0}, 5,  0.0,  10000000000.0, VARIABLE, "
              "{name_1, NULL, NULL, NULL}}");
    EXPECT_EQ(build_constant(tcl, term(row_text)),
              "{node00012 REAL 0 NULL 0 NULL DERIVED {1 0} {1 2 0} 5  0.0  10000000000.0 VARIABLE "
              "{name_1 NULL NULL NULL}}");
    // In turn: thirteen fields, fifteen fields, no list at all, and a host that has no string
    // constant.
    for (const char* bad : {"[a, b, c, d, e, f, g, h, i, j, k, l, m]", "[a, b, c, d, e, f, g, h, i, j, k, l, m, n, o]",
                            "row", "[f(x), b, c, d, e, f, g, h, i, j, k, l, m, n]"})
        EXPECT_FALSE(build_constant(c, term(bad))) << bad;
}

// Rows live as facts in a store that outlasts a single test, so they are cleared on both sides of
// each one; a leftover row would turn up in the next table built.
class MetadataTable : public StringConstants {
protected:
    void SetUp() override {
        StringConstants::SetUp();
        facts().clear(Atom("node_data"), 1);
    }
    void TearDown() override { facts().clear(Atom("node_data"), 1); }

    static Term row(const char* host, int64_t id) {
        // The filler is an atom that every column accepts, so only the host and the id tell rows
        // apart.
        std::vector<Term> fields(14, a("NULL"));
        fields[0] = a(host);
        fields[9] = i(id);
        return Term::list(fields);
    }
    static std::vector<std::string> texts(const std::vector<Term>& lines) {
        std::vector<std::string> out;
        for (const Term& line : lines) out.push_back(line.as_atom().text());
        return out;
    }
};

// The hosts are recorded in descending order to show that the rows are not sorted by name.
// Building the table consumes the facts, so a second call gives an empty table even for the other
// target.
TEST_F(MetadataTable, RowsComeOutInRecordingOrderAndLeaveTheStoreEmpty) {
    record_node_data(row("node00002", 1));
    record_node_data(row("node00001", 2));
    const auto lines = make_constant_list(tcl);
    ASSERT_TRUE(lines);
    EXPECT_EQ(texts(*lines), (std::vector<std::string>{
                                 "{node00002 NULL NULL NULL NULL NULL NULL NULL NULL 1 NULL NULL NULL NULL}",
                                 "{node00001 NULL NULL NULL NULL NULL NULL NULL NULL 2 NULL NULL NULL NULL}"}));
    EXPECT_EQ(facts().count(Atom("node_data"), 1), 0u);
    const auto again = make_constant_list(c);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->empty());
}

TEST_F(MetadataTable, NoRowsGiveAnEmptyTableTwice) {
    // An empty table is a success with no lines, distinct from the failure a bad row causes.
    for (int call = 0; call < 2; ++call) {
        const auto lines = make_constant_list(c);
        ASSERT_TRUE(lines);
        EXPECT_TRUE(lines->empty());
    }
}

// Rows are taken out of the store one by one as they are converted. The first is lost with the
// failed table, the two-field row is removed as well, and the third has not been reached, so a
// later call still returns it.
TEST_F(MetadataTable, ABadRowFailsTheTableAndOnlyLaterRowsStay) {
    record_node_data(row("node00001", 1));
    record_node_data(term("[node00002, short]"));
    record_node_data(row("node00003", 3));
    EXPECT_FALSE(make_constant_list(c));
    ASSERT_EQ(facts().count(Atom("node_data"), 1), 1u);
    const auto rest = make_constant_list(c);
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->size(), 1u);
    EXPECT_EQ(texts(*rest)[0], "{\"node00003\", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 3, NULL, NULL, NULL, NULL}");
}

}  // namespace
}  // namespace eng::testing
