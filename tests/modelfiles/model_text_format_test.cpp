// The form of model text: one record per line as export_with_breaks
// writes it (floats after a blank, no blank after commas, quoting decided
// on the internal text), the header's file version, and the layout of
// whole saves.
#include "helpers/parsed_terms.h"
#include "text/internal_encoding.h"
#include "text/record_writing.h"
#include "writer_test_support.h"

namespace eng::testing {
namespace {

// The text returned includes the closing full stop and line feed, so a case compares the whole
// record with its line end.
std::string exported(const Term& t) {
    MemoryOutput out;
    export_with_breaks(out, t);
    return out.text();
}

// The conversion result is dereferenced at once, so the argument has to be valid UTF-8. It builds
// atoms from internal text directly, without going through the term parser.
Term internal_atom(std::string_view utf8) { return Term::atom_from_internal(*all_utf8_to_ttfn(utf8)); }

struct RecordCase {
    const char* rule;
    Term term;
    const char* line;  // UTF-8
};

class RecordForm : public WriterTest {};

TEST_F(RecordForm, EachRuleOfTheRecordSyntax) {
    // Some rows need tracing. 0.1 + 0.2 is 0.30000000000000004 as a double, and 14 significant
    // digits round that to 0.3. The four backslashes of the quote case are two in the text parsed,
    // one in the atom, and two again when written. The hexadecimal escape for delete carries a
    // closing backslash, which ends its digits.
    const RecordCase cases[] = {
        {"float after =", term("max_val = 3.0"), "max_val= 3.0.\n"},
        {"float with zeros", term("f(100.0)"), "f( 100.0).\n"},
        {"large float", term("f(1.0e20)"), "f( 1.0e+20).\n"},
        {"small float", term("f(1.5e-7)"), "f( 1.5e-07).\n"},
        {"14 digits", F("f", {Term::flt(0.1 + 0.2)}), "f( 0.3).\n"},
        {"floats in a list", term("[1.0, 2.5]"), "[ 1.0, 2.5].\n"},
        {"negative float", term("a = -2.5"), "a= -2.5.\n"},
        {"integer", term("f(3, -1)"), "f(3,-1).\n"},
        {"negative integer after =", term("a = -1"), "a= -1.\n"},
        {"no blank after commas", term("node(n, [a, b], [k = v, l = w])"), "node(n,[a,b],[k=v,l=w]).\n"},
        {"letter operator", term("name of x"), "name of x.\n"},
        {"symbol operator", term("units = kg/day"), "units=kg/day.\n"},
        {"capital initial", term("f('Zone')"), "f('Zone').\n"},
        {"the letter X alone", F("f", {internal_atom("X")}), "f('X').\n"},
        {"letters outside one byte", F("f", {internal_atom("caf\xc3\xa9")}), "f(caf\xc3\xa9).\n"},
        {"initial outside one byte", F("f", {internal_atom("\xc3\xa9t\xc3\xa9")}), "f('\xc3\xa9t\xc3\xa9').\n"},
        {"degree sign", F("f", {internal_atom("t\xc2\xb0")}), "f('t\xc2\xb0').\n"},
        {"blank", term("f('a b')"), "f('a b').\n"},
        {"quote and backslash doubled", term("f('it''s \\\\')"), "f('it''s \\\\').\n"},
        {"line feed and delete escaped", F("f", {Term::atom("a\nb\x7f")}), "f('a\\nb\\x7f\\').\n"},
        {"identifiers plain", term("arc(arc00001, node00003, node00001)"), "arc(arc00001,node00003,node00001).\n"},
    };
    for (const RecordCase& c : cases) EXPECT_EQ(exported(c.term), c.line) << c.rule;
}

struct VersionCase {
    const char* front_end;
    const char* header;
};

// A front end version with a fraction stays a float, so 5.4 gives 9.4 after a blank. A whole one
// stays an integer, so 6 gives 10 with no blank.
TEST_F(RecordForm, FileVersionIsTheFrontEndVersionPlusFour) {
    const VersionCase cases[] = {
        {"5.4", "source(program='RYN',version= 9.4,"},
        {"6.5", "source(program='RYN',version= 10.5,"},
        {"6", "source(program='RYN',version=10,"},
        {"7", "source(program='RYN',version=11,"},
    };
    // One empty model serves all the cases, since only the version changes between saves.
    const Term top = top_level(0);
    for (const VersionCase& c : cases) {
        set_version(c.front_end);
        const auto text = save(top, "no");
        ASSERT_TRUE(text) << c.front_end;
        // The comparison stops before the date, so just the program and version fields are held
        // to.
        EXPECT_EQ(text->substr(0, text->find("date")), c.header) << c.front_end;
    }
}

// The top-level node gets no record of its own: its child appears in roots, and the compartment is
// listed inside the submodel's record. The blank lines count towards the nine, including the one
// that ends the text.
TEST_F(RecordForm, SubmodelWithOneCompartmentGivesNineLines) {
    set_version("5.4");
    const Term top = top_level(0);
    const Term sub = node_in(1, "submodel", top);
    place(sub, "bounding_box", Ints({20, 20, 220, 160}));
    place(sub, "internal_extent", Ints({0, 0, 400, 300}));
    place(node_in(2, "compartment", sub), "bounding_box", Ints({60, 40, 120, 80}));
    EXPECT_EQ(save(top, "no"),
              "source(program='RYN',version= 9.4,date='Mon Jan 05 10:00:00 GMT 2026').\n"
              "\n"
              "roots([node00001]).\n"
              "\n"
              "properties([]).\n"
              "\n"
              "node(node00001,submodel,[node00002],[],[bounding_box=[20,20,220,160],internal_extent=[0,0,400,300]]).\n"
              "node(node00002,compartment,[],[],[bounding_box=[60,40,120,80]]).\n"
              "\n");
}

// No version is set here, so 10.5 comes from the front end version in force at the start, 6.5,
// plus four. The roots and properties records are written even when empty.
TEST_F(RecordForm, SaveOfNothingGivesSevenLines) {
    const Term top = top_level(0);
    EXPECT_EQ(save(top, "no"),
              "source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').\n"
              "\n"
              "roots([]).\n"
              "\n"
              "properties([]).\n"
              "\n"
              "\n");
}

}  // namespace
}  // namespace eng::testing
