// Calls of fragment functions in a trial compile: the fragment's model
// hung as a level under the calling function node, arguments bound to its
// parameter components, the level counted over the arguments' loops; and
// the cases where no level may stay.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "compile_goals.h"
#include "helpers/engine_paths.h"
#include "helpers/memory_watch.h"
#include "editing/deletion.h"
#include "editing/implicit_functions.h"
#include "editing/model_file_services.h"
#include "editing/parameters.h"
#include "editing/session_services.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "modelfiles/editing_services.h"

namespace eng::testing {
namespace {

// Walks calls of functions declared as fragment_expansion facts, whose bodies are small model
// files in a scratch folder, and then looks at what hangs inside y's function node. SetUp makes
// that node and the files; a test declares a name, walks a call while a scripted front end answers
// the file loading, and reads the level's count and its parameter's value and units. Levels stay
// in the model between the walks of one test, so a later check counts earlier ones as well.
class FragmentCalls : public CompileTest {
protected:
    void SetUp() override {
        CompileTest::SetUp();
        hooks::current_style.fill([] { return Atom("sd"); });
        provide_model_merge();
        scratch_.emplace("fragment-calls");
        facts().assertz(F("use_temp_dir", {Term::atom_from_internal(engine_path(scratch_->path()))}));
        facts().assertz(term("version_is(\"6.5\")"));
        fragment_file("scalar.pl", "1");
        fragment_file("vector.pl", "array(1, 5)");
        fragment_file("wide.pl", "1", "array(s, 3)");
        ScriptedFrontEnd front_end(ScriptedFrontEnd::results(4));
        // fn_ is bound here to y's new function node, the one under which levels are looked for.
        // The front end above serves this call only; each walk brings its own.
        ASSERT_TRUE(add_implicit_function(id("y"), fn_));
        // Making the node is logged, so the log is emptied for tests that ask whether a walk
        // changed anything.
        drain_log();
    }
    // The facts that name files in the folder go before the folder itself, and the base class
    // comes last.
    void TearDown() override {
        facts().retractall(term("fragment_expansion(_, _, _, _, _)"));
        facts().retractall(term("use_temp_dir(_)"));
        facts().retractall(term("version_is(_)"));
        hooks::merge_model_text.reset();
        hooks::current_style.reset();
        scratch_.reset();
        CompileTest::TearDown();
    }

    // A fragment's model: the variables In (of the given units) and Out (1).
    void fragment_file(const std::string& name, const std::string& in_units, const std::string& out_units = "1") const {
        std::ofstream file(*scratch_ / name);
        file << "source(program='RYN', version=10.5, date=d).\n"
             << "roots([node00001, node00002]).\n"
             << "node(node00001, variable, [], [name='In', units=" << in_units << "], []).\n"
             << "node(node00002, variable, [], [name='Out', units=" << out_units << "], []).\n";
    }
    void declare(const std::string& name, const std::string& file, const std::string& params) const {
        // The name goes into the text as it stands, so one with a capital must bring its own
        // quotes, as 'Grow' does.
        facts().assertz(term("fragment_expansion('Local', '" + engine_path(*scratch_ / file) + "', " + name + ", 'Out', " +
                             params + ")"));
    }
    static void drain_log() {
        // Answering false asks for the next entry, so one call empties the whole log.
        fetch_update(Term::var(), [] { return false; });
    }

    // The front end's answers while the fragment file loads: the progress
    // box is filled only as time passes, so every answer is the file's
    // native name, which GetSystemName needs and the other commands ignore.
    std::vector<std::string> loading(const std::string& file = "scalar.pl") const {
        return std::vector<std::string>(40, "result:\"" + (*scratch_ / file).string() + "\".");
    }

