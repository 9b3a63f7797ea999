// The existence test of a candidate instance of a conditional submodel:
// the linking of a new instance, the neighbours of a grid instance, the
// rest of the list inside the condition block, and the release of an
// instance whose conditions fail.
#include "statement_generator_test_support.h"

namespace eng::testing {
namespace {

using ExistenceTests = ProgramTextTest;

// Condition 1: the rest follows at the instruction's indent, nothing is
// released; a grid instance gets its neighbours (hex: the parity of its
// first index).  Conditions: one && test with the rest inside, then the
// release branch; [] gives the condition 0; a rect grid parity 0.
TEST_F(ExistenceTests, TheRestRunsForAnInstanceThatExists) {
    // cellmeta holds the address of the link where the candidate belongs. A new p is put in at
    // that link, then cellmeta moves on to p's own next, so later candidates follow it. An
    // instance that is not new is linked already and skips the insertion; in a grid its old
    // neighbour list is deleted before it is filled again. The hex parity is 1 plus the remainder
    // of the first index by 2: index 3 gives 2, index 4 gives 1. Tcl spells the remainder out,
    // 1+(3-2*int(1.5)) = 2. The conditions come out last first, which cannot change the result of
    // plain reads.
    const Walk walks[] = {
        {"[test(cell, p, 1, []), assign(arr(p, a, []), 1)]",
         "    if (p->new_instance) {\n"
         "        p->next = *cellmeta;\n"
         "        *cellmeta = p;\n"
         "    }; /* end(cond,p->new_instance) */\n"
         "    cellmeta = &(p->next);\n"
         "    p->a = 1;\n",
         "    if {[set ${p}::new_instance]} {\n"
         "        set ${p}::next [set $cellmeta]\n"
         "        set $cellmeta $p\n"
         "    } ;# end(cond,[set ${p}::new_instance])\n"
         "    set cellmeta ${p}::next\n"
         "    set ${p}::a 1\n"},
        {"[test(cell, p, 1, hex_grid(10, 20)), assign(arr(p, a, []), 1)]",
         "    if (p->new_instance) {\n"
         "        p->next = *cellmeta;\n"
         "        *cellmeta = p;\n"
         "    } else { /* p->new_instance */\n"
         "        delete_list(p->nbrs);\n"
         "    }; /* end(cond,p->new_instance) */\n"
         "    fill_nbr_ptrs(p, trail, trailPt, 1+p->instanceid[0]%2, 22);\n"
         "    cellmeta = &(p->next);\n"
         "    p->a = 1;\n",
         "    if {[set ${p}::new_instance]} {\n"
         "        set ${p}::next [set $cellmeta]\n"
         "        set $cellmeta $p\n"
         "    } else { ;# [set ${p}::new_instance]\n"
         "        delete_list [set ${p}::nbrs]\n"
         "    } ;# end(cond,[set ${p}::new_instance])\n"
         "    fill_nbr_ptrs p trail $trailPt [expr 1+([lindex [set ${p}::instanceid] 0]-2*int(double([lindex [set ${p}::instanceid] 0])/2))] 22\n"
         "    set cellmeta ${p}::next\n"
         "    set ${p}::a 1\n"},
        {"[test(cell, p, [c1, c2], other), assign(arr(p, a, []), 1)]",
         "    if (p->c2&&p->c1) {\n"
         "        if (p->new_instance) {\n"
         "            p->next = *cellmeta;\n"
         "            *cellmeta = p;\n"
         "        }; /* end(cond,p->new_instance) */\n"
         "        cellmeta = &(p->next);\n"
         "        p->a = 1;\n"
         "    } else { /* p->c2&&p->c1 */\n"
         "        if (p->new_instance) {\n"
         "        } else { /* p->new_instance */\n"
         "            *cellmeta = p->next;\n"
         "        }; /* end(cond,p->new_instance) */\n"
         "        delete p;\n"
         "    }; /* end(cond,p->c2&&p->c1) */\n",
         "    if {[set ${p}::c2]&&[set ${p}::c1]} {\n"
         "        if {[set ${p}::new_instance]} {\n"
         "            set ${p}::next [set $cellmeta]\n"
         "            set $cellmeta $p\n"
         "        } ;# end(cond,[set ${p}::new_instance])\n"
         "        set cellmeta ${p}::next\n"
         "        set ${p}::a 1\n"
         "    } else { ;# [set ${p}::c2]&&[set ${p}::c1]\n"
         "        if {[set ${p}::new_instance]} {\n"
         "        } else { ;# [set ${p}::new_instance]\n"
         "            set $cellmeta [set ${p}::next]\n"
         "        } ;# end(cond,[set ${p}::new_instance])\n"
         "        namespace delete $p\n"
         "    } ;# end(cond,[set ${p}::c2]&&[set ${p}::c1])\n"},
        {"[test(cell, p, [], rect_grid(10, 20))]",
         "    if (0) {\n"
         "        if (p->new_instance) {\n"
         "            p->next = *cellmeta;\n"
         "            *cellmeta = p;\n"
         "        } else { /* p->new_instance */\n"
         "            delete_list(p->nbrs);\n"
         "        }; /* end(cond,p->new_instance) */\n"
         "        fill_nbr_ptrs(p, trail, trailPt, 0, 22);\n"
         "        cellmeta = &(p->next);\n"
         "    } else { /* 0 */\n"
         "        if (p->new_instance) {\n"
         "        } else { /* p->new_instance */\n"
         "            *cellmeta = p->next;\n"
         "        }; /* end(cond,p->new_instance) */\n"
         "        delete p;\n"
         "        trail[trailPt%22] = NULL;\n"
         "    }; /* end(cond,0) */\n",
         "    if {0} {\n"
         "        if {[set ${p}::new_instance]} {\n"
         "            set ${p}::next [set $cellmeta]\n"
         "            set $cellmeta $p\n"
         "        } else { ;# [set ${p}::new_instance]\n"
         "            delete_list [set ${p}::nbrs]\n"
         "        } ;# end(cond,[set ${p}::new_instance])\n"
         "        fill_nbr_ptrs p trail $trailPt 0 22\n"
         "        set cellmeta ${p}::next\n"
         "    } else { ;# 0\n"
         "        if {[set ${p}::new_instance]} {\n"
         "        } else { ;# [set ${p}::new_instance]\n"
         "            set $cellmeta [set ${p}::next]\n"
         "        } ;# end(cond,[set ${p}::new_instance])\n"
         "        namespace delete $p\n"
         "        set trail([expr $trailPt%22]) NULL\n"
         "    } ;# end(cond,0)\n"},
    };
    // The order of steps in the release branch is part of what these texts fix. An old instance
    // must be taken out of the list, by pointing the link at its next, before it is deleted, since
    // next cannot be read afterwards. A new one was never linked, so that branch is empty.
    // cellmeta stays where it is, because the same link now leads to the following candidate. In a
    // grid the trail entry is set to NULL as well, so that it does not keep pointing at the
    // deleted instance.
    expect_walks(walks);
}

// Names the rest takes inside a condition block are forgotten after it;
// with condition 1 they stay.
TEST_F(ExistenceTests, OnlyAConditionBlockForgetsTheNamesOfTheRest) {
    // The index i is taken while the rest of the list is written. With [c1] that rest stands
    // inside the braces of the condition, where a C++ declaration ends with its block, so both i
    // and decl(i) must be gone for later code to declare i again. With 1 there is no block, the
    // declaration stays in scope and so must its record.
    for (const auto& [condition, names] :
         {std::pair{"[c1]", "[x|_]"}, std::pair{"1", "[x,i,decl(i)|_]"}}) {
        // The finish_level closes the index loop that open_index starts. The first piece is made a
        // std::string because two character pointers cannot be added.
        const Parsed p = parse(std::string("[test(cell, p, ") + condition +
                               ", []), open_index(glob(i, []), 2), finish_level]");
        // The open tail of the list is where new names are added, by binding it. The list is
        // parsed again in each round, since a tail bound by one case would carry its names into
        // the next.
        const Term used = term("[x | _]");
        MemoryOutput out;
        // Only the effect on the list of used names is of interest here; the text written to the
        // output is not looked at.
        do_assign_list(c, p.term, 4, used, out);
        // A tail that is still unbound is shown as a bare underscore, so the expected texts do not
        // depend on how variables are numbered.
        EXPECT_EQ(unnumbered(text(used)), names) << condition;
    }
}

}  // namespace
}  // namespace eng::testing
