// Instance lists of the generated program, put to the test: a
// population's statements and a conditional submodel's regeneration, each
// in a small class with the few support routines they call.  g++ builds
// them, and the runs make, keep, remove and link the instances as the
// channels and conditions ask.
#include "scratch_programs.h"
#include "statement_generator_test_support.h"

namespace eng::testing {
namespace {

// Three members at set-up; in the step the second dies, immigration of
// 2.5 brings two, and the first member's two offspring follow them.
const char* const setup = "[init_mems(this, fish, create([born]))]";
const char* const step =
    "[lose(this, fish, [dies, eaten]), new_member(this, fish, [imm]),"
    " start_submodel(fish, this, M, vm_loop(pop, [], [], 1)), reproduce(this, M, fish, [kids]), finish_level]";

std::string body(const char* instructions, const Term& used, Language language = c) {
    MemoryOutput out;
    do_assign_list(language, term(instructions), 4, used, out);
    return out.text();
}

const char* const cxx_head = R"(#include <cstdio>
struct submodeltype {
    virtual ~submodeltype() {}
};
struct fishtype : submodeltype {
    fishtype* next = nullptr;
    int new_instance = 1, id = 0;
    submodeltype* baseptrs[1] = {nullptr};
    double kids = 0, dies = 0, eaten = 0;
};
void abort_check(void*) {}
void delete_list(fishtype* f) {
    while (f) {
        fishtype* n = f->next;
        delete f;
        f = n;
    }
}
int init_pop(fishtype*** meta, double n, int count, int) {
    for (int k = 0; k < n; ++k) {
        fishtype* f = new fishtype;
        f->id = ++count;
        f->next = **meta;
        **meta = f;
        *meta = &f->next;
    }
    return count;
}
void init_pop_member(fishtype* f, int count, int) { f->id = count; }
class modeltype {
public:
    fishtype* fish = nullptr;
    fishtype** fishmeta = nullptr;
    int fishcount = 0;
    double born = 3, imm = 2.5;
    void setup();
    void step();
};
void modeltype::setup() {
)";

const char* const cxx_between = R"(}
void modeltype::step() {
)";

const char* const cxx_main = R"(}
int main() {
    modeltype m;
    m.setup();
    m.fish->kids = 2;
    m.fish->next->dies = 1;
    m.step();
    for (fishtype* f = m.fish; f; f = f->next) {
        fishtype* parent = static_cast<fishtype*>(f->baseptrs[0]);
        std::printf("%d:%d ", f->id, parent ? parent->id : 0);
    }
    std::printf("count %d imm %g\n", m.fishcount, m.imm);
    delete_list(m.fish);
    return 0;
}
)";

using InstanceListPrograms = ProgramTextTest;

TEST_F(InstanceListPrograms, GxxBuildsTheMemberStatementsAndTheyRunAsTheChannelsAsk) {
    ScratchPrograms scratch;
    const Term used = term("[x | _]");
    const std::string text = cxx_head + body(setup, used) + cxx_between + body(step, used) + cxx_main;
    const std::string source = scratch.saved("model.cpp", text);
    ASSERT_EQ(scratch.output_of({"g++", "-std=c++17", "-fsyntax-only", source}), "") << text;
    const std::string binary = scratch.path("model");
    ASSERT_EQ(scratch.output_of({"g++", "-std=c++17", "-o", binary, source}), "") << text;
    EXPECT_EQ(scratch.output_of({binary}), "1:0 3:0 4:0 5:0 6:1 7:1 count 7 imm 0.5\n") << text;
}

// The same in Tcl: members are namespaces made by the population's maker,
// a link is the name of the variable that holds the next member.
const char* const tcl_head = R"(namespace eval ::model {
    variable fish 0 fishmeta {} fishcount 0 born 3 imm 2.5
}
proc ::model::fishmaker {name} {
    namespace eval ::model::$name {
        variable next 0 new_instance 1 id 0 kids 0 dies 0 eaten 0
        variable baseptrs
        array set baseptrs {0 0}
    }
    return ::model::$name
}
proc abort_check {this} {}
proc delete_list {member} {
    while {$member ne "0"} {
        set next [set ${member}::next]
        namespace delete $member
        set member $next
    }
}
proc init_pop {meta n count id maker sub} {
    for {set k 0} {$k < $n} {incr k} {
        incr count
        set member [$maker $sub<$count>]
        set ${member}::id $count
        set link [set $meta]
        set ${member}::next [set $link]
        set $link $member
        set $meta ${member}::next
    }
    return $count
}
proc init_pop_member {link count id} { set [set $link]::id $count }
proc setup {} {
    set this ::model
)";