    // The walk of Expr for y's function node in phase Phase: Units, the
    // result, or what it raised.
    std::string walked(const std::string& expr, const std::string& phase = "dummy",
                       const std::string& file = "scalar.pl") {
        const Term args = term("a(" + expr + ", " + phase + ")");
        const Term units = V(), result = V();
        ScriptedFrontEnd front_end(loading(file));
        try {
            // The component passed is y's function node, not y, because the level is hung inside
            // that node.
            if (!make_intermediates(WalkCall{args.arg(0), fn_, term("[y]"), term("[]"), V(), term("[]"), term("[]"),
                                             args.arg(1), V(), units, V(), result}))
                return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        return shown(F("r", {units, result}));
    }

    // The levels now inside y's function node.
    std::vector<Term> levels() const {
        std::vector<Term> found;
        const Term part = V();
        has_part(fn_, part, [&] {
            // part is bound anew for each level, so its value is taken at once; false keeps the
            // search going.
            found.push_back(part.deref());
            return false;
        });
        return found;
    }
    std::string property(const Term& node, const char* key) const {
        const Term value = V();
        if (!get_av_pair(node, I(0), A(key), value)) return "none";
        return shown(value);
    }
    // The function node made for the level's In.
    Term parameter_node(const Term& level) const {
        Term fn = V();
        // The search ends at the first function node and leaves fn bound to it; without one, an
        // unbound variable is returned.
        has_part(level, fn, [&] { return has_class(fn, A("function")); });
        return fn.deref();
    }

    std::optional<ScratchFolder> scratch_;
    const Term fn_ = V();
};

const char* x_over_5 = "param(arr(this, x, [I]), m, [set(I, loop(5, int))], _, [])";

// In has no dimension, so the argument's loop of 5 has nothing to fill and stays: it appears in
// the call's context, in the level's count and in the parameter's marker.
TEST_F(FragmentCalls, ATrialCompileHangsTheFragmentUnderTheCallCountedOverTheArgumentsLoops) {
    declare("f", "scalar.pl", "['In']");
    EXPECT_EQ(walked(std::string("f(") + x_over_5 + ")"),
              "r(1,part_result([set(A,loop(5,int))],[],[made_at(x,[set(A,loop(5,int))])],'Out'))");
    ASSERT_EQ(levels().size(), 1u);
    const Term level = levels()[0];
    EXPECT_EQ(property(level, "multiplication_spec"), "[count=[5]]");
    const Term fn = parameter_node(level);
    EXPECT_EQ(property(fn, "value"), "formal_parameter([set(A,loop(5,int))],[])");
    EXPECT_EQ(property(fn, "units"), "m");
}

// In is array(1,5), so the loop of 5 becomes its dimension: count and marker are empty and the
// units are array(m,5). The prerequisite still names the loop, since x is needed over all of it.
TEST_F(FragmentCalls, AParameterWithADimensionTakesTheArgumentsOutermostLoop) {
    declare("f", "vector.pl", "['In']");
    EXPECT_EQ(walked(std::string("f(") + x_over_5 + ")", "dummy", "vector.pl"),
              "r(1,part_result([],[],[made_at(x,[set(A,loop(5,int))])],'Out'))");
    ASSERT_EQ(levels().size(), 1u);
    EXPECT_EQ(property(levels()[0], "multiplication_spec"), "[count=[]]");
    const Term fn = parameter_node(levels()[0]);
    EXPECT_EQ(property(fn, "value"), "formal_parameter([],[])");
    EXPECT_EQ(property(fn, "units"), "array(m,5)");
    EXPECT_EQ(walked("f(3)", "dummy", "vector.pl"), "raises fragment_arg_needs_more_dims");
    // The one level is that of the first call; the refused f(3) added none.
    EXPECT_EQ(levels().size(), 1u);
}

TEST_F(FragmentCalls, ALoopBeyondTheParametersDimensionsStaysInTheCallAndItsMarker) {
    declare("f", "vector.pl", "['In']");
    EXPECT_EQ(walked("f(param(arr(this, x, [J, I]), m, [set(I, loop(4, int)), set(J, loop(5, int))], _, []))", "dummy",
                     "vector.pl"),
              "r(1,part_result([set(A,loop(4,int))],[],[made_at(x,[set(A,loop(4,int)),set(B,loop(5,int))])],'Out'))");
    ASSERT_EQ(levels().size(), 1u);
    EXPECT_EQ(property(levels()[0], "multiplication_spec"), "[count=[4]]");
    const Term fn = parameter_node(levels()[0]);
    EXPECT_EQ(property(fn, "value"), "formal_parameter([set(A,loop(4,int))],[])");
    EXPECT_EQ(property(fn, "units"), "array(m,5)");
}

TEST_F(FragmentCalls, AResultWithADimensionAddsItsLoopAndGivesItsBaseUnits) {
    declare("f", "wide.pl", "['In']");
    // The argument 2 has no loop, so the count is empty; the loop of 3 and the units s come from
    // the array(s,3) of Out.
    EXPECT_EQ(walked("f(2)", "dummy", "wide.pl"), "r(s,part_result([set(A,loop(3,B))],[],[],'Out'))");
    ASSERT_EQ(levels().size(), 1u);
    EXPECT_EQ(property(levels()[0], "multiplication_spec"), "[count=[]]");
}

TEST_F(FragmentCalls, ABuildRaisesLostUserDefinedFnAndChangesNothing) {
    declare("f", "scalar.pl", "['In']");
    // Phase 1 stands for a build, where the call is refused instead of expanded as it is under
    // "dummy".
    EXPECT_EQ(walked(std::string("f(") + x_over_5 + ")", "1"),
              "raises lost_user_defined_fn(f(param(arr(this,x,[A]),m,[set(A,loop(5,int))],B,[])),f,1)");
    EXPECT_FALSE(anything_done());
    EXPECT_TRUE(levels().empty());
}

TEST_F(FragmentCalls, AnApplicationThatRaisesOrFailsLeavesNoLevel) {
    declare("f", "scalar.pl", "['In']");
    declare("g", "scalar.pl", "['Missing']");
    declare("h", "scalar.pl", "['In', 'Out']");
    facts().assertz(term("fragment_expansion('Local', nowhere, k, 'Absent', [])"));
    EXPECT_EQ(walked("f(foo(1))"), "raises no_such_function(foo(1),foo)");
    EXPECT_EQ(walked("g(1)"), "raises input_name_deref_fail");
    // Both arguments have a loop left over, one of 5 and one of 3, and no single count fits both.
    EXPECT_EQ(walked(std::string("h(") + x_over_5 + ", param(arr(this, z, [J]), m, [set(J, loop(3, int))], _, []))"),
              "raises cannot_combine_argument_dimensions([param(arr(this,x,[A]),m,[set(A,loop(5,int))],B,[]),"
              "param(arr(this,z,[C]),m,[set(C,loop(3,int))],D,[])])");
    EXPECT_TRUE(levels().empty());
    // A caller that wants other units than the result's.
    ScriptedFrontEnd front_end(loading());
    // The result's units are 1 but s is asked for, so the walk fails without an error; that way
    // out must remove the level too.
    EXPECT_FALSE(make_intermediates(WalkCall{term("f(2)"), fn_, term("[y]"), term("[]"), V(), term("[]"), term("[]"),
                                             A("dummy"), V(), A("s"), V(), V()}));
    EXPECT_TRUE(levels().empty());
}

// Memory refused at any one allocation of an application, the fragment's
// file read and its level made: the application stands whole, or the
// memory error leaves no level behind.
TEST_F(FragmentCalls, AnApplicationShortOfMemoryLeavesNoLevel) {
    declare("f", "scalar.pl", "['In']");
    const Term args = term(std::string("a(f(") + x_over_5 + "))");
    // Whether the walk of the call stood, under `watch`.
    const auto applied = [&](auto&& watch) {
        // The front end is set up before the watch, so its own preparation is neither counted nor
        // refused.
        ScriptedFrontEnd front_end(loading());
        const MemoryWatch watching(watch);
        return make_intermediates(WalkCall{args.arg(0), fn_, term("[y]"), term("[]"), V(), term("[]"), term("[]"),
                                           A("dummy"), V(), V(), V(), V()});
    };
    const auto take_levels_out = [&] {
        for (const Term& level : levels()) {
            superfast_delete(level);
            oblitterfry(level);
        }
        drain_log();
    };
    int asked = 0;
    {
        // An undisturbed run counts the allocations to refuse. The count is read while the watch
        // lives, and the watch ends with the block, before the level is looked at.
        ScriptedFrontEnd front_end(loading());
        MemoryWatch counting(MemoryWatch::count);
        ASSERT_TRUE(make_intermediates(WalkCall{args.arg(0), fn_, term("[y]"), term("[]"), V(), term("[]"),
                                                term("[]"), A("dummy"), V(), V(), V(), V()}));
        asked = counting.asked();
    }
    ASSERT_EQ(levels().size(), 1u);
    take_levels_out();
    int short_of_memory = 0;
    for (int n = 1; n <= asked; ++n) {
        bool stood = false;
        try {
            stood = applied(MemoryWatch::Nth{n});
        } catch (const std::bad_alloc&) {
            ++short_of_memory;
        } catch (const EngineError&) {
            // A refusal may come out as an engine error as well as a bad_alloc; both count.
            ++short_of_memory;
        }
        // A walk that returned false has not stood either, so it too must leave no level.
        EXPECT_EQ(levels().size(), stood ? 1u : 0u) << "allocation " << n << " refused";
        take_levels_out();
    }
    // If no refusal had surfaced as an exception, the loop would have proved nothing about memory
    // errors.
    EXPECT_GT(short_of_memory, 0);
}

TEST_F(FragmentCalls, FragmentNamesAreExactAndShadowSignatureRows) {
    declare("max", "scalar.pl", "['In', 'In', 'In']");
    declare("'Grow'", "scalar.pl", "['In']");
    // The fragment takes three arguments and hides the max of the signatures: two arguments are an
    // error, with 2 given and 3 wanted, not a call of the other max.
    EXPECT_EQ(walked("max(1, 2)"), "raises wrong_no_of_args(max(1,2),'Local',max,2,3)");
    EXPECT_EQ(walked("grow(1)"), "raises no_such_function(grow(1),grow)");
    EXPECT_TRUE(levels().empty());
}

}  // namespace
}  // namespace eng::testing
