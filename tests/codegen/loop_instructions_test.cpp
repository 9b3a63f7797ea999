// The loops of the statement generator: counted loops over indices, the
// walks over the instances of submodels, the finding or making of one
// instance of a conditional submodel, the regeneration of its instance
// list, and the storage instructions; with the names each loop keeps or
// forgets.
#include "statement_generator_test_support.h"

namespace eng::testing {
namespace {

using LoopInstructions = ProgramTextTest;

// The counter is declared before its loop; a bound pra_bound(P, S) counts
// the records made; an indexed counter runs in its element; a counter that
// is still unset (an aggregate's loop over an array, a generation's grid
// loop) is named from "loop", and every reference that holds it reads that
// name.
TEST_F(LoopInstructions, CountedLoopsRunFromOneToTheirBound) {
    const Walk walks[] = {
        {"[open_index(I, 3), assign(arr(this, x, [I]), 1), finish_level]",
         "    int loop;\n"
         "    for ( loop = 1; 3>=loop; ++loop ) {\n"
         "        this->x[loop-1] = 1;\n"
         "    }; /* end(for,loop) */\n",
         "    variable loop\n"
         "    for {set loop 1} {3>= $loop} {incr loop} {\n"
         "        set ${this}::x($loop) 1\n"
         "    } ;# end(for,loop)\n"},
        {"[open_index(glob(i, []), 10), assign(arr(this, x, [glob(i, [])]), 1), finish_level, assign(arr(this, y, []), 2)]",
         "    int i;\n"
         "    for ( i = 1; 10>=i; ++i ) {\n"
         "        this->x[i-1] = 1;\n"
         "    }; /* end(for,i) */\n"
         "    this->y = 2;\n",
         "    variable i\n"
         "    for {set i 1} {10>= $i} {incr i} {\n"
         "        set ${this}::x($i) 1\n"
         "    } ;# end(for,i)\n"
         "    set ${this}::y 2\n"},
        {"[open_index(glob(_, _), pra_bound(this, rec)), finish_level]",
         "    int loop;\n"
         "    for ( loop = 1; this->recmade>=loop; ++loop ) {\n"
         "    }; /* end(for,loop) */\n",
         "    variable loop\n"
         "    for {set loop 1} {[set ${this}::recmade]>= $loop} {incr loop} {\n"
         "    } ;# end(for,loop)\n"},
        {"[open_index(glob(k, [2]), n), finish_level]",
         "    int k;\n"
         "    for ( k[2] = 1; n>=k[2]; ++k[2] ) {\n"
         "    }; /* end(for,k[2]) */\n",
         "    variable k\n"
         "    for {set k(2) 1} {n>= $k(2)} {incr k(2)} {\n"
         "    } ;# end(for,k(2))\n"},
        {"[open_index(I, 3), assign(arr(this, s, []), arr(this, s, []) + arr(this, x, [I])), finish_level]",
         "    int loop;\n"
         "    for ( loop = 1; 3>=loop; ++loop ) {\n"
         "        this->s = this->s+this->x[loop-1];\n"
         "    }; /* end(for,loop) */\n",
         "    variable loop\n"
         "    for {set loop 1} {3>= $loop} {incr loop} {\n"
         "        set ${this}::s [expr {[set ${this}::s]+[set ${this}::x($loop)]}]\n"
         "    } ;# end(for,loop)\n"},
    };
    // The pra_bound row reads recmade inside the loop condition, which both languages evaluate
    // again before each pass, so the loop follows a count that changes while it runs. In the
    // glob(i, []) row the assignment to y after finish_level returns to the outer indent, which
    // shows that the level ends there. In Tcl a computed value goes through expr, as in the sum of
    // s and x, whereas the constant 1 is set directly.
    expect_walks(walks);
}

// The alarm loop is written only when the level sets the alarm's field of
// the instance; otherwise the level stands once, at the opener's indent.
TEST_F(LoopInstructions, AFixedArrayMemberLoopsOnlyForAnAlarmItsLevelSets) {
    // In al_action the first argument names the alarm field and the second gives the condition for
    // going on. ring is set to 1 before the loop, and after the level's own instructions a nonzero
    // ring breaks out. In the first row the level sets ring to 0, so the break is passed over and
    // the level is repeated while this->on holds. The member's index list [i, 2] becomes
    // [i-1][2-1] in C++ and cell<[list $i 2]> in Tcl.
    const Walk walks[] = {
        {"[start_submodel(cell, this, P, fm_loop([glob(i, []), 2], [], al_action(ring, arr(this, on, [])), 1)), assign(arr(P, ring, []), 0), finish_level, assign(arr(this, y, []), 2)]",
         "    celltype* cellpointer;\n"
         "    cellpointer = &(this->cell[i-1][2-1]);\n"
         "    cellpointer->ring = 1;\n"
         "    while ( this->on ) {\n"
         "        abort_check(this);\n"
         "        cellpointer->ring = 0;\n"
         "        if (cellpointer->ring) {\n"
         "            break;\n"
         "        }; /* end(cond,cellpointer->ring) */\n"
         "    }; /* end(while,alarm) */\n"
         "    this->y = 2;\n",
         "    variable cellpointer\n"
         "    set cellpointer ${this}::cell<[list $i 2]>\n"
         "    set ${cellpointer}::ring 1\n"
         "    while {[set ${this}::on]} {\n"
         "        abort_check $this\n"
         "        set ${cellpointer}::ring 0\n"
         "        if {[set ${cellpointer}::ring]} {\n"
         "            break\n"
         "        } ;# end(cond,[set ${cellpointer}::ring])\n"
         "    } ;# end(while,alarm)\n"
         "    set ${this}::y 2\n"},
        {"[start_submodel(cell, this, P, fm_loop([glob(i, [])], [], al_action(ring, on), 1)), assign(arr(P, other, []), 0), assign(arr(q, ring, []), 0), finish_level, assign(arr(this, y, []), 2)]",
         "    celltype* cellpointer;\n"
         "    cellpointer = &(this->cell[i-1]);\n"
         "    cellpointer->other = 0;\n"
         "    q->ring = 0;\n"
         "    this->y = 2;\n",
         "    variable cellpointer\n"
         "    set cellpointer ${this}::cell<$i>\n"
         "    set ${cellpointer}::other 0\n"
         "    set ${q}::ring 0\n"
         "    set ${this}::y 2\n"},
    };
    // The second row has two near misses: other is a field of the instance but not the alarm, and
    // the ring of q is the alarm's field under another pointer. Neither counts, so the setting of
    // ring to 1, the while and the break are all left out, and the condition on does not appear.
    // With one index the Tcl name needs no list and is cell<$i>.
    expect_walks(walks);
}

// start_only takes the head once; pop restores the progenitor; other
// modes restore the instance pointers of every path's sm entries, the
// first to the highest slot (set entries passed over, an open list of
// paths taken up to its end).
TEST_F(LoopInstructions, VariableSizeMembersAreWalkedWithTheirBasePointers) {
    // Slots of baseptrs are numbered down to 0 across the paths taken together, not afresh in each
    // path. The last row has three sm entries, so pondp gets slot 2, lakep 1 and seap 0; the set
    // entry uses no slot. generate stores its base pointers in the same order, the first in the
    // highest slot, and a change to one without the other would hand a walk the wrong instance.
    // C++ casts each slot to the entry's own type; Tcl takes the value as it is.
    const Walk walks[] = {
        {"[start_submodel(fish, this, P, vm_loop(start_only, [], [], 1)), assign(arr(P, a, []), 0), finish_level, assign(arr(this, y, []), 2)]",
         "    fishtype* fishpointer;\n"
         "    fishpointer = this->fish;\n"
         "    fishpointer->a = 0;\n"
         "    this->y = 2;\n",
         "    variable fishpointer\n"
         "    set fishpointer [set ${this}::fish]\n"
         "    set ${fishpointer}::a 0\n"
         "    set ${this}::y 2\n"},
        {"[start_submodel(fish, this, P, vm_loop(pop, [], [], 1)), assign(arr(P, a, []), 1), finish_level]",
         "    fishtype* fishpointer;\n"
         "    fishpointer = this->fish;\n"
         "    while ( fishpointer!=0 ) {\n"
         "        abort_check(this);\n"
         "        fishtype* fishprogen;\n"
         "        fishprogen = static_cast<fishtype*>(fishpointer->baseptrs[0]);\n"
         "        fishpointer->a = 1;\n"
         "        fishpointer = fishpointer->next;\n"
         "    }; /* end(while,fishpointer) */\n",
         "    variable fishpointer\n"
         "    set fishpointer [set ${this}::fish]\n"
         "    while {[string compare $fishpointer 0]} {\n"
         "        abort_check $this\n"
         "        variable fishprogen\n"
         "        set fishprogen [set ${fishpointer}::baseptrs(0)]\n"
         "        set ${fishpointer}::a 1\n"
         "        set fishpointer [set ${fishpointer}::next]\n"
         "    } ;# end(while,fishpointer)\n"},
        {"[start_submodel(fish, this, P, vm_loop(base, [], [[sm(pond, this, pondp, k), set(i, loop(3, x))], [sm(lake, this, lakep, k), sm(sea, this, seap, k)] | _], 1)), finish_level]",
         "    fishtype* fishpointer;\n"
         "    fishpointer = this->fish;\n"
         "    while ( fishpointer!=0 ) {\n"
         "        abort_check(this);\n"
         "        pondtype* pondp;\n"
         "        laketype* lakep;\n"
         "        seatype* seap;\n"
         "        pondp = static_cast<pondtype*>(fishpointer->baseptrs[2]);\n"
         "        lakep = static_cast<laketype*>(fishpointer->baseptrs[1]);\n"
         "        seap = static_cast<seatype*>(fishpointer->baseptrs[0]);\n"
         "        fishpointer = fishpointer->next;\n"
         "    }; /* end(while,fishpointer) */\n",
         "    variable fishpointer\n"
         "    set fishpointer [set ${this}::fish]\n"
         "    while {[string compare $fishpointer 0]} {\n"
         "        abort_check $this\n"
         "        variable pondp\n"
         "        variable lakep\n"
         "        variable seap\n"
         "        set pondp [set ${fishpointer}::baseptrs(2)]\n"
         "        set lakep [set ${fishpointer}::baseptrs(1)]\n"
         "        set seap [set ${fishpointer}::baseptrs(0)]\n"
         "        set fishpointer [set ${fishpointer}::next]\n"
         "    } ;# end(while,fishpointer)\n"},
    };
    // The step to next comes after the level's instructions, so they work on the current instance,
    // and an empty list gives no pass because the pointer is compared with 0 before the first one.
    // Tcl's string compare returns 0 for equal strings, so the while runs as long as the pointer
    // differs from 0. Base pointers are fetched at the top of each pass, since they belong to the
    // instance just reached. The start_only row has neither loop nor step, and its level keeps the
    // outer indent.
    expect_walks(walks);
}

// A second walk over neighbours in the same scope takes a fresh
// neighbour pointer: the first one's declaration stays in that scope.
TEST_F(LoopInstructions, NeighboursProgenitorsAndLocatedMembers) {
    // A neighbour list has its own nodes: the instance is taken from payload, while the step to
    // next is made on nbrpointer, not on fishpointer. The progen row does not loop; it runs its
    // level once if fishprogen, the name a pop walk declares, is not 0. The pointer to be filled
    // by locate_nbr or locate goes by address in C++ and by bare name, without a dollar sign, in
    // Tcl, so that the call can set it; the level runs under the call's result.
    const Walk walks[] = {
        {"[start_submodel(fish, this, P, nbrs), assign(arr(P, a, []), 0), finish_level, start_submodel(fish, this, P2, nbrs), finish_level]",
         "    fishtype* fishpointer;\n"
         "    nbrlist <fishtype> * nbrpointer;\n"
         "    nbrpointer = this->nbrs;\n"
         "    while ( nbrpointer!=0 ) {\n"
         "        abort_check(this);\n"
         "        fishpointer = nbrpointer->payload;\n"
         "        fishpointer->a = 0;\n"
         "        nbrpointer = nbrpointer->next;\n"
         "    }; /* end(while,nbrpointer) */\n"
         "    fishtype* fishpointer_0;\n"
         "    nbrlist <fishtype> * nbrpointer_0;\n"
         "    nbrpointer_0 = this->nbrs;\n"
         "    while ( nbrpointer_0!=0 ) {\n"
         "        abort_check(this);\n"
         "        fishpointer_0 = nbrpointer_0->payload;\n"
         "        nbrpointer_0 = nbrpointer_0->next;\n"
         "    }; /* end(while,nbrpointer_0) */\n",
         "    variable fishpointer\n"
         "    variable nbrpointer\n"
         "    set nbrpointer [set ${this}::nbrs]\n"
         "    while {[string compare $nbrpointer 0]} {\n"
         "        abort_check $this\n"
         "        set fishpointer [set ${nbrpointer}::payload]\n"
         "        set ${fishpointer}::a 0\n"
         "        set nbrpointer [set ${nbrpointer}::next]\n"
         "    } ;# end(while,nbrpointer)\n"
         "    variable fishpointer_0\n"
         "    variable nbrpointer_0\n"
         "    set nbrpointer_0 [set ${this}::nbrs]\n"
         "    while {[string compare $nbrpointer_0 0]} {\n"
         "        abort_check $this\n"
         "        set fishpointer_0 [set ${nbrpointer_0}::payload]\n"
         "        set nbrpointer_0 [set ${nbrpointer_0}::next]\n"
         "    } ;# end(while,nbrpointer_0)\n"},
        {"[start_submodel(fish, this, P, progen), assign(arr(P, a, []), 0), finish_level]",
         "    fishtype* fishpointer;\n"
         "    if (fishprogen!=0) {\n"
         "        fishpointer = fishprogen;\n"
         "        fishpointer->a = 0;\n"
         "    }; /* end(if,fishprogen) */\n",
         "    variable fishpointer\n"
         "    if {[string compare $fishprogen 0]} {\n"
         "        set fishpointer $fishprogen\n"
         "        set ${fishpointer}::a 0\n"
         "    } ;# end(if,fishprogen)\n"},
        {"[start_submodel(fish, this, P, vm_retrieve(nbrs, c, [glob(k, [])+1])), assign(arr(P, a, []), 0), finish_level]",
         "    fishtype* fishpointer;\n"
         "    if (locate_nbr(this->nbrs, &(fishpointer), k+1)) {\n"
         "        fishpointer->a = 0;\n"
         "    }; /* end(cond,locate_nbr(this->nbrs, &(fishpointer), k+1)) */\n",
         "    variable fishpointer\n"
         "    if {[locate_nbr [set ${this}::nbrs] fishpointer [expr $k+1]]} {\n"
         "        set ${fishpointer}::a 0\n"
         "    } ;# end(cond,[locate_nbr [set ${this}::nbrs] fishpointer [expr $k+1]])\n"},
        // The member's ids after their number, the pointer holding the
        // head already (a start-only entry sets it).
        {"[start_submodel(fish, this, P, vm_retrieve(fish, 2, [1, glob(k, [])])), finish_level]",
         "    fishtype* fishpointer;\n"
         "    if (locate(&(fishpointer), 2, 1, k)) {\n"
         "    }; /* end(cond,locate(&(fishpointer), 2, 1, k)) */\n",
         "    variable fishpointer\n"
         "    if {[locate fishpointer 2 1 $k]} {\n"
         "    } ;# end(cond,[locate fishpointer 2 1 $k])\n"},
    };
    // The two vm_retrieve rows differ in their arguments. For nbrs the head of the list is passed
    // along with a single id, here k+1, while the c of the instruction is not written. For fish
    // the number 2 is written before its two ids, 1 and k. Ids are passed as they stand; unlike
    // array subscripts they are not lowered by 1 in C++.
    expect_walks(walks);
}

// The instance pointer is declared before the kind is looked at.
TEST_F(LoopInstructions, ASubmodelWalkThatCannotBeWrittenIsNamedAfterItsDeclaration) {
    // The text after the exclamation mark is the error expected, and what precedes it is the
    // output already written. The rows fail for different reasons: two ids where a neighbour is
    // found by one, a kind that is not known, a level without finish_level, a path entry that is
    // neither sm nor set, and a counted loop without finish_level.
    const Walk walks[] = {
        {"[start_submodel(fish, this, P, vm_retrieve(nbrs, c, [1, 2])), finish_level]",
         "    fishtype* fishpointer;\n"
         "!cannot_convert_to_code(start_submodel(fish,this,_,vm_retrieve(nbrs,c,[1,2])))",
         "    variable fishpointer\n"
         "!cannot_convert_to_code(start_submodel(fish,this,_,vm_retrieve(nbrs,c,[1,2])))"},
        {"[start_submodel(fish, this, P, frob), finish_level]",
         "    fishtype* fishpointer;\n"
         "!cannot_convert_to_code(start_submodel(fish,this,_,frob))",
         "    variable fishpointer\n"
         "!cannot_convert_to_code(start_submodel(fish,this,_,frob))"},
        {"[start_submodel(fish, this, P, nbrs), assign(arr(P, a, []), 0)]",
         "    fishtype* fishpointer;\n"
         "!cannot_convert_to_code(start_submodel(fish,this,_,nbrs))",
         "    variable fishpointer\n"
         "!cannot_convert_to_code(start_submodel(fish,this,_,nbrs))"},
        {"[start_submodel(fish, this, P, vm_loop(base, [], [[cond_section(c)]], 1)), finish_level]",
         "    fishtype* fishpointer;\n"
         "!cannot_convert_to_code(start_submodel(fish,this,_,vm_loop(base,[],[[cond_section(c)]],1)))",
         "    variable fishpointer\n"
         "!cannot_convert_to_code(start_submodel(fish,this,_,vm_loop(base,[],[[cond_section(c)]],1)))"},
        {"[open_index(glob(i, []), 10), assign(arr(this, x, []), 1)]",
         "    int i;\n!cannot_convert_to_code(open_index(glob(i,[]),10))",
         "    variable i\n!cannot_convert_to_code(open_index(glob(i,[]),10))"},
    };
    // A failure does not take back what was written: the declaration stays in the output, so the
    // text of a failed walk is not complete code. The error holds the opening instruction as a
    // whole, not the part at fault; the bad cond_section is reported inside the complete
    // start_submodel term. P shows as _ there although its pointer has been declared.
    expect_walks(walks);
}

// Without identifying values the instance at the insertion point is taken
// as it is; with them prune decides (in Tcl their list first).  A phase
// number puts the level, and the making of an instance, under one
// check_members value.
TEST_F(LoopInstructions, GenerateFindsOrMakesTheInstanceAtTheInsertionPoint) {
    // x and none in the fourth place write no check_members; the number 2 does. In the second row
    // new_context(all, 3) gives the 3 in 2>=(3>=phase? -2:phase). With phase 3 the inner value is
    // -2, and 2>=-2 holds; with phase 4 it is 4, and 2>=4 does not. When the value is false, a
    // found instance is stepped over by moving cellmeta to its next, because the level, which
    // could otherwise move it, is skipped; and a missing instance is not made.
    const Walk walks[] = {
        {"[generate(cell, this, P, x, [], [], []), assign(arr(P, a, []), 1), finish_level, assign(arr(this, y, []), 2)]",
         "    celltype* cellpointer;\n"
         "    abort_check(this);\n"
         "    if (*cellmeta!=0) {\n"
         "        cellpointer = *cellmeta;\n"
         "        cellpointer->new_instance = 0;\n"
         "    } else { /* Instance exists */\n"
         "        cellpointer = new celltype;\n"
         "        cellpointer->new_instance = 1;\n"
         "    }; /* end(cond,Instance exists) */\n"
         "    cellpointer->a = 1;\n"
         "    this->y = 2;\n",
         "    variable cellpointer\n"
         "    abort_check $this\n"
         "    if {[string compare [set $cellmeta] 0]} {\n"
         "        set cellpointer [set $cellmeta]\n"
         "        set ${cellpointer}::new_instance 0\n"
         "    } else { ;# Instance exists\n"
         "        set cellpointer [${this}::cellmaker cell<>]\n"
         "        set ${cellpointer}::instanceid [concat]\n"
         "        set ${cellpointer}::new_instance 1\n"
         "    } ;# end(cond,Instance exists)\n"
         "    set ${cellpointer}::a 1\n"
         "    set ${this}::y 2\n"},
        {"[generate(cell, this, P, 2, [new_context(all, 3)], [glob(i, []), glob(j, [])+1], [q, r]), assign(arr(P, a, []), 1), finish_level]",
         "    celltype* cellpointer;\n"
         "    abort_check(this);\n"
         "    int check_members;\n"
         "    check_members = 2>=(3>=phase? -2:phase);\n"
         "    if (prune(cellmeta, 2, i, j+1)) {\n"
         "        cellpointer = *cellmeta;\n"
         "        cellpointer->new_instance = 0;\n"
         "        if (check_members) {\n"
         "        } else { /* check_members */\n"
         "            cellmeta = &(cellpointer->next);\n"
         "        }; /* end(cond,check_members) */\n"
         "    } else { /* Instance exists */\n"
         "        if (check_members) {\n"
         "            cellpointer = new celltype;\n"
         "            cellpointer->instanceid[0] = i;\n"
         "            cellpointer->instanceid[1] = j+1;\n"
         "            cellpointer->baseptrs[1] = q;\n"
         "            cellpointer->baseptrs[0] = r;\n"
         "            cellpointer->new_instance = 1;\n"
         "        }; /* end(cond,check_members) */\n"
         "    }; /* end(cond,Instance exists) */\n"
         "    if (check_members) {\n"
         "        cellpointer->a = 1;\n"
         "    }; /* end(cond,check_members) */\n",
         "    variable cellpointer\n"
         "    abort_check $this\n"
         "    variable check_members\n"
         "    set check_members [expr 2>=(3>= $phase? -2: $phase)]\n"
         "    if {[prune [concat $i [expr $j+1]] cellmeta 2]} {\n"
         "        set cellpointer [set $cellmeta]\n"
         "        set ${cellpointer}::new_instance 0\n"
         "        if {$check_members} {\n"
         "        } else { ;# $check_members\n"
         "            set cellmeta ${cellpointer}::next\n"
         "        } ;# end(cond,$check_members)\n"
         "    } else { ;# Instance exists\n"
         "        if {$check_members} {\n"
         "            set cellpointer [${this}::cellmaker cell<[list $i [expr $j+1]]>]\n"
         "            set ${cellpointer}::instanceid [concat $i [expr $j+1]]\n"
         "            set ${cellpointer}::baseptrs(1) $q\n"
         "            set ${cellpointer}::baseptrs(0) $r\n"
         "            set ${cellpointer}::new_instance 1\n"
         "        } ;# end(cond,$check_members)\n"
         "    } ;# end(cond,Instance exists)\n"
         "    if {$check_members} {\n"
         "        set ${cellpointer}::a 1\n"
         "    } ;# end(cond,$check_members)\n"},
        {"[generate(cell, this, P, none, [], [glob(i, [])+1], [q]), finish_level]",
         "    celltype* cellpointer;\n"
         "    abort_check(this);\n"
         "    if (prune(cellmeta, 1, i+1)) {\n"
         "        cellpointer = *cellmeta;\n"
         "        cellpointer->new_instance = 0;\n"
         "    } else { /* Instance exists */\n"
         "        cellpointer = new celltype;\n"
         "        cellpointer->instanceid[0] = i+1;\n"
         "        cellpointer->baseptrs[0] = q;\n"
         "        cellpointer->new_instance = 1;\n"
         "    }; /* end(cond,Instance exists) */\n",
         "    variable cellpointer\n"
         "    abort_check $this\n"
         "    if {[prune [concat [expr $i+1]] cellmeta 1]} {\n"
         "        set cellpointer [set $cellmeta]\n"
         "        set ${cellpointer}::new_instance 0\n"
         "    } else { ;# Instance exists\n"
         "        set cellpointer [${this}::cellmaker cell<[expr $i+1]>]\n"
         "        set ${cellpointer}::instanceid [concat [expr $i+1]]\n"
         "        set ${cellpointer}::baseptrs(0) $q\n"
         "        set ${cellpointer}::new_instance 1\n"
         "    } ;# end(cond,Instance exists)\n"},
    };
    // Both branches set new_instance, 0 for a found instance and 1 for a made one, and a later
    // test in the level reads it to decide whether to link the instance in; the making itself does
    // not. Identifying values fill instanceid upwards from 0, base pointers fill baseptrs
    // downwards: with [q, r], q goes to slot 1 and r to slot 0. In Tcl the maker's name takes the
    // values too: cell<> for none, cell<[expr $i+1]> for one and a list for two.
    expect_walks(walks);
}

// The level at the loop's own indent, the instances it did not reach
// released after it.  An unset size declares no lookup array.  A grid's
// level gets the trail.
TEST_F(LoopInstructions, BoundGenLoopRegeneratesTheInstanceList) {
    // cellmeta holds the address of the link at the insertion point, at first that of the list
    // head; in Tcl it is the name of that variable. A new instance takes over *cellmeta as its
    // next before *cellmeta is pointed at it; in the other order the rest of the list would be
    // lost. Then cellmeta moves to the instance's own next. With A and B in the list and just A
    // found, cellmeta ends at A's next, B is released and that link becomes 0.
    const Walk walks[] = {
        {"[bound_gen_loop(this, cell, [], 10), generate(cell, this, P, x, [], [glob(i, [])], []), test(cell, P, 1, []), assign(arr(P, a, []), 1), finish_level, finish_level, assign(arr(this, y, []), 2)]",
         "    int cellcond[10];\n"
         "    celltype** cellmeta;\n"
         "    cellmeta = &(this->cell);\n"
         "    celltype* cellpointer;\n"
         "    abort_check(this);\n"
         "    if (prune(cellmeta, 1, i)) {\n"
         "        cellpointer = *cellmeta;\n"
         "        cellpointer->new_instance = 0;\n"
         "    } else { /* Instance exists */\n"
         "        cellpointer = new celltype;\n"
         "        cellpointer->instanceid[0] = i;\n"
         "        cellpointer->new_instance = 1;\n"
         "    }; /* end(cond,Instance exists) */\n"
         "    if (cellpointer->new_instance) {\n"
         "        cellpointer->next = *cellmeta;\n"
         "        *cellmeta = cellpointer;\n"
         "    }; /* end(cond,cellpointer->new_instance) */\n"
         "    cellmeta = &(cellpointer->next);\n"
         "    cellpointer->a = 1;\n"
         "    delete_list(*cellmeta);\n"
         "    *cellmeta = 0;\n"
         "    this->y = 2;\n",
         "    variable cellcond\n"
         "    variable cellmeta\n"
         "    set cellmeta ${this}::cell\n"
         "    variable cellpointer\n"
         "    abort_check $this\n"
         "    if {[prune [concat $i] cellmeta 1]} {\n"
         "        set cellpointer [set $cellmeta]\n"
         "        set ${cellpointer}::new_instance 0\n"
         "    } else { ;# Instance exists\n"
         "        set cellpointer [${this}::cellmaker cell<$i>]\n"
         "        set ${cellpointer}::instanceid [concat $i]\n"
         "        set ${cellpointer}::new_instance 1\n"
         "    } ;# end(cond,Instance exists)\n"
         "    if {[set ${cellpointer}::new_instance]} {\n"
         "        set ${cellpointer}::next [set $cellmeta]\n"
         "        set $cellmeta $cellpointer\n"
         "    } ;# end(cond,[set ${cellpointer}::new_instance])\n"
         "    set cellmeta ${cellpointer}::next\n"
         "    set ${cellpointer}::a 1\n"
         "    delete_list [set $cellmeta]\n"
         "    set $cellmeta 0\n"
         "    set ${this}::y 2\n"},
        {"[bound_gen_loop(this, cell, [], _), finish_level]",
         "    celltype** cellmeta;\n"
         "    cellmeta = &(this->cell);\n"
         "    delete_list(*cellmeta);\n"
         "    *cellmeta = 0;\n",
         "    variable cellmeta\n"
         "    set cellmeta ${this}::cell\n"
         "    delete_list [set $cellmeta]\n"
         "    set $cellmeta 0\n"},
        {"[bound_gen_loop(this, cell, hex_grid(10, 20), 200), open_index(glob(i, []), 10), open_index(glob(j, []), 20), assign(arr(this, a, []), 1), finish_level, finish_level, finish_level]",
         "    int cellcond[200];\n"
         "    celltype** cellmeta;\n"
         "    cellmeta = &(this->cell);\n"
         "    int trailPt;\n"
         "    celltype* trail[22] = {NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL};\n"
         "    int i;\n"
         "    for ( i = 1; 10>=i; ++i ) {\n"
         "        int j;\n"
         "        for ( j = 1; 20>=j; ++j ) {\n"
         "            trailPt = 10+j-i;\n"
         "            this->a = 1;\n"
         "        }; /* end(for,j) */\n"
         "        trail[(trailPt+1)%22] = NULL;\n"
         "    }; /* end(for,i) */\n"
         "    delete_list(*cellmeta);\n"
         "    *cellmeta = 0;\n",
         "    variable cellcond\n"
         "    variable cellmeta\n"
         "    set cellmeta ${this}::cell\n"
         "    variable trailPt\n"
         "    variable trail\n"
         "array set trail {0 NULL 1 NULL 2 NULL 3 NULL 4 NULL 5 NULL 6 NULL 7 NULL 8 NULL 9 NULL 10 NULL 11 NULL 12 NULL 13 NULL 14 NULL 15 NULL 16 NULL 17 NULL 18 NULL 19 NULL 20 NULL 21 NULL}\n"
         "    variable i\n"
         "    for {set i 1} {10>= $i} {incr i} {\n"
         "        variable j\n"
         "        for {set j 1} {20>= $j} {incr j} {\n"
         "            set trailPt [expr {10+ $j- $i}]\n"
         "            set ${this}::a 1\n"
         "        } ;# end(for,j)\n"
         "        set trail([expr $trailPt+1-22*int(double($trailPt+1)/22)]) NULL\n"
         "    } ;# end(for,i)\n"
         "    delete_list [set $cellmeta]\n"
         "    set $cellmeta 0\n"},
    };
    // In the row with an empty level cellmeta is still the head, so the whole list is released. In
    // the grid row trailPt is set to 10+j-i before the level's own instructions. The pass i=1 ends
    // at j=20 with trailPt 29, and (29+1)%22 is 8, the slot just before 9, where i=2 starts; that
    // slot is set to NULL in between. Tcl computes the same remainder as 30-22*1. Its array set
    // line is written without the indent.
    expect_walks(walks);
}

// A grid level must open with the grid's two loops; the declarations up to
// trailPt are out before that is found wanting.  Without its finish_level
// nothing is written.
TEST_F(LoopInstructions, AGridLevelOfAnotherShapeCannotBeWritten) {
    // The rows fail at two points. In the first, the nested levels have one finish_level between
    // them, and in the last there is none, so the end of the level is not found and the output
    // stays empty. In the second the levels are balanced but the inner loop runs to 30 where the
    // grid has 20, and in the third the level opens with an assignment instead of a loop; these
    // two fail after cellcond, cellmeta and trailPt are written.
    const Walk walks[] = {
        {"[bound_gen_loop(this, cell, rect_grid(10, 20), 200), open_index(glob(i, []), 10), open_index(glob(j, []), 20), finish_level]",
         "!cannot_convert_to_code(bound_gen_loop(this,cell,rect_grid(10,20),200))",
         "!cannot_convert_to_code(bound_gen_loop(this,cell,rect_grid(10,20),200))"},
        {"[bound_gen_loop(this, cell, rect_grid(10, 20), 200), open_index(glob(i, []), 10), open_index(glob(j, []), 30), x, finish_level, finish_level, finish_level]",
         "    int cellcond[200];\n"
         "    celltype** cellmeta;\n"
         "    cellmeta = &(this->cell);\n"
         "    int trailPt;\n"
         "!cannot_convert_to_code(bound_gen_loop(this,cell,rect_grid(10,20),200))",
         "    variable cellcond\n"
         "    variable cellmeta\n"
         "    set cellmeta ${this}::cell\n"
         "    variable trailPt\n"
         "!cannot_convert_to_code(bound_gen_loop(this,cell,rect_grid(10,20),200))"},
        {"[bound_gen_loop(this, cell, rect_grid(10, 20), 200), assign(arr(this, a, []), 1), finish_level]",
         "    int cellcond[200];\n"
         "    celltype** cellmeta;\n"
         "    cellmeta = &(this->cell);\n"
         "    int trailPt;\n"
         "!cannot_convert_to_code(bound_gen_loop(this,cell,rect_grid(10,20),200))",
         "    variable cellcond\n"
         "    variable cellmeta\n"
         "    set cellmeta ${this}::cell\n"
         "    variable trailPt\n"
         "!cannot_convert_to_code(bound_gen_loop(this,cell,rect_grid(10,20),200))"},
        {"[bound_gen_loop(this, cell, rect_grid(10, 20), 200), assign(arr(this, a, []), 1)]",
         "!cannot_convert_to_code(bound_gen_loop(this,cell,rect_grid(10,20),200))",
         "!cannot_convert_to_code(bound_gen_loop(this,cell,rect_grid(10,20),200))"},
    };
    // The end of the level is looked for before any output here, unlike in open_index and
    // start_submodel, which declare their variable first. The trail array is missing from the
    // failing rows, so the shape is looked at between the declarations of trailPt and trail.
    expect_walks(walks);
}

TEST_F(LoopInstructions, StorageInstructionsAndVerbatimLines) {
    // The last argument of assign_array chooses: -1 releases the array and 1 makes it with ncell
    // members. The Tcl release does not use ncell; it counts up while cell<n> exists, so with
    // members 1 to 3 it deletes three and stops at 4. The counted loop that follows in the same
    // scope finds loop taken and becomes loop_0. For reset_list, C++ sets the head to 0 after
    // delete_list, so that it does not point at released instances.
    const Walk walks[] = {
        {"[reset_list(this, cell), assign_array(this, cell, ncell, -1), assign_array(this, cell, ncell, 1), verbatim(['a line', 'b  line']), assign(arr(this, y, []), 2)]",
         "    delete_list(this->cell);\n"
         "    this->cell = 0;\n"
         "    delete [] this->cell;\n"
         "    this->cell = new celltype[this->ncell];\n"
         "a line\n"
         "b  line\n"
         "    this->y = 2;\n",
         "    set ${this}::cell 0\n"
         "    variable loop\n"
         "    set loop 1\n"
         "    while {[info exists ${this}::cell<$loop>]} {\n"
         "        abort_check $this\n"
         "        namespace delete [set ${this}::cell<$loop>]\n"
         "        incr loop\n"
         "    } ;# end(while,loop)\n"
         "    variable loop_0\n"
         "    for {set loop_0 1} {[set ${this}::ncell]>= $loop_0} {incr loop_0} {\n"
         "        set ${this}::cell<$loop_0> [${this}::cellmaker cell<$loop_0>]\n"
         "    } ;# end(for,loop_0)\n"
         "a line\n"
         "b  line\n"
         "    set ${this}::y 2\n"},
    };
    // Verbatim lines are written as given, without the indent and with the double blank of the
    // second kept, and the next instruction returns to the indent of its level.
    expect_walks(walks);
}

// A counter declared inside a loop or a conditional section is declared
// again by the next loop after the block; one declared before its own loop,
// or by the level of a walk written once, stays declared.
TEST_F(LoopInstructions, LoopsForgetTheNamesTakenInsideThem) {
    // A name is kept as long as the block that declares it. In the first row j is declared within
    // the braces of the loop over i, so the later loop needs int j again, while i was declared
    // before its loop, and a second int i in that scope would not compile. The start_only walk
    // writes no braces, so its i is still declared afterwards. Tcl has no block scope, but its
    // variable lines come at the same places.
    const Walk walks[] = {
        {"[open_index(glob(i, []), 10), open_index(glob(j, []), 5), finish_level, finish_level, open_index(glob(j, []), 3), finish_level, open_index(glob(i, []), 2), finish_level]",
         "    int i;\n"
         "    for ( i = 1; 10>=i; ++i ) {\n"
         "        int j;\n"
         "        for ( j = 1; 5>=j; ++j ) {\n"
         "        }; /* end(for,j) */\n"
         "    }; /* end(for,i) */\n"
         "    int j;\n"
         "    for ( j = 1; 3>=j; ++j ) {\n"
         "    }; /* end(for,j) */\n"
         "    for ( i = 1; 2>=i; ++i ) {\n"
         "    }; /* end(for,i) */\n",
         "    variable i\n"
         "    for {set i 1} {10>= $i} {incr i} {\n"
         "        variable j\n"
         "        for {set j 1} {5>= $j} {incr j} {\n"
         "        } ;# end(for,j)\n"
         "    } ;# end(for,i)\n"
         "    variable j\n"
         "    for {set j 1} {3>= $j} {incr j} {\n"
         "    } ;# end(for,j)\n"
         "    for {set i 1} {2>= $i} {incr i} {\n"
         "    } ;# end(for,i)\n"},
        {"[check_cond(c), open_index(glob(i, []), 2), finish_level, finish_level, open_index(glob(i, []), 3), finish_level]",
         "    if (c) {\n"
         "        int i;\n"
         "        for ( i = 1; 2>=i; ++i ) {\n"
         "        }; /* end(for,i) */\n"
         "    }; /* end(cond,c) */\n"
         "    int i;\n"
         "    for ( i = 1; 3>=i; ++i ) {\n"
         "    }; /* end(for,i) */\n",
         "    if {c} {\n"
         "        variable i\n"
         "        for {set i 1} {2>= $i} {incr i} {\n"
         "        } ;# end(for,i)\n"
         "    } ;# end(cond,c)\n"
         "    variable i\n"
         "    for {set i 1} {3>= $i} {incr i} {\n"
         "    } ;# end(for,i)\n"},
        {"[start_submodel(fish, this, P, vm_loop(start_only, [], [], 1)), open_index(glob(i, []), 2), finish_level, finish_level, open_index(glob(i, []), 3), finish_level]",
         "    fishtype* fishpointer;\n"
         "    fishpointer = this->fish;\n"
         "    int i;\n"
         "    for ( i = 1; 2>=i; ++i ) {\n"
         "    }; /* end(for,i) */\n"
         "    for ( i = 1; 3>=i; ++i ) {\n"
         "    }; /* end(for,i) */\n",
         "    variable fishpointer\n"
         "    set fishpointer [set ${this}::fish]\n"
         "    variable i\n"
         "    for {set i 1} {2>= $i} {incr i} {\n"
         "    } ;# end(for,i)\n"
         "    for {set i 1} {3>= $i} {incr i} {\n"
         "    } ;# end(for,i)\n"},
        {"[open_index(glob(i, []), 2), start_submodel(fish, this, P, progen), finish_level, finish_level, start_submodel(fish, this, P, progen), finish_level]",
         "    int i;\n"
         "    for ( i = 1; 2>=i; ++i ) {\n"
         "        fishtype* fishpointer;\n"
         "        if (fishprogen!=0) {\n"
         "            fishpointer = fishprogen;\n"
         "        }; /* end(if,fishprogen) */\n"
         "    }; /* end(for,i) */\n"
         "    fishtype* fishpointer;\n"
         "    if (fishprogen!=0) {\n"
         "        fishpointer = fishprogen;\n"
         "    }; /* end(if,fishprogen) */\n",
         "    variable i\n"
         "    for {set i 1} {2>= $i} {incr i} {\n"
         "        variable fishpointer\n"
         "        if {[string compare $fishprogen 0]} {\n"
         "            set fishpointer $fishprogen\n"
         "        } ;# end(if,fishprogen)\n"
         "    } ;# end(for,i)\n"
         "    variable fishpointer\n"
         "    if {[string compare $fishprogen 0]} {\n"
         "        set fishpointer $fishprogen\n"
         "    } ;# end(if,fishprogen)\n"},
    };
    // In the last row the two progen walks share P. After the loop its name is free again and P is
    // unset, so the second walk declares fishpointer anew instead of using a pointer that has gone
    // out of scope. Within one scope the name would still be taken, and a walk with another
    // variable would get fishpointer_0, as the two neighbour walks show.
    expect_walks(walks);
}

// The text alone cannot tell whether the names were given back, so this looks at the variable and
// at the list of names after the walk.
TEST_F(LoopInstructions, AnInstancePointerNamedInsideALoopIsUnnamedAfterIt) {
    const Parsed p = parse("[open_index(glob(i, []), 2), start_submodel(fish, this, P, progen), finish_level, finish_level]");
    // The list is open at its end, so names taken during the walk can be added to it; x plays a
    // name taken before.
    const Term used = term("[x | _]");
    EXPECT_EQ(walked(c, p.term, used),
              "    int i;\n    for ( i = 1; 2>=i; ++i ) {\n        fishtype* fishpointer;\n"
              "        if (fishprogen!=0) {\n            fishpointer = fishprogen;\n"
              "        }; /* end(if,fishprogen) */\n    }; /* end(for,i) */\n");
    // P stood for fishpointer in the loop body, and that binding is undone when the loop is left.
    EXPECT_TRUE(p["P"].is_var());
    // i and the note decl(i) stay because the counter is declared before its loop; fishpointer,
    // taken inside the loop, is no longer in the list, so a later walk may use it.
    EXPECT_EQ(unnumbered(text(used)), "[x,i,decl(i)|_]");
}

}  // namespace
}  // namespace eng::testing
