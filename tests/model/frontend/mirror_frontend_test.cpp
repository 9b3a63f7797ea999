// The mirror of model facts end to end: the probe, driven by the test front
// end, sends the mirror commands exactly as the front end receives them.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

const std::string prelude = R"TCL(
    proc probe_bindings {args} { return "" }
    fe::start $ENGINE
    proc PrologAssert {args} { return "" }
    proc PrologQuery {args} { return {{.node00001 .variable} {.node00002 .stock}} }
    proc PrologRetract {args} { return "" }
    proc sent {} { return [join [lsearch -all -inline $fe::transcript "> send_tcl_cmd Prolog*"] \n] }
)TCL";

TEST(MirrorFrontEnd, TclAssertSendsPrologAssertAndAnswersExit) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {tcl_assert(node_class(node00001, variable))}]
        puts [fe::call "tcl_assert(f('a\}b', 2.5, g(x), h(Y)))"]
        puts [sent]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "exit\n"
              "> send_tcl_cmd PrologAssert node_class {.node00001} {.variable}\n"
              "> send_tcl_cmd PrologAssert f .a\\}b {.2.5} {g(x)} {*}\n");
}

TEST(MirrorFrontEnd, QueryAndRetractUseTheFrontEndsAnswers) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {tcl_call(node_class(N, stock), Name, Answer)}]
        puts [fe::call {tcl_call(node_class(N, other), Name, Answer)}]
        puts [fe::call {tcl_retract(node_class(N, stock))}]
        puts [sent]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "fail\n"
              "exit\n"
              "> send_tcl_cmd PrologQuery node_class {*} {.stock}\n"
              "> send_tcl_cmd PrologQuery node_class {*} {.other}\n"
              "> send_tcl_cmd PrologQuery node_class {*} {.stock}\n"
              "> send_tcl_cmd PrologRetract node_class .node00002 .stock\n");
}

}  // namespace
}  // namespace eng::testing
