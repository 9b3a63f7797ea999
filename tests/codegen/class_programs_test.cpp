// A submodel type written whole from its pieces, as the structure writer
// puts them together: the class head with its nested types, the members,
// get_pointer with its cases, and the metadata table of the members.  g++
// builds the C++ text and tclsh runs the Tcl text, each with a few
// declarations of the run-time support; walking the table's rows through
// get_pointer must reach every member.

#include "scratch_programs.h"
#include "codegen/class_heads.h"
#include "codegen/instance_metadata.h"
#include "codegen/line_renderer.h"
#include "codegen/lookup_cases.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "codegen/string_constants.h"
#include "model/model_query_test_support.h"
#include "program_text_test_support.h"

namespace eng::testing {
namespace {

// A top-level pond holding a population fish, a records submodel cell and
// a two-dimensional variable Depth, held as x.
class ClassProgramsTest : public ModelQueryTest {
protected:
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        // The program expects exactly three table rows, so any node_data facts already present are
        // removed before the test adds its own, and again in TearDown before the base fixture is
        // taken down.
        facts().retractall(F("node_data", {V()}));
        pond = named("Pond", "submodel", A("root"));
        fish = named("Fish", "submodel", pond);
        EXPECT_TRUE(has_new_class_refinement(fish, of("multiplication_spec", term("[type = population]"))));
        cell = named("Cell", "submodel", pond);
        EXPECT_TRUE(has_new_class_refinement(cell, of("multiplication_spec", term("[type = records]"))));
        x = named("Depth", "variable", pond);
    }
    void TearDown() override {
        facts().retractall(F("node_data", {V()}));
        ModelQueryTest::TearDown();
    }

    // The caption is used both as the node's label and as its name.
    Term named(const char* caption, const char* cls, const Term& container) {
        const Term n = node(caption, cls, container);
        name_node(n, A(caption));
        return n;
    }
    static Term submodel(const Term& node, const char* member, std::initializer_list<Term> children = {}) {
        const Term expr = F("xrefs", {F("model", {L({}), L(children)}), L({}), L({})});
        return F("instance",
                 {A("submodel"), node, expr, A(member), F("-", {A(std::string(member) + "type"), L({})})});
    }

    // Lines up to a marker, between the markers, after the second.
    static void write_lines(const std::vector<Term>& lines, std::size_t from, std::size_t to, OutputStream& out) {
        // The range is half open: the line at to is not written, which lets callers stop right
        // before a marker.
        for (std::size_t i = from; i < to; ++i) out.write(lines[i].as_atom().text() + "\n");
    }
    static std::size_t place_of(const std::vector<Term>& lines, const char* marker) {
        // A marker that is absent gives the number of lines, which the assertions in declare_type
        // turn into a failure.
        std::size_t i = 0;
        while (i < lines.size() && !lines[i].is_atom(Atom(marker))) ++i;
        return i;
    }

    // The whole declaration of a type: its nested types at submodel_decls,
    // its members and lookup procedure at proc_decls.
    void declare_type(Language language, const Term& instance, std::span<const Term> children,
                      std::span<const Term> members, OutputStream& out) {
        const auto lines = render(language, A("class_declaration"), instance, 0);
        ASSERT_TRUE(lines);
        // The rendered lines are cut at the two markers into three parts. The markers themselves
        // are never written; the nested types and the members take their places.
        const std::size_t nested = place_of(*lines, "submodel_decls"), procs = place_of(*lines, "proc_decls");
        ASSERT_LT(nested, procs);
        ASSERT_LT(procs, lines->size());
        write_lines(*lines, 0, nested, out);
        // Nested types are declared with no children and no members, so the recursion goes one
        // level deep and they get neither data nor a get_pointer. This has to come before the
        // members, whose declarations use these types.
        for (const Term& child : children) declare_type(language, child, {}, {}, out);
        write_lines(*lines, nested + 1, procs, out);
        if (!members.empty()) {
            for (const Term& member : members) excrete(language, A("data_declaration"), member, 4, out);
            // This is the counter whose address get_pointer gives back when the records submodel
            // Cell is asked for its count, that is, when the index taken is negative.
            excrete(language, A("variable_declaration"), term("[int, cellmade, [], 0]"), 4, out);
            excrete(language, A("procedure_start"), term("call('void*', get_pointer, [int, id], ['int**', dims])"), 0,
                    out);
            excrete(language, A("switch_start"), refer_value(language, A("id")), 4, out);
            // Case numbers start at 1 and follow the order of the members, so fish is 1, cell is 2
            // and the variable is 3. The paths given in program must use the same numbers.
            ASSERT_TRUE(generate_all_case_entries(language, 1, Term::list(members), out));
            excrete(language, term("end(switch)"), A("id"), 4, out);
            // Reached after the switch, for an id that has no case.
            excrete(language, A("procedure_call"), term("return('NULL')"), 4, out);
            excrete(language, term("end(procedure)"), A("get_pointer"), 0, out);
        }
        write_lines(*lines, procs + 1, lines->size(), out);
    }