const char* const tcl_between = R"(}
proc step {} {
    set this ::model
)";

const char* const tcl_main = R"(}
setup
set first $::model::fish
set ${first}::kids 2
set [set ${first}::next]::dies 1
step
set out {}
for {set m $::model::fish} {$m ne "0"} {set m [set ${m}::next]} {
    set parent [set ${m}::baseptrs(0)]
    append out "[set ${m}::id]:[expr {$parent eq "0" ? 0 : [set ${parent}::id]}] "
}
puts "${out}count $::model::fishcount imm $::model::imm"
)";

TEST_F(InstanceListPrograms, TclshRunsThePopulationWithTheSameMembers) {
    ScratchPrograms scratch;
    const Term used = term("[x | _]");
    const std::string text =
        tcl_head + body(setup, used, tcl) + tcl_between + body(step, used, tcl) + tcl_main;
    const std::string script = scratch.saved("model.tcl", text);
    EXPECT_EQ(scratch.output_of({"tclsh", script}), "1:0 3:0 4:0 5:0 6:1 7:1 count 7 imm 0.5\n") << text;
}

// Candidates 1 to 5 of a conditional submodel, each existing while its
// keep value is set; every pass regenerates the list in candidate order,
// finding the instances that stay and making the new ones.
const char* const regeneration =
    "[bound_gen_loop(this, cell, [], 5), open_index(glob(i, []), 5),"
    " generate(cell, this, P, x, [], [glob(i, [])], []),"
    " assign(arr(P, alive, []), arr(this, keep, [glob(i, [])])), test(cell, P, [alive], []),"
    " assign(arr(P, v, []), glob(i, []) * 10), finish_level, finish_level, finish_level]";

const char* const cell_head = R"(#include <cstdio>
struct celltype {
    celltype* next = nullptr;
    int new_instance = 1;
    int instanceid[1] = {0};
    double alive = 0, v = 0;
};
void abort_check(void*) {}
bool prune(celltype** meta, int, int id) { return *meta && (*meta)->instanceid[0] == id; }
void delete_list(celltype* c) {
    while (c) {
        celltype* n = c->next;
        delete c;
        c = n;
    }
}
class modeltype {
public:
    celltype* cell = nullptr;
    double keep[5] = {1, 0, 1, 1, 0};
    void pass();
};
void modeltype::pass() {
)";

const char* const cell_main = R"(}
void show(const modeltype& m) {
    for (celltype* c = m.cell; c; c = c->next) std::printf("%d:%d:%g ", c->instanceid[0], c->new_instance, c->v);
    std::printf("\n");
}
int main() {
    modeltype m;
    m.pass();
    show(m);
    const double next[5] = {0, 1, 1, 0, 1};
    for (int k = 0; k < 5; ++k) m.keep[k] = next[k];
    m.pass();
    show(m);
    delete_list(m.cell);
    return 0;
}
)";

TEST_F(InstanceListPrograms, ARegeneratedListKeepsTheInstancesThatStillExist) {
    ScratchPrograms scratch;
    const std::string text = cell_head + body(regeneration, term("[x | _]")) + cell_main;
    const std::string source = scratch.saved("model.cpp", text);
    const std::string binary = scratch.path("model");
    ASSERT_EQ(scratch.output_of({"g++", "-std=c++17", "-o", binary, source}), "") << text;
    EXPECT_EQ(scratch.output_of({binary}), "1:1:10 3:1:30 4:1:40 \n2:1:20 3:0:30 5:1:50 \n") << text;
}

}  // namespace
}  // namespace eng::testing
