// The model text reader end to end: the probe, driven by the test front
// end, asks its questions and shows its progress exactly as the front end
// receives them.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `model NAME TEXT` writes a model text file into the scratch folder and
// gives its path; `load TARGET PATH` reads it and prints the answer with
// its bindings, then every progress message and question, indented, the
// file's path, which differs from run to run, written as FILE.  Questions
// are answered with ::reply.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    fe::start $ENGINE
    proc GetSystemName {path} { return "\"$path\"." }
    proc FillProgressBox {key arguments percent} { lappend ::shown "  [list $key $arguments]"; return "" }
    set reply ok
    proc Query {message icon parent extra buttons} {
        lappend ::shown "  [list Query $message $icon $parent $buttons]"
        return $::reply
    }
    proc model {name text} {
        set path [file join $fe::tmpdir $name]
        set f [open $path wb]
        puts -nonewline $f $text
        close $f
        return $path
    }
    proc load {target path} {
        set ::shown {}
        set fe::bindings {}
        puts "[fe::call "ryn_merge($target, '$path', V, yes, M)"] $fe::bindings"
        foreach line $::shown { puts [fe::name_paths $line $path FILE] }
    }
    proc check {goal} { puts "$goal: [fe::call $goal]" }
    fe::call {node00000 is_new_part_of root}
    set header "source(program='RYN',version= 10.5,date=d).\n"
)TCL";

TEST(ModelTextReaderFrontEnd, MisparsedFifthRecordAsksAndGoesOnOnlyOnMore) {
    const auto run = run_front_end(prelude + R"TCL(
        set text "$header[join {
            roots([node00001,node00002,node00003]).
            node(node00001,variable,[],[],[]).
            node(node00002,variable,[],[],[]).
            properties([]).
            node(node00003,variable,[],[],[)].
            node(node00004,variable,[],[],[]).
            roots([node00004]).
        } \n]"
        set ::reply more
        load node00000 [model m.pl $text]
        check {node00004 has_class variable}
        set ::reply abort
        load node00000 [model m.pl $text]
        fe::finish
    )TCL", true);
    // The position counts characters from one: the text up to and including the last opening
    // square bracket is 31 long, so the stray round bracket is the 32nd. The recorded line leaves
    // out Query's extra argument and goes through Tcl's list quoting, hence the backslashes before
    // spaces and quotes. Both loads must ask exactly this, so the text is shared.
    const std::string misparse =
        "  Query {declaration_misparse error(syntax_error(FILE:6\\ (char:32)\\ unexpected\\ \\\")\\\"),"
        "position(6,32))} error top abort\n";
    // After more, the load succeeds but asks again about node00003, which the first roots record
    // still names. After abort it fails with no bindings, which leaves a blank after the word, and
    // pl_coord is not reached.
    EXPECT_EQ(run.output,
              "exit V { 6.5} M copy\n"
              "  reading_file {}\n" + misparse +
              "  pl_coord {}\n"
              "  Query {bad_model_format \\[node00003\\]} warning top ok\n"  // its record was lost
              "node00004 has_class variable: exit\n"
              "fail \n"
              "  reading_file {}\n" + misparse);
}

// Both loads run in one session and into the same target, so what the first finds missing could
// leak into the second. The second file uses other node names and has no links record. Its arc
// runs from a node at the top to one inside the submodel node00011, so it cannot be placed as
// written.
TEST(ModelTextReaderFrontEnd, UnplacedRecordsAreReportedOnceNamingAMissingArcOnlyFromThisLoad) {
    const auto run = run_front_end(prelude + R"TCL(
        load node00000 [model links.pl "$header[join {
            roots([node00001]).
            node(node00001,submodel,[],[],[]).
            links(node00001,[arc00005-arc00009]).
        } \n]"]
        load node00000 [model across.pl "$header[join {
            roots([node00011,node00012]).
            node(node00011,submodel,[node00013],[],[]).
            node(node00012,variable,[],[],[]).
            node(node00013,variable,[],[],[]).
            arc(arc00001,node00012,node00013,influence,[attached=[]],[]).
        } \n]"]
        fe::finish
    )TCL", true);
    // The links record names two absent arcs, but one question covers it, giving the first,
    // arc00005. The second load's arc is reported as bad_model_format, without arc00005 turning up
    // again. The mapping is copy for the first load and a list of pairs for the second, whose
    // target already has content.
    EXPECT_EQ(run.output,
              "exit V { 6.5} M copy\n"
              "  reading_file {}\n"
              "  pl_coord {}\n"
              "  Query {lost_component arc00005 \\[links(node00001,\\[arc00005-arc00009\\])\\]} warning top ok\n"
              "exit V { 6.5} M {[node00013-node00013,node00012-node00012,node00011-node00011]}\n"
              "  reading_file {}\n"
              "  pl_coord {}\n"
              "  Query {bad_model_format \\[arc(arc00001,node00012,node00013,influence,\\[attached=\\[\\]\\],\\[\\])\\]}"
              " warning top ok\n");
}