    std::string program(Language language) {
        // The order fixes the ids in get_pointer, and the two submodels must come first because
        // program takes the first two entries as the nested types.
        const Term members[] = {submodel(fish, "fish"), submodel(cell, "cell"),
                                F("instance", {A("variable"), x, V(), term("elt(p, x, real-[2, 3])"),
                                               term("real-[2, 3]")})};
        MemoryOutput out;
        // The submodels are passed twice on purpose: inside the instance, so that the constructor
        // and destructor handle them, and as the span of nested types to declare. The full array
        // then supplies the members.
        declare_type(language, submodel(pond, "pond", {members[0], members[1]}), std::span(members, 2), members, out);
        const Term used = term("[pond, fish, cell, x | _]");
        const char* index_types[] = {"['MEMBERS']", "['RECORDS']", "[2, 3]"};
        // The second number of each path is the member's case number, which both walks read back
        // to call get_pointer.
        const char* paths[] = {"[1, 1, -1]", "[1, 2]", "[1, 3]"};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(generate_data_decls(language, term(index_types[i]), term(paths[i]), members[i], used, out));
        const auto rows = make_constant_list(language);
        // One row for each member. Fewer or more would put the rows out of step with the index
        // lists in the two walks.
        EXPECT_TRUE(rows && rows->size() == 3);
        // The row count is written as a variable of its own because the C++ walk uses it as its
        // loop limit.
        excrete(language, A("variable_declaration"),
                L({A("int"), A("nodecount"), L({}), I(static_cast<int64_t>(rows->size()))}), 0, out);
        const Term table = L({A("node_data_line"), A("nodedata"), A("void"), Term::list(*rows)});
        excrete(language, A("variable_declaration"), table, 0, out);
        return out.text();
    }


    Term pond, fish, cell, x;
    ScratchPrograms scratch;
};

// The run-time support the generated text names, reduced to what these
// members need: requests_record_count asks for the count of members made
// when the index taken is negative.
const char* const support_header = R"(#include <cstddef>
#include <cstdio>
struct InstanceOfModel {};
struct submodeltype { virtual ~submodeltype() {} };
struct vm_submodeltype : submodeltype {};
template <class T> void delete_list(T*& list) { list = 0; }
inline bool requests_record_count(int* index) { return *index < 0; }
struct enum_type_data { int count; const char* name; char** members; };
struct ghost_ref_data { const char* ghost; const char* base; };
enum value_type { VALUELESS, FLAG, INTEGER, REAL };
enum data_kind { DERIVED, INPUT, LIMIT, TABLE, POPULATION, GRID, HONEYCOMB, BLOCK };
enum type_name { SUBMODEL, VARIABLE, COMPARTMENT, FLOW, CONDITION, ALARM, CREATION, REPRODUCTION, IMMIGRATION,
                 LOSS, EVENT, SQUIRT, STATE };
enum index_type { MEMBERS = -1, RECORDS = -2 };
struct node_data_line {
    const char* host; int value_type; int enum_count; enum_type_data* enums; int ghost_count;
    ghost_ref_data* ghosts; int data_kind; int index_types[4]; int path[4]; int pointer_id;
    double min, max; int type_name; const char* strings[4];
};
)";

