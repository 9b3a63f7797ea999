// Term rewriting, renaming in equation text and macros end to end: the probe
// under the test front end, the rewrite callbacks reached by name through
// the goal table.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Bindings are shown with every variable written as _; a binding named
// Text is shown as the text of its codes, the marker -1 as #.  Query
// records its message and answers ok.
const std::string prelude = R"TCL(
    proc probe_bindings {args} {
        set shown {}
        foreach {name value} $args {
            if {$name eq "Text"} {
                set value [join [lmap c [split [string trim $value {[]}] ,] {
                    expr {$c == -1 ? "#" : [format %c $c]}
                }] ""]
            }
            lappend shown $name $value
        }
        regsub -all {_[0-9]+} $shown _ shown
        puts "bindings: $shown"
        return ""
    }
    proc Query {args} { puts "Query $args"; return ok }
    proc codes {text} { return "\[[join [lmap c [split $text ""] {scan $c %c}] ,]\]" }
    fe::start $ENGINE
    proc run {goals} {
        foreach goal $goals {
            set answer [fe::call $goal]
            regsub -all {_[0-9]+} $answer _ answer
            puts $answer
        }
    }
)TCL";

// Runs the whole script against one engine, so whatever an earlier goal stores is there for the
// later ones. For a goal that succeeds, probe_bindings prints the bindings line first and the
// answer exit follows it. A goal that fails gives fail with no bindings line, and one that raises
// gives the error in braces and then the goal as it was typed. That is why [a|T] keeps its T after
// "calling" but shows _ inside the error term.
std::string run(const std::string& script) {
    return run_front_end(prelude + script + "\nfe::finish\n", true).output;
}

// The third argument names the callback and the fourth is the datum handed to it. With x = y, g(x,
// [x, h(x)]) gives three var_pair(x,y) entries, one for each place replaced. The comma term is
// rewritten as well, yet its pair list stays empty. An unknown direction such as sideways is no
// error: the term comes back as it was, with no pairs. A missing callback is reported with arity
// 4, and a callback that is no atom is a type error.
TEST(RewritingFrontEnd, ReplaceSubexpsCallsItsCallbackThroughTheGoalTable) {
    // In the last goal clobber_local_vars drops each pair whose first part unifies with x. The
    // unbound V unifies too, so it is bound to x and its pair goes as well, which leaves
    // var_pair(y,b).
    EXPECT_EQ(run(R"TCL(run {
        {replace_subexps(g(x, [x, h(x)]), m, swap_matches, x = y, top_down, P, N)}
        {replace_subexps((x = f(y), g(x)), m, swap_matches, x = z, top_down, P, N)}
        {replace_subexps(g(y, h(y)), m, swap_matches, h(y) = k, bottom_up, P, N)}
        {replace_subexps([a|T], m, swap_matches, x = y, top_down, P, N)}
        {replace_subexps(g(x), m, swap_matches, x = y, sideways, P, N)}
        {replace_subexps(g(x), m, no_such_callback, x = y, top_down, P, N)}
        {replace_subexps(g(x), m, 3, x = y, top_down, P, N)}
        {replace_all_subexps([x, f(x), y], m, swap_matches, x = z, top_down, P, N)}
        {replace_all_subexps([], m, swap_matches, x = z, top_down, P, N)}
        {clobber_local_vars([var_pair(x, a), var_pair(y, b), var_pair(V, c)], x, K)}
    })TCL"),
              "bindings: P {[var_pair(x,y),var_pair(x,y),var_pair(x,y)]} N {g(y,[y,h(y)])}\n"
              "exit\n"
              "bindings: P {[]} N z=f(y),g(z)\n"
              "exit\n"
              "bindings: P {[var_pair(h(y),k)]} N g(y,k)\n"
              "exit\n"
              "{tail_not_list([a|_])} calling replace_subexps([a|T], m, swap_matches, x = y, top_down, P, N).\n"
              "bindings: P {[]} N g(x)\n"
              "exit\n"
              "{error(existence_error(procedure,no_such_callback/4),no_such_callback/4)} calling "
              "replace_subexps(g(x), m, no_such_callback, x = y, top_down, P, N).\n"
              "{error(type_error(atom,3),_)} calling replace_subexps(g(x), m, 3, x = y, top_down, P, N).\n"
              "bindings: P {[var_pair(x,z),var_pair(x,z)]} N {[z,f(z),y]}\n"
              "exit\n"
              "bindings: P {[]} N {[]}\n"
              "exit\n"
              "bindings: V x K {[var_pair(y,b)]}\n"
              "exit\n");
}

