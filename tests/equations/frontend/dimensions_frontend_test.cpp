// Dimension specs and index types end to end: the probe, driven by the test
// front end, reads names, specs and submodel counts of a model built
// through the model vocabulary goals.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Top (node00001) with the enumerations colour and shape, its submodel S
// (node00002) with grade and the count [3, boolean], and x (node00003) in S.
const std::string prelude = R"TCL(
    proc probe_bindings {args} {
        regsub -all {(^| |\[|,|\()_[0-9]+} $args {\1_} shown
        puts "bindings: $shown"
        return ""
    }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {has_new_class_refinement(node00001, of(enum_types, [colour-[red, green, blue], shape-[square]]))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, of(name, 'S'))}
        {has_new_class_refinement(node00002, of(enum_types, [grade-[low, high]]))}
        {has_new_class_refinement(node00002, of(multiplication_spec, [count = [3, boolean]]))}
        {is_new_part_of(node00003, node00002)} {has_new_class(node00003, variable)}
        {has_new_class_refinement(node00003, of(name, x))}
    }
)TCL";

// The goals look outward from x, so green is found two levels up in Top. The list passed to
// get_actual_sizes mixes a none entry, a constant and a reference to one dimension of S.
TEST(DimensionsFrontEnd, NamesAndSpecsReadFromAComponent) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {enum_type_ref(green, node00003, V, T, C)}]
        puts [fe::call {enum_type_ref(colour, node00001, bare, V, T, C)}]
        puts [fe::call {resolve_enum_type(N, node00003, V, a(grade), C)}]
        puts [fe::call {dequote('"12"', X)}]
        puts [fe::call {get_actual_size(node00003, '"colour"', quoted, S, D, T)}]
        puts [fe::call {get_actual_sizes(node00003, [none, 4, size('S', 2)], bare, S, D, T)}]
        fe::finish
    )TCL", true);
    // The first, empty bindings line belongs to the build in the prelude. green is member 2 of
    // [red, green, blue], typed a(colour), while colour itself gives the count 3, typed n(colour).
    // In the last answer none adds any to T but nothing to S or D, and size('S', 2) picks boolean,
    // the second entry of [3, boolean], with size 2.
    EXPECT_EQ(run.output,
              "bindings: \n"
              "bindings: V 2 T a(colour) C -11\n"
              "exit\n"
              "bindings: V 3 T n(colour) C -10\n"
              "exit\n"
              "bindings: N low V 1 C -10\n"
              "exit\n"
              "bindings: X 12\n"
              "exit\n"
              "bindings: S {[3]} D {['\"colour\"']} T {[n(colour)]}\n"
              "exit\n"
              "bindings: S {[4,2]} D {[4,boolean]} T {[any,const_int,n(boolean)]}\n"
              "exit\n");
}

// The type code of a grid's neighbours is the atom that its text reads to,
// though the text holds an X.
TEST(DimensionsFrontEnd, HexagonalNeighboursReadWithTheirTypeCode) {
    // The grid sits in node00004, beside S and not above x. The conjunction compares C with the
    // atom inside the engine, because printed text alone cannot tell an atom from another term
    // that prints alike.
    const auto run = run_front_end(prelude + R"TCL(
        fe::build {
            {is_new_part_of(node00004, node00001)} {has_new_class(node00004, submodel)}
            {has_new_class_refinement(node00004, of(multiplication_spec, [interpretation = hex_grid(2, 2)]))}
        }
        puts [fe::call {enum_type_ref('9h', node00003, bare, V, T, C)}]
        puts [fe::call {(enum_type_ref('9h', node00003, bare, V, T, C), C = 'HEX_NBR')}]
        puts [fe::call {enum_type_ref(hex_nbr, node00003, bare, V, T, 'HEX_NBR')}]
        puts [fe::call {enum_type_ref('"11h"', node00003, quoted, V, T, C)}]
        fe::finish
    )TCL", true);
    // Two builds run here, hence two empty bindings lines. 9h and 11h are members 3 and 5, and
    // hex_nbr itself gives the count 6. The third answer shows no C because that goal passes the
    // code in.
    EXPECT_EQ(run.output,
              "bindings: \n"
              "bindings: \n"
              "bindings: V 3 T a(hex_nbr) C 'HEX_NBR'\n"
              "exit\n"
              "bindings: V 3 T a(hex_nbr) C 'HEX_NBR'\n"
              "exit\n"
              "bindings: V 6 T n(hex_nbr)\n"
              "exit\n"
              "bindings: V 5 T a(hex_nbr) C 'HEX_NBR'\n"
              "exit\n");
}

TEST(DimensionsFrontEnd, SubmodelsAndTopLevelModels) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {get_node_size(node00002, S, D, T)}]
        puts [fe::call {get_node_size(node00002, D)}]
        puts [fe::call {get_all_dims(node00002, D)}]
        puts [fe::call {findall(M, name_matches(node00002, M, 'S'), L)}]
        puts [fe::call {findall(M, is_toplevel(M), L)}]
        puts [fe::call {is_toplevel(node00002)}]
        fe::finish
    )TCL", true);
    // boolean counts as 2, so [3, boolean] has the sizes [3,2]. The name_matches solutions run
    // from the submodel to its parent to root. M prints as _ because findall leaves its template
    // unbound, and a failing goal prints no bindings line.
    EXPECT_EQ(run.output,
              "bindings: \n"
              "bindings: S {[3,2]} D {[3,boolean]} T {[const_int,n(boolean)]}\n"
              "exit\n"
              "bindings: D {[3,boolean]}\n"
              "exit\n"
              "bindings: D {[3,boolean]}\n"
              "exit\n"
              "bindings: M _ L {[node00002,node00001,root]}\n"
              "exit\n"
              "bindings: M _ L {[node00001]}\n"
              "exit\n"
              "fail\n");
}

// 5 is accepted as a size in the last goal, so only sideways can be at fault in the third. That
// error carries a numbered variable, which regsub cuts to _ to keep the text stable.
TEST(DimensionsFrontEnd, ErrorsComeBackAsTermsAndTheEngineStaysUp) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {get_actual_size(node00003, rect_nbr, bare, S, D, T)}]
        puts [fe::call {get_actual_size(node00003, size('S', 3), bare, S, D, T)}]
        puts [regsub {_[0-9]+} [fe::call {get_actual_size(node00003, 5, sideways, S, D, T)}] _]
        puts [fe::call {get_actual_size(node00003, 5, bare, S, D, T)}]
        fe::finish
    )TCL", true);
    // An error prints neither bindings nor exit. The first one names x, the name of node00003, not
    // its identifier; the second fails because S has only two dimensions. The final answer shows
    // the engine still serving goals.
    EXPECT_EQ(run.output,
              "bindings: \n"
              "{absent_enum_type(rect_nbr,x)} calling get_actual_size(node00003, rect_nbr, bare, S, D, T).\n"
              "{no_such_dimension(S,3)} calling get_actual_size(node00003, size('S', 3), bare, S, D, T).\n"
              "{error(domain_error(quoting,sideways),_)} calling get_actual_size(node00003, 5, sideways, S, D, T).\n"
              "bindings: S {[5]} D {[5]} T {[const_int]}\n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
