// A population's statements in a small class with the few support
// routines they call: g++ builds them, and one set-up and one step make,
// remove and link the members as the channels ask.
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

std::string body(const char* instructions, const Term& used) {
    MemoryOutput out;
    do_assign_list(c, term(instructions), 4, used, out);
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

using PopulationPrograms = ProgramTextTest;

TEST_F(PopulationPrograms, GxxBuildsTheMemberStatementsAndTheyRunAsTheChannelsAsk) {
    ScratchPrograms scratch;
    const Term used = term("[x | _]");
    const std::string text = cxx_head + body(setup, used) + cxx_between + body(step, used) + cxx_main;
    const std::string source = scratch.saved("model.cpp", text);
    ASSERT_EQ(scratch.output_of("g++ -std=c++17 -fsyntax-only " + source), "") << text;
    const std::string binary = scratch.path("model");
    ASSERT_EQ(scratch.output_of("g++ -std=c++17 -o " + binary + " " + source), "") << text;
    EXPECT_EQ(scratch.output_of(binary), "1:0 3:0 4:0 5:0 6:1 7:1 count 7 imm 0.5\n") << text;
}

}  // namespace
}  // namespace eng::testing
