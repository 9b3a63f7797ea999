// The numbers get_pointer answers to and the paths the metadata table
// records must agree: g++ builds the classes and the table of a named
// tree against a small header of the run-time support, and a walk along
// each row's path through get_pointer must reach the member the row names.
#include <string>

#include "codegen/class_bodies.h"
#include "codegen/instance_naming.h"
#include "codegen/metadata_table.h"
#include "helpers/command_output.h"
#include "helpers/scripted_front_end.h"
#include "naming_test_support.h"
#include "scratch_programs.h"
#include "text/file_streams.h"

namespace eng::testing {
namespace {

// The run-time support the classes and the table name (a derivative
// store's type among them); every type's
// get_pointer overrides the one of their common base, so a walk can call
// it without knowing the type.
const char* const support_header = R"(#include <math.h>
#include <cstddef>
#include <cstdio>
typedef double diffs;
struct lookup { virtual void* get_pointer(int, int**) { return 0; } virtual ~lookup() {} };
struct InstanceOfModel : lookup {};
struct submodeltype : lookup {};
struct vm_submodeltype : submodeltype {};
template <class T> struct nbrlist { T* payload; nbrlist* next; };
template <class T> void delete_list(T*& list) { list = 0; }
inline bool requests_record_count(int* index) { return *index < 0; }
struct enum_type_data { int count; const char* name; char** members; };
struct ghost_ref_data { const char* ghost; const char* base; };
enum value_type { VALUELESS, FLAG, INTEGER, REAL };
enum data_kind { DERIVED, INPUT, LIMIT, TABLE, POPULATION, GRID, HONEYCOMB, BLOCK };
enum type_name { SUBMODEL, VARIABLE, COMPARTMENT, FLOW, CONDITION, ALARM, CREATION, REPRODUCTION, IMMIGRATION,
                 LOSS, EVENT, SQUIRT, STATE };
enum index_type { MEMBERS = -1, RECORDS = -2, START_VM = -3, END_VM = -4 };
struct node_data_line {
    const char* host; int value_type; int enum_count; enum_type_data* enums; int ghost_count;
    ghost_ref_data* ghosts; int data_kind; int index_types[8]; int path[8]; int pointer_id;
    double min, max; int type_name; const char* strings[4];
};
)";

// Follows a row's path from the model: a number through get_pointer, -1
// into the first instance of the list just reached.  Indices are all 0.
const char* const walk = R"(
void* follow(lookup* at, const int* path) {
    int zeros[16] = {0};
    int* cursor = zeros;
    void* found = 0;
    for (int i = 0; path[i] != 0; ++i) {
        if (path[i] == -1) continue;
        found = at->get_pointer(path[i], &cursor);
        if (!found) return 0;
        if (path[i + 1] == -1) at = *static_cast<lookup**>(found);
        else at = static_cast<lookup*>(found);
    }
    return found;
}
)";

class NumberingAgreement : public NamingTest {
protected:
    void SetUp() override {
        NamingTest::SetUp();
        facts().retractall(F("node_data", {V()}));
    }
    void TearDown() override {
        facts().retractall(F("node_data", {V()}));
        NamingTest::TearDown();
    }

    // The classes of the named tree with extra lines inside the root class,
    // its closing lines, then the metadata table.
    std::string program(const Term& tree, const std::string& inside_root) {
        if (!declare_structure(Language::c, tree, used)) return "naming failed";
        const Term root = Term::compound(
            "instance", {A("submodel"), A("root"), F("xrefs", {tree, L({}), V()}), A("RYN_model"),
                         F("-", {A("RYN_model"), L({})})});
        MemoryOutput out;
        const auto foot = generate_main_decls(Language::c, root, out);
        if (!foot) return "no classes";
        out.write(inside_root);
        for (const Term& line : *foot) out.write(plain_text(line) + "\n");
        ScriptedFrontEnd front(ScriptedFrontEnd::results(1));
        if (!insert_metadata(Language::c, tree, used, out)) return "no table";
        return out.text();
    }

    // Builds the source and runs it; the compiler's complaints otherwise.
    std::string built_and_run(const std::string& source) {
        const ScratchPrograms scratch;
        const std::string path = scratch.saved("model.cpp", source), binary = scratch.path("model");
        const std::string complaints = output_of({"g++", "-std=c++17", "-Wall", "-Wno-unused-variable", "-o", binary, path});
        if (!complaints.empty()) return complaints;
        return output_of({binary});
    }
};