// The version is set ahead of the prelude because the prelude calls fe::start. The bad_utf8 text
// holds the byte C3 followed by an opening bracket, which is no valid UTF-8 sequence; the model
// proc writes in binary mode, so that byte reaches the file unchanged.
TEST(ModelTextReaderFrontEnd, VersionsAgainstRunningVersion61) {
    // Each file is read into a submodel of its own, so that what one load
    // marks cannot be confused with another's.
    const auto run = run_front_end(R"TCL(set fe::version 6.1
)TCL" + prelude + R"TCL(
        set n 0
        foreach {version} {11.0 10.0 10.1 10.5 8.3 empty bad_utf8} {
            incr n
            set target node0000$n
            fe::call "$target is_new_part_of node00000"
            switch $version {
                empty { set text "" }
                bad_utf8 { set text "source(program='RYN',version= 10.0,date=d).\nroots(\['\xc3('\]).\n" }
                default { set text "source(program='RYN',version= $version,date=d).\n" }
            }
            puts "-- $version"
            load $target [model v$n.pl $text]
            check "$target has_model_refinement c_new of C"
        }
        fe::finish
    )TCL", true);
    // V is the file's version less 4, so 8.3 gives 4.3, while an empty file gives -1 and starts
    // the upgrades at 0.0. Program version 7.0 brings the future_shock question, but 6.5, also
    // above 6.1, does not. A c_new refinement is found just where the updating_v 5.x step ran: for
    // 10.0, 8.3 and the empty file. The bad bytes make the load fail before pl_coord, without a
    // question.
    EXPECT_EQ(run.output,
              "-- 11.0\n"
              "exit V { 7.0} M {[]}\n"
              "  reading_file {}\n"
              "  pl_coord {}\n"
              "  Query {future_shock \\ 7.0} warning top ok\n"
              "node00001 has_model_refinement c_new of C: fail\n"
              "-- 10.0\n"
              "exit V { 6.0} M {[]}\n"
              "  reading_file {}\n"
              "  pl_coord {}\n"
              "  updating_v 5.x\n"
              "node00002 has_model_refinement c_new of C: exit\n"
              "-- 10.1\n"
              "exit V { 6.1} M {[]}\n"
              "  reading_file {}\n"
              "  pl_coord {}\n"
              "node00003 has_model_refinement c_new of C: fail\n"
              "-- 10.5\n"
              "exit V { 6.5} M {[]}\n"
              "  reading_file {}\n"
              "  pl_coord {}\n"
              "node00004 has_model_refinement c_new of C: fail\n"
              "-- 8.3\n"
              "exit V { 4.3} M {[]}\n"
              "  reading_file {}\n"
              "  pl_coord {}\n"
              "  updating_v 4.8\n"
              "  updating_v 5.0\n"
              "  updating_v 5.5\n"
              "  updating_v 5.8\n"
              "  pl_convert_from 5.x\n"
              "  updating_v 5.x\n"
              "node00005 has_model_refinement c_new of C: exit\n"
              "-- empty\n"
              "exit V -1 M {[]}\n"
              "  reading_file {}\n"
              "  pl_coord {}\n"
              "  updating_v 0.0\n"
              "  updating_v 2.0\n"
              "  updating_v 4.0\n"
              "  pl_convert_to 4.3\n"
              "  updating_v 4.8\n"
              "  updating_v 5.0\n"
              "  updating_v 5.5\n"
              "  updating_v 5.8\n"
              "  pl_convert_from 5.x\n"
              "  updating_v 5.x\n"
              "node00006 has_model_refinement c_new of C: exit\n"
              "-- bad_utf8\n"
              "fail \n"
              "  reading_file {}\n"
              "node00007 has_model_refinement c_new of C: fail\n");
}

// The goals run in order in one session, and some rely on earlier ones: missing(A) reads what the
// failed links goal left behind, and the last goal reads the c_new value that add_parameter set.
// Keep that order when adding goals. Bindings are cleared before each call, so a failed goal
// cannot show those of the one before.
TEST(ModelTextReaderFrontEnd, HandlersAndMappingHelpersAnswerAsProbeGoals) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {roots([node00001, node00002], node00000, [node00002-node00002], M)}
            {node(node00001, source, [node00005], [name=a], [centre=[1.6,2]], node00000, [node00001-node00001], M)}
            {node(node00001, variable, [], [], [], node00000, [node00001-node00001], M)}
            {findall(N, get_match(a, [a-x, b-y, a-z], N), L)}
            {translate_all([n1, n2], [n2-m2, n1-m1], L)}
            {update_locals([local(a1), obsolete], [a1-a7], L)}
            {links(node00001, [arc00005-arc00009], node00000, copy, M)}
            {findall(A, missing(A), L)}
            {add_parameter(node00001, 1, c_new, 0)}
            {node00001 has_model_refinement c_new of C}
        } {
            set fe::bindings {}
            # Unbound variables print with a number that varies.
            puts [regsub -all {_[0-9]+} "[fe::call $goal] $fe::bindings" _]
        }
        fe::finish
    )TCL", true);
    // New pairs go in front of the mapping passed in, as with node00005 before node00001. A
    // findall leaves its own template variable unbound, so N and A print as a bare underscore. The
    // translated list follows the order of the names asked for, not of the pairs: n1, n2 gives m1,
    // m2. In the locals, a1 becomes a7 while the plain atom obsolete passes through unchanged.
    EXPECT_EQ(run.output,
              "exit M {[node00001-node00001,node00002-node00002]}\n"
              "exit M {[node00005-node00005,node00001-node00001]}\n"
              "fail \n"
              "exit N _ L {[x,z]}\n"
              "exit L {[m1,m2]}\n"
              "exit L {[local(a7),obsolete]}\n"
              "fail \n"
              "exit A _ L {[arc00005,arc00009]}\n"
              "exit \n"
              "exit C 0\n");
}

}  // namespace
}  // namespace eng::testing
