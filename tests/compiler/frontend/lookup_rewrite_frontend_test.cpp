// The helpers of the lookup rewrite end to end: the probe answers each by
// its own name, and replace_subexps/7 reaches the index rule through the
// goal table.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

const std::string prelude = R"TCL(
    proc probe_bindings {args} {
        puts "bindings: $args"
        return ""
    }
    fe::start $ENGINE
)TCL";

std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

TEST(LookupRewriteFrontEnd, EachHelperAnswersUnderItsOwnName) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {count_and_list_lookups(choose(1, a, choose(1, b, c)), N, V)}
            {count_and_list_lookups(f(x), N, V)}
            {assign_and_test_limit(scond, [make(none,[]-_,_,_,[open_index(I,w)]), make(none,[]-_,_,_,[open_index(J,pra_bound(q,recs))])], [a, b], As, T)}
            {assign_and_test_limit(scond, [make(none,[]-_,_,_,[open_index(i,w)])], [a], As, T)}
            {assign_and_test_limit(scond, [], [], As, T)}
            {indices_direct([p, x, y], ind(p, 1), R, F)}
            {indices_direct([p, x, y], ind(q, 1), R, F)}
            {replace_subexps(f(ind(p, 0), ind(q, 0)), m, indices_direct, [p, x, y], top_down, Ps, R)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: N 3 V {[a,b,c]}\nexit\n"
              "bindings: N 1 V {[f(x)]}\nexit\n"
              "bindings: I {arr('',scond,[2])} J {arr('',scond,[1])} As "
              "{[assign(arr('',scond,[2]),a),assign(arr('',scond,[1]),b)]} "
              "T {a>0&&a<=w&&(b>0&&b<=arr(q,recsmade,[])&&1)}\nexit\n"
              "fail\n"
              "bindings: As {[]} T 1\nexit\n"
              "bindings: R y F 0\nexit\n"
              "fail\n"
              "bindings: Ps {[var_pair(ind(p,0),x)]} R f(x,ind(q,0))\nexit\n");
}

}  // namespace
}  // namespace eng::testing