TEST_F(NumberingAgreement, EveryRowsPathReachesItsMemberThroughGetPointer) {
    const Term pond = named("Pond", "submodel", A("root"));
    const Term fish = named("Fish", "submodel", pond);
    refine(fish, "multiplication_spec", "[type = population]");
    const Term size = named("Size", "variable", fish);
    const Term recs = named("Recs", "submodel", pond);
    refine(recs, "multiplication_spec", "[type = records]");
    const Term weight = named("Weight", "variable", recs);
    const Term cells = named("Cells", "submodel", pond);
    refine(cells, "multiplication_spec", "[count = [3]]");
    const Term mass = named("Mass", "variable", cells);
    const Term grid = named("Grid", "submodel", pond);
    refine(grid, "multiplication_spec", "[count = [2, 2], interpretation = rect_grid(2, 2)]");
    const Term heat = named("Heat", "variable", grid);
    const Term depth = named("Depth", "variable", pond);
    const Term t = tree(
        "model([], [instance(submodel, Pond, xrefs(model("
        "[instance(internal, st(Depth), none, elt(p, _, diffs-[]), diffs-[]),"
        " instance(function, Depth, _, elt(p, _, real-[3]), real-[3]),"
        " instance(internal, n_made(Recs), _, elt(p, _, int-[]), int-[])],"
        " [instance(submodel, Fish, xrefs(model([instance(function, Size, _, elt(p, _, real-[]), real-[])], []),"
        "   [], []), _, _-[]),"
        "  instance(submodel, Recs, xrefs(model([instance(function, Weight, _, elt(p, _, real-[]), real-[])], []),"
        "   [], []), _, _-[records]),"
        "  instance(submodel, Cells, xrefs(model([instance(function, Mass, _, elt(p, _, real-[]), real-[])], []),"
        "   [], []), _, _-[3]),"
        "  instance(submodel, Grid, xrefs(model([instance(function, Heat, _, elt(p, _, real-[]), real-[])], []),"
        "   [], []), _, _-[2, 2])]), [], []), _, _-[])])",
        {{"Pond", pond}, {"Fish", fish}, {"Size", size}, {"Recs", recs}, {"Weight", weight}, {"Cells", cells},
         {"Mass", mass}, {"Grid", grid}, {"Heat", heat}, {"Depth", depth}});
    const std::string text = program(t, "");
    const std::string main = R"(
int main() {
    RYN_model* model = new RYN_model;
    model->Pond.Fish = new Fishtype;
    Pondtype& p = model->Pond;
    void* expected[] = {&p, &p.Fish, &p.Fish->Size, &p.Recs[0], &p.Recs[0].Weight, &p.Cells[0], &p.Cells[0].Mass,
                        &p.Grid[0][0], &p.Grid[0][0].Heat, &p.Depth[0]};
    for (int r = 0; r < nodecount; ++r)
        std::printf("%s %d\n", nodedata[r].strings[0], r < 10 && follow(model, nodedata[r].path) == expected[r]);
    return 0;
}
)";
    EXPECT_EQ(built_and_run(support_header + text + walk + main),
              "Pond 1\nFish 1\nSize 1\nRecs 1\nWeight 1\nCells 1\nMass 1\nGrid 1\nHeat 1\nDepth 1\n")
        << text;
}

// A model captioned exp would be a member named exp, and the procedures of
// the root class call exp unqualified.
TEST_F(NumberingAgreement, AModelCaptionedAfterAMathFunctionCompiles) {
    const Term model = named("exp", "submodel", A("root"));
    const Term rate = named("pow", "variable", model);
    const Term t = tree("model([], [instance(submodel, M, xrefs(model([instance(function, R, _, elt(p, _, real-[]),"
                        " real-[])], []), [], []), Name, _-[])])",
                        {{"M", model}, {"R", rate}});
    const std::string text = program(t, "    double grown() { return exp(1.0) + pow(2.0, 2.0); }\n");
    EXPECT_EQ(var("Name"), "exp_0");
    const std::string main = R"(
int main() {
    RYN_model model;
    std::printf("%d %d %.0f\n", nodecount, follow(&model, nodedata[1].path) == &model.exp_0.pow_0, model.grown());
    return 0;
}
)";
    EXPECT_EQ(built_and_run(support_header + text + walk + main), "2 1 7\n") << text;
}

}  // namespace
}  // namespace eng::testing
