// Aggregates and context functions: the intermediates they become, their
// make blocks, the references to them and their reuse.
#include <gtest/gtest.h>

#include "compile_goals.h"

namespace eng::testing {
namespace {

class Aggregates : public CompileTest {
protected:
    void SetUp() override {
        CompileTest::SetUp();
        const Term pop = named("pop", "submodel", id("top"));
        refine(pop, "multiplication_spec", L({F("=", {A("type"), A("population")})}));
        named("q", "variable", pop);
    }
};

TEST_F(Aggregates, Scratch) {
    for (const char* g : {
             "make_intermediates(count(param(arr(P, x, []), int, [sm(s, this, P, vm_loop(pop, [], [], Ph))], _, [])), $y, [y], [], S, [], [], 1, N, U, I, R)",
             "make_intermediates(sum(param(arr(P, x, [J]), int, [sm(s, this, P, vm_loop(pop, [], [], Ph)), set(J, loop(3, _))], _, [])), $y, [y], [], S, [], [], 1, N, U, I, R)",
             "make_intermediates(in_preceding(param(arr(P, x, []), m, [sm(s, this, P, vm_loop(pop, [], [], Ph))], _, [])), $q, [q], [sm(s, this, P, vm_loop(pop, [], [], Ph))], S, [], [], 1, N, U, I, R)",
             "make_intermediates(in_progenitor(param(arr(P, x, []), m, [sm(s, this, P, vm_loop(pop, [], [], Ph))], _, [])), $q, [q], [sm(s, this, P, vm_loop(pop, [], [], Ph))], S, [], [], 1, N, U, I, R)",
             "make_intermediates(with_greatest(param(arr(this, a, [K]), int, [set(K, loop(3, _))], _, []), param(arr(this, b, [L]), m, [set(L, loop(3, _))], _, [])), $y, [y], [], S, [], [], 1, N, U, I, R)",
             "make_intermediates(a, $y, [y], [], S, [instance(internal, inter([], Sc, []), a, a_for_y, int-[])], [], 1, N, U, I, R)",
             "make_intermediates(a, $y, [y], [], S, [instance(internal, inter([], Sc, []), a, _, int-[])], [], 1, N, U, I, R)",
             "make_intermediates(make_inter(param(arr(this, x, []), m, [], _, []), a), $y, [y], [], S, [instance(internal, inter(_, Sc, _), a, _, s-[])], [], 1, N, U, I, R)",
             "make_intermediates(make_inter(param(arr(this, x, []), m, [], _, []), a), $y, [y], [], S, [instance(internal, inter(_, Sc, _), a, _, _-[])], [], 1, N, U, I, R)",
             "make_intermediates(sum(param(arr(this, a, [K]), s, [set(K, loop(3, _))], _, [])), $y, [y], [], S, [], [], 1, N, U, I, R)",
             "make_intermediates(any(param(arr(this, a, [K]), boolean, [set(K, loop(3, _))], _, [])), $y, [y], [], S, [], [], 1, N, U, I, R)",
             "make_intermediates(product(param(arr(this, a, [K]), boolean, [set(K, loop(3, _))], _, [])), $y, [y], [], S, [], [], 1, N, U, I, R)",
             "make_intermediates(sum(a), $y, [y], [], S, [instance(internal, inter([], Sc, [set(J, loop(4, T))]), sum(a), y_sum, m-[4])], [], 1, N, U, I, R)",
         })
        std::cout << outcome(g) << "\n\n";
}

}  // namespace
}  // namespace eng::testing