// A name counts as whole when no letter, digit or underscore follows it and no letter or
// underscore stands before it. A digit before it does not matter: 2x becomes 2y, while x1, ax, _x
// and x_ stay. The pairs are applied one after the other, not at once, so exchanging a and b in
// a+b*ab first gives b+b*ab and then a+a*ab. With an empty list of new names the text is left
// alone.
TEST(RewritingFrontEnd, RenamingReplacesWholeNamesOnly) {
    // The goals are built with Tcl's list command and double quotes so that the codes calls are
    // carried out, and so the literal brackets of the goals need a backslash. In the inflate goal
    // 43 is the code of + and each -1 is filled with yy, which gives yy+yy.
    EXPECT_EQ(run(R"TCL(run [list \
        "update_substrings([codes x+x1+ax+2x+_x+x_+x], \[use(r, l, x, t)\], \[use(r, l, y, t)\], Text)" \
        "update_substrings([codes a+b*ab], \[use(r, l, a, t), use(r, l, b, t)\], \[use(r, l, b, t), use(r, l, a, t)\], Text)" \
        "update_substrings([codes x*x], \[use(r, l, x, t)\], \[\], Text)" \
        "elide([codes x], [codes x+x1+2x], Text)" \
        "inflate([codes yy], \[-1,43,-1\], Text)" \
        "starts_name([codes ab12])" \
        "starts_name([codes 2*12])" \
    ])TCL"),
              "bindings: Text y+x1+ax+2y+_x+x_+y\n"
              "exit\n"
              "bindings: Text a+a*ab\n"
              "exit\n"
              "bindings: Text x*x\n"
              "exit\n"
              "bindings: Text #+x1+2#\n"
              "exit\n"
              "bindings: Text yy+yy\n"
              "exit\n"
              "bindings: \n"
              "exit\n"
              "fail\n");
}

// The goals depend on their order, since each add_macro changes what the later ones find. The area
// definition uses pi, which is no parameter, so it asks the front end through Query and is not
// stored: the findall after it lists twice and f only. f(a, b) fails because f was stored with one
// argument, whereas if without else raises, as its name and argument count fit but its shape does
// not.
TEST(RewritingFrontEnd, MacrosAreStoredAndExpanded) {
    // In the pair list the outer conditional comes before the inner one, and its new value already
    // holds the finished inner choose term. For free_params, Ps ends in an unbound tail, and z,
    // which is not in the list, is paired with itself.
    EXPECT_EQ(run(R"TCL(run {
        {add_macro('Local', twice(x) = 2*x, N)}
        {expand_library(twice(y+1), E)}
        {add_macro('Local', area(r) = pi*r^2, N)}
        {add_macro('Local', f(x) = x + 1, N)}
        {findall(D, macro_expansion('Local', D), L)}
        {expand_library(f(a, b), E)}
        {expand_library(if c then a, E)}
        {replace_subexps(if c1 then a1 elseif c2 then a2 else b, m, expand_macro_step, 1, top_down, P, N)}
        {replace_subexps('-->'(f(x, y), x + z), m, free_params, switch([x, y], Ps), top_down, P, N)}
        {shed_dummy_args(k(''), B)}
        {get_solo_list_depth([{x}], T)}
        {get_solo_list_depth([x, y], T)}
    })TCL"),
              "bindings: N twice\n"
              "exit\n"
              "bindings: E 2*(y+1)\n"
              "exit\n"
              "Query {unused_macro_param area(r)-->pi*r^2 pi} warning user_defns {} ok\n"
              "bindings: N area\n"
              "exit\n"
              "bindings: N f\n"
              "exit\n"
              "bindings: D _ L {[(twice(_)-->2*_),(f(_)-->_+1)]}\n"
              "exit\n"
              "fail\n"
              "{wrong_format_of_args(if c then a,if,[c then a],[_ then _ else _])} calling "
              "expand_library(if c then a, E).\n"
              "bindings: P {[var_pair(if c1 then a1 elseif c2 then a2 else b,choose(c1,a1,choose(c2,a2,b))),"
              "var_pair(if c2 then a2 else b,choose(c2,a2,b))]} N choose(c1,a1,choose(c2,a2,b))\n"
              "exit\n"
              "bindings: Ps {[_,_|_]} P {[var_pair(x,_),var_pair(y,_),var_pair(x,_),var_pair(z,z)]} "
              "N f(_,_)-->_+z\n"
              "exit\n"
              "bindings: B k\n"
              "exit\n"
              "bindings: T array(list(_),_)\n"
              "exit\n"
              "fail\n");
}

// A macro that expands into itself meets the rewrite cap instead of hanging
// the engine, which then goes on answering.
TEST(RewritingFrontEnd, ASelfExpandingMacroRaisesRewriteTooDeep) {
    // The closing goal true has no variables, so its bindings line is empty. Its exit shows that
    // the raised error left the engine able to take the next goal.
    EXPECT_EQ(run(R"TCL(run {
        {add_macro('Local', f(x) = f(x), N)}
        {replace_subexps(f(a), m, expand_macro_step, 1, top_down, P, N)}
        true
    })TCL"),
              "bindings: N f\n"
              "exit\n"
              "{rewrite_too_deep(f(a))} calling replace_subexps(f(a), m, expand_macro_step, 1, top_down, P, N).\n"
              "bindings: \n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
