// The population instructions: the members made by creation, immigration
// and reproduction channels and the loss walk; and the members the
// channels make, numbered by their name numbers.
#include "codegen/channel_members.h"
#include "statement_generator_test_support.h"

namespace eng::testing {
namespace {

using PopulationInstructions = ProgramTextTest;

// Without channels init_mems empties the list; a second init_mems in the
// same scope declares the member pointer no more.
TEST_F(PopulationInstructions, InitMemsStartsTheListAtItsHead) {
    // The two instructions run in one walk, so the second text follows on from the first. With
    // channels, each init_pop call takes the address of fishmeta so that it can move the insertion
    // point past the members it links, and the count it returns is passed to the next call. Any
    // old members stay behind that point until the closing delete_list frees them, and the 0
    // written there ends the new list. Without that pair they would remain linked after the new
    // ones. With no channels the insertion point is still the head, so the same pair frees the
    // whole list.
    const Walk walks[] = {
        {"[init_mems(this, fish, create([])), init_mems(this, fish, create([born, hatch]))]",
         "    fishtype* fishpointer;\n"
         "    this->fishcount = 0;\n"
         "    this->fishmeta = &(this->fish);\n"
         "    delete_list(*this->fishmeta);\n"
         "    *this->fishmeta = 0;\n"
         "    this->fishcount = 0;\n"
         "    this->fishmeta = &(this->fish);\n"
         "    this->fishcount = init_pop(&(this->fishmeta), this->born, this->fishcount, 4);\n"
         "    this->fishcount = init_pop(&(this->fishmeta), this->hatch, this->fishcount, 5);\n"
         "    delete_list(*this->fishmeta);\n"
         "    *this->fishmeta = 0;\n",
         "    variable fishpointer\n"
         "    set ${this}::fishcount 0\n"
         "    set ${this}::fishmeta ${this}::fish\n"
         "    delete_list [set [set ${this}::fishmeta]]\n"
         "    set [set ${this}::fishmeta] 0\n"
         "    set ${this}::fishcount 0\n"
         "    set ${this}::fishmeta ${this}::fish\n"
         "    set ${this}::fishcount [init_pop ${this}::fishmeta [set ${this}::born] [set ${this}::fishcount] 4 ${this}::fishmaker fish]\n"
         "    set ${this}::fishcount [init_pop ${this}::fishmeta [set ${this}::hatch] [set ${this}::fishcount] 5 ${this}::fishmaker fish]\n"
         "    delete_list [set [set ${this}::fishmeta]]\n"
         "    set [set ${this}::fishmeta] 0\n"},
    };
    expect_walks(walks);
}

// No channels, no statements; reproduction loops stand one indent deeper
// and keep their parent in slot 0.
TEST_F(PopulationInstructions, NewMembersAndOffspringAreLinkedAtTheInsertionPoint) {
    // The assign in the first row gives the walk something to write, so its text shows that the
    // two empty channel lists added nothing before it. In the second row a channel is counted down
    // while it is at least 1: with imm at 2.5 two members are made and 0.5 is left for a later
    // step. The count is raised before the member is made, so the member gets the new count.
    // Storing the new member overwrites the link at fishmeta, so the insertion point must already
    // stand at the end of the list or the members behind it are lost.
    const Walk walks[] = {
        {"[new_member(this, fish, []), reproduce(this, M, fish, []), assign(arr(this, y, []), 2)]",
         "    this->y = 2;\n",
         "    set ${this}::y 2\n"},
        {"[new_member(this, fish, [imm]), reproduce(this, mum, fish, [kids])]",
         "    while ( this->imm>=1 ) {\n"
         "        abort_check(this);\n"
         "        this->imm = this->imm-1;\n"
         "        ++this->fishcount;\n"
         "        *this->fishmeta = new fishtype;\n"
         "        init_pop_member(*this->fishmeta, this->fishcount, 2);\n"
         "        this->fishmeta = &((*this->fishmeta)->next);\n"
         "    }; /* end(while,New instances) */\n"
         "        while ( mum->kids>=1 ) {\n"
         "            abort_check(this);\n"
         "            mum->kids = mum->kids-1;\n"
         "            ++this->fishcount;\n"
         "            *this->fishmeta = new fishtype;\n"
         "            init_pop_member(*this->fishmeta, this->fishcount, 3);\n"
         "            (*this->fishmeta)->baseptrs[0] = mum;\n"
         "            this->fishmeta = &((*this->fishmeta)->next);\n"
         "        }; /* end(while,New instances) */\n",
         "    while {[set ${this}::imm]>=1} {\n"
         "        abort_check $this\n"
         "        set ${this}::imm [expr [set ${this}::imm]-1]\n"
         "        incr ${this}::fishcount\n"
         "        set [set ${this}::fishmeta] [${this}::fishmaker fish<[set ${this}::fishcount]>]\n"
         "        init_pop_member [set ${this}::fishmeta] [set ${this}::fishcount] 2\n"
         "        set ${this}::fishmeta [set [set ${this}::fishmeta]]::next\n"
         "    } ;# end(while,New instances)\n"
         "        while {[set ${mum}::kids]>=1} {\n"
         "            abort_check $this\n"
         "            set ${mum}::kids [expr [set ${mum}::kids]-1]\n"
         "            incr ${this}::fishcount\n"
         "            set [set ${this}::fishmeta] [${this}::fishmaker fish<[set ${this}::fishcount]>]\n"
         "            init_pop_member [set ${this}::fishmeta] [set ${this}::fishcount] 3\n"
         "            set [set [set ${this}::fishmeta]]::baseptrs(0) $mum\n"
         "            set ${this}::fishmeta [set [set ${this}::fishmeta]]::next\n"
         "        } ;# end(while,New instances)\n"},
    };
    expect_walks(walks);
}

// Without loss channels only the flag is cleared and the insertion point
// moved; two channels give one test joined by ||; the member pointer is
// declared once.
TEST_F(PopulationInstructions, TheLossWalkReleasesTheMembersThatGo) {
    // fishmeta holds the address of the link that leads to the current member, so a member is
    // unlinked by writing its next into that link, with no special case for the head. For members
    // 1, 2 and 3 where 2 goes, fishmeta stays on the next of 1, which now leads to 3, and 3 is
    // tested in the following round. Moving it after a removal would skip a member. The next
    // pointer must be read before the delete. The walk ends on the last, empty link, which is
    // where new members are then appended.
    const Walk walks[] = {
        {"[lose(this, fish, []), lose(this, fish, [eaten, dies])]",
         "    fishtype* fishpointer;\n"
         "    this->fishmeta = &(this->fish);\n"
         "    while ( *this->fishmeta!=0 ) {\n"
         "        abort_check(this);\n"
         "        fishpointer = *this->fishmeta;\n"
         "        fishpointer->new_instance = 0;\n"
         "        this->fishmeta = &(fishpointer->next);\n"
         "    }; /* end(while,*this->fishmeta) */\n"
         "    this->fishmeta = &(this->fish);\n"
         "    while ( *this->fishmeta!=0 ) {\n"
         "        abort_check(this);\n"
         "        fishpointer = *this->fishmeta;\n"
         "        fishpointer->new_instance = 0;\n"
         "        if (fishpointer->eaten||fishpointer->dies) {\n"
         "            *this->fishmeta = fishpointer->next;\n"
         "            delete fishpointer;\n"
         "        } else { /* fishpointer->eaten||fishpointer->dies */\n"
         "            this->fishmeta = &(fishpointer->next);\n"
         "        }; /* end(cond,fishpointer->eaten||fishpointer->dies) */\n"
         "    }; /* end(while,*this->fishmeta) */\n",
         "    variable fishpointer\n"
         "    set ${this}::fishmeta ${this}::fish\n"
         "    while {[string compare [set [set ${this}::fishmeta]] 0]} {\n"
         "        abort_check $this\n"
         "        set fishpointer [set [set ${this}::fishmeta]]\n"
         "        set ${fishpointer}::new_instance 0\n"
         "        set ${this}::fishmeta ${fishpointer}::next\n"
         "    } ;# end(while,[set [set ${this}::fishmeta]])\n"
         "    set ${this}::fishmeta ${this}::fish\n"
         "    while {[string compare [set [set ${this}::fishmeta]] 0]} {\n"
         "        abort_check $this\n"
         "        set fishpointer [set [set ${this}::fishmeta]]\n"
         "        set ${fishpointer}::new_instance 0\n"
         "        if {[set ${fishpointer}::eaten]||[set ${fishpointer}::dies]} {\n"
         "            set [set ${this}::fishmeta] [set ${fishpointer}::next]\n"
         "            namespace delete $fishpointer\n"
         "        } else { ;# [set ${fishpointer}::eaten]||[set ${fishpointer}::dies]\n"
         "            set ${this}::fishmeta ${fishpointer}::next\n"
         "        } ;# end(cond,[set ${fishpointer}::eaten]||[set ${fishpointer}::dies])\n"
         "    } ;# end(while,[set [set ${this}::fishmeta]])\n"},
    };
    expect_walks(walks);
}

TEST_F(PopulationInstructions, AnInitMemsWithoutItsCreateListCannotBeWritten) {
    // The list must come wrapped as create([born]); a bare [born] matches no form. The resulting
    // text holds the whole instruction that could not be written.
    EXPECT_EQ(walked(c, "[init_mems(this, fish, [born])]"), "!cannot_convert_to_code(init_mems(this,fish,[born]))");
}

// A channel's number is its place in the list of used names, so it stays the same for as long as
// that list is shared between calls.
TEST_F(PopulationInstructions, AChannelKeepsItsNameNumberAndAnotherChannelGetsAnother) {
    // The list ends in an unbound tail. A new name is added by binding that tail, so names
    // recorded through params can be read back through this same term.
    const Term used = term("[x | _]");
    const Term params = Term::list({a("c"), a("this"), a("&(this->fishmeta)"), a("this->fishcount"), a("fish"), i(4), used});
    // In order: the target language, the instance, the insertion point in the form it is passed,
    // the count, the submodel, the indent and the used names. The 4 appears as the four spaces
    // before each statement.
    MemoryOutput out;
    // born comes a second time after hatch, so a number drawn from a running counter would show as
    // 4 here.
    for (const char* channel : {"born", "hatch", "born"}) ASSERT_TRUE(make_create_proc(params, a(channel), out));
    // x holds place 1, so born gets 2 and hatch 3, and the last call finds born again at 2.
    EXPECT_EQ(out.text(),
              "    this->fishcount = init_pop(&(this->fishmeta), this->born, this->fishcount, 2);\n"
              "    this->fishcount = init_pop(&(this->fishmeta), this->hatch, this->fishcount, 3);\n"
              "    this->fishcount = init_pop(&(this->fishmeta), this->born, this->fishcount, 2);\n");
    // The repeated channel added no second entry, and the tail is still open for further names.
    EXPECT_EQ(unnumbered(text(used)), "[x,born,hatch|_]");
}

// Parameters of another shape, or another language, write nothing.
TEST_F(PopulationInstructions, ChannelParametersOfAnotherShapeFail) {
    // All five calls share this output, so the single check at the end also catches text written
    // before a call failed.
    MemoryOutput out;
    // The used names are left out, so there are six parameters instead of seven.
    EXPECT_FALSE(make_create_proc(term("[c, this, m, n, fish, 4]"), a("born"), out));
    EXPECT_FALSE(make_create_proc(term("[java, this, m, n, fish, 4, [x | _]]"), a("born"), out));
    // Only the indent differs from a valid list here: it may not be negative.
    EXPECT_FALSE(make_create_proc(term("[c, this, m, n, fish, -4, [x | _]]"), a("born"), out));
    // The immigration and reproduction parameters have ten places; this list stops at the ninth,
    // before the used names.
    EXPECT_FALSE(add_for_channel(a("imm"), term("[c, n, this, this, m, s, fish, n, 4]"), out));
    EXPECT_FALSE(add_for_channel(a("imm"), term("[pascal, n, this, this, m, s, fish, n, 4, [x | _]]"), out));
    EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace eng::testing