// Each row's member found through get_pointer with the indices given.
const char* const walk_rows = R"(
int main() {
    pondtype pond;
    int indices[][2] = {{0, 0}, {0, 0}, {1, 2}};
    void* expected[] = {&pond.fish, &pond.cell[0], &pond.x[1][2]};
    for (int r = 0; r < nodecount; ++r) {
        int* next = indices[r];
        void* found = pond.get_pointer(nodedata[r].path[1], &next);
        std::printf("%s %d %d\n", nodedata[r].strings[0], found == expected[r], int(next - indices[r]));
    }
    int ask_count[] = {-1};
    int* next = ask_count;
    std::printf("made %d\n", pond.get_pointer(2, &next) == &pond.cellmade);
    return 0;
}
)";

TEST_F(ClassProgramsTest, GxxBuildsTheClassAndItsRowsReachEveryMember) {
    const std::string text = program(c);
    ASSERT_NE(text.find("class pondtype : public submodeltype {"), std::string::npos) << text;
    // The support header goes first because the generated text uses its types, and main goes last
    // because it needs both pondtype and the table.
    const std::string source = scratch.saved("model.cpp", support_header + text + walk_rows);
    const std::string binary = scratch.path("model");
    // The compiler must print nothing, so a warning from -Wall fails the test just as an error
    // does.
    ASSERT_EQ(scratch.output_of({"g++", "-std=c++17", "-Wall", "-o", binary, source}), "") << text;
    // Each line gives the name, whether the address matched, and how many indices were used: none
    // for the population, one for the records submodel, two for the 2 by 3 variable. The last line
    // asks for case 2 with index -1 and must get the address of cellmade.
    EXPECT_EQ(scratch.output_of({binary}), "Fish 1 0\nCell 1 1\nDepth 1 2\nmade 1\n") << text;
}

TEST_F(ClassProgramsTest, TclshRunsTheNamespacesAndTheirRowsReachEveryMember) {
    const std::string text = program(tcl);
    ASSERT_NE(text.find("namespace eval pond<> {"), std::string::npos) << text;
    const std::string script =
        scratch.saved("model.tcl",
              "set indices {}\n"
              "proc step_list {dims n} {\n"
              "    set i [lindex $::indices 0]; set ::indices [lrange $::indices 1 end]; return $i\n"
              "}\n"
              "proc requests_record_count {dims} { expr {[lindex $::indices 0] < 0} }\n" +
                  text +
                  "set given {{} {0} {1 2}}\n"
                  "foreach key [lsort -integer [array names nodedata]] {\n"
                  "    set row $nodedata($key)\n"
                  "    set id [lindex $row 8 1]\n"
                  "    set ::indices [lindex $given [expr {$key - 1}]]\n"
                  "    puts \"[set [lindex $row 13 0]] [pond<>::get_pointer $id {}] [llength $::indices]\"\n"
                  "}\n"
                  "set ::indices {-1}\n"
                  "puts \"made [pond<>::get_pointer 2 {}]\"\n"
                  "puts \"[namespace exists pond<>] [info procs pond<>::fishmaker] [info procs pond<>::cellmaker]\"\n");
    // In Tcl get_pointer returns names instead of addresses, and the final number counts the
    // indices left over, so 0 means that all were used. The last line shows that the pond
    // namespace exists and that both maker procedures were defined inside it.
    EXPECT_EQ(scratch.output_of({"tclsh", script}),
              "Fish fish 0\nCell cell<0> 0\nDepth x(1,2) 0\nmade cellmade\n1 ::pond<>::fishmaker ::pond<>::cellmaker\n")
        << text;
}

}  // namespace
}  // namespace eng::testing
