// The level extraction end to end through the probe, over a model built
// through the vocabulary goals.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Top (node00001) holding the population P (node00002), which has no
// channels.
const std::string prelude = R"TCL(
    fe::print_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, of(name, 'P'))}
        {has_new_class_refinement(node00002, of(multiplication_spec, [type = population]))}
    }
)TCL";

std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

TEST(LevelExtractionFrontEnd, TheTreeAndOneChildAreExtractedByTheirOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        set tree {instantiate_all(node00001, Root), Root = model(_, [instance(submodel, _, xrefs(model(Is, [C]), _, _), top, _)]), C = instance(_, _, _, p, _)}
        foreach goal [list \
            "($tree, extract_assignments(instance(submodel, root, xrefs(Root, _, _), _, _), \[\], \[\], 1, PC, \[\], \[\], _, I, N, \[make(T, Pre, _, Ph, _)|_\]))" \
            "($tree, extract_submodel_assignment(C, Is, \[\], \[\], \[\], \[\], 2, PC, _, I, \[instance(internal, inter(P, _, _), _, Count, _)\], \[_, make(T, Pre, \[sm(S, this, _, K)\], Ph, _)|_\]))" \
            {extract_assignments(instance(submodel, root, xrefs(model([], []), _, _), _, _), [], [], 3, PC, [], [], _, I, N, B)} \
            {extract_assignments(instance(submodel, root, xrefs(nothing, _, _), _, _), [], [], 3, PC, [], [], _, I, N, B)} \
        ] { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    const std::string tree =
        "Root {model([],[instance(submodel,node00001,xrefs(model([],[instance(submodel,node00002,xrefs(model([],[]),"
        "[],[]),p,_-[])]),[],[]),top,_-[])])} Is {[]} C {instance(submodel,node00002,xrefs(model([],[]),[],[]),p,"
        "_-[])}";
    EXPECT_EQ(unnumbered(run.output),
              "bindings: \n"  // the model built
              // From the pseudo-level: the population's count at the top
              // level's path, and its blocks first.
              "bindings: " + tree + " PC 1 I {[]} N {[instance(internal,inter([sm(top,this,_,fm_loop([],[],_,_))],_,_),"
              "_,pcount,int-[])]} T can_enter(p) Pre {[created(p),settled(p)]} Ph 1\nexit\n"
              // The child alone: its enumeration runs in its own loop, whose
              // enumeration step is its phase.
              "bindings: " + tree + " PC 2 I {[]} P {[]} Count pcount T enumerate(p) Pre {[can_enter(p),on_step]} S p "
              "K {vm_loop(pop,[int],[],2)} Ph 2\nexit\n"
              "bindings: PC 3 I {[]} N {[]} B {[]}\nexit\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
