// The stand-in run-time's routines by themselves: the C++ support included
// here as a generated program includes it, the Tcl support run by tclsh
// on the same calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support1.cpp"

int phasecount = 2;
double ts[3];
double dts[3];

namespace {

// A member may be named after a metadata code: the codes are no macros.
struct NamedAfterCodes {
    int MEMBERS, FLAG, var, REAL, LOSS;
};

std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        pclose(pipe);
    }
    return out;
}

TEST(RuntimeRoutines, MetadataCodesAreDistinctAndIndexListCodesRunFromMinusTwoToMinusNine) {
    const int index_codes[] = {MEMBERS, RECORDS, START_VM, END_VM, RECT_NBR, HEX_NBR, FLAG, var};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(index_codes[k], -2 - k);
    const int codes[] = {MEMBERS, RECORDS, START_VM, END_VM, RECT_NBR, HEX_NBR, FLAG, var, VALUELESS, INTEGER,
                         REAL, DERIVED, INPUT, LIMIT, TABLE, POPULATION, GRID, HONEYCOMB, BLOCK, SUBMODEL,
                         VARIABLE, COMPARTMENT, FLOW, CONDITION, ALARM, CREATION, REPRODUCTION, IMMIGRATION, LOSS,
                         EVENT, SQUIRT, STATE};
    for (int a : codes) {
        int same = 0;
        for (int b : codes) same += a == b;
        EXPECT_EQ(same, 1) << a;
    }
    const NamedAfterCodes named{1, 2, 3, 4, 5};
    EXPECT_EQ(named.var, 3);
}

TEST(RuntimeRoutines, StageIncrementIsTheEulerStepKeptWithinItsBounds) {
    dts[1] = 0.5;
    const struct {
        const char* what;
        double level, change;
        int bounds;
        double min, max, increment;
    } cases[] = {
        {"no bounds", 10, -4, 0, 0, 0, -2},
        {"a lower bound not reached", 10, -4, 1, 5, 0, -2},
        {"a lower bound that holds the level", 10, -30, 1, 5, 0, -5},
        {"an upper bound that holds the level", 10, 30, 2, 0, 12, 2},
        {"both bounds, the upper one reached", 10, 30, 3, 0, 12, 2},
        {"bounds flag 2 ignores the minimum", 10, -30, 2, 5, 100, -15},
    };
    for (const auto& c : cases) {
        diffs store{};
        EXPECT_DOUBLE_EQ(stage_incr(c.level, &store, 1, c.change, c.bounds, c.min, c.max, 7), c.increment) << c.what;
        EXPECT_EQ(store.k[0], c.change) << c.what;
    }
}

// The same calls in both supports, from the same seed, give the same text.
TEST(RuntimeRoutines, DrawsAndLossesFollowOneSequenceInBothTargets) {
    ryn_seed(987654321);
    dts[1] = 0.25;
    std::string cxx;
    char line[80];
    for (int k = 0; k < 4; ++k) {
        const double r = ryn_rand(-1, 3);
        std::snprintf(line, sizeof line, "%.17g %d\n", r, loses(2, 1) ? 1 : 0);
        cxx += line;
    }
    const std::string script = std::string("source ") + RUNTIME_DIR +
                               "/support.tcl; ryn_seed 987654321; set dts(1) 0.25;"
                               " for {set k 0} {$k < 4} {incr k} {"
                               " set r [expr {ryn_rand(-1, 3)}];"
                               " puts [format {%.17g %d} $r [expr {loses(2, 1)}]] }";
    EXPECT_EQ(output_of("echo '" + script + "' | tclsh"), cxx);
    EXPECT_NE(cxx.find(" 1\n"), std::string::npos) << cxx;
    EXPECT_NE(cxx.find(" 0\n"), std::string::npos) << cxx;
}

TEST(RuntimeRoutines, LossesHappenAtTheRateTimesTheTimeStep) {
    ryn_seed(1);
    dts[2] = 0.5;
    int lost = 0;
    for (int k = 0; k < 20000; ++k) lost += loses(0.6, 2);
    EXPECT_NEAR(lost / 20000.0, 0.3, 0.01);
}

struct Member : vm_submodeltype {
    int channelId = -1;
    Member* next = reinterpret_cast<Member*>(1);
    int instanceid[1] = {-1};
    submodeltype* baseptrs[1] = {this};
    void* get_pointer(int, int**) override { return nullptr; }
};

TEST(RuntimeRoutines, NewMembersAreLinkedAtTheInsertionPointAndEndTheList) {
    Member* head = nullptr;
    Member** meta = &head;
    EXPECT_EQ(init_pop(&meta, 3, 4, 9), 7);
    int ids = 0, count = 0;
    for (Member* m = head; m; m = m->next, ++count) {
        ids = ids * 10 + m->instanceid[0];
        EXPECT_EQ(m->channelId, 9);
        EXPECT_EQ(m->new_instance, 1);
        EXPECT_EQ(m->baseptrs[0], nullptr);  // made by a channel, not bred
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ids, 567);
    EXPECT_EQ(meta, &head->next->next->next);
    Member* found = nullptr;
    EXPECT_TRUE(locate(&found, head, 1, 6));
    EXPECT_EQ(found, head->next);
    EXPECT_FALSE(locate(&found, head, 1, 8));
    Member** second = &head->next;
    EXPECT_TRUE(prune(second, 1, 6));
    EXPECT_FALSE(prune(second, 1, 5));
    delete_list(head);
}

}  // namespace
