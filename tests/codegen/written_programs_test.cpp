// A program made of every statement kind, written through excrete/5 in both
// targets: g++ reads the C++ text and tclsh runs the Tcl script, each with
// a few declarations and stub procedures of the run-time support.

#include "scratch_programs.h"
#include "codegen/array_frames.h"
#include "codegen/declarations.h"
#include "model/model_query_test_support.h"
#include "statement_writer_test_support.h"

namespace eng::testing {
namespace {

// Data in the term syntax, for C++ and for Tcl (nullptr: as for C++).  The
// variable Used stands for the procedure's one used-names list.
struct Step {
    // The kind is parsed as a term too, which lets compound kinds such as end(if) stand here.
    const char* kind;
    const char* cxx;
    const char* tcl;
    int64_t indent;
};

// The steps form three procedures whose effects can be followed in the output. The loop adds 1, 2
// and 3 to total, giving 6, and notes 1 and 2; at 3 it breaks, so i is still 3 and the switch
// takes the first case, not the one noting 44. Tcl data differs mainly where a variable is read
// and needs its dollar sign.
const Step evalmodel[] = {
    {"procedure_start", "call(void, evalmodel, [int, phase])", nullptr, 0},
    {"global_declaration", "[int, total, []]", nullptr, 4},
    {"global_declaration", "[int, this, []]", nullptr, 4},
    {"variable_declaration", "[int, i, []]", nullptr, 4},
    {"variable_declaration", "[int, k, [], 0]", nullptr, 4},
    {"for_start", "[i, 3, 1]", nullptr, 4},
    {"assignment", "total = total+i", "total = '$total'+'$i'", 8},
    {"if_start", "i<3", "'$i'<3", 8},
    {"procedure_call", "note(i)", "note('$i')", 12},
    {"else_clause", "'last pass */'", nullptr, 8},
    {"break", "_", nullptr, 12},
    {"end(if)", "'i<3'", nullptr, 8},
    {"end(for)", "i", nullptr, 4},
    {"switch_start", "i", "'$i'", 4},
    {"case_start", "3", nullptr, 8},
    {"function", "\"note(33)\"", "\"note 33\"", 8},
    {"case_end", "3", nullptr, 8},
    {"case_start", "4", nullptr, 8},
    {"procedure_call", "note(44)", nullptr, 8},
    {"case_end", "4", nullptr, 8},
    {"end(switch)", "i", nullptr, 4},
    {"while_start", "k<2", "'$k'<2", 4},
    {"increment_by", "[k, 1]", nullptr, 8},
    {"end(while)", "k", nullptr, 4},
    {"assign_space", "fish = ['', cell, [], Used, []]", nullptr, 4},
    {"open_context", "p = [model, fish, fish]", "p = [model, fish, '$fish']", 4},
    {"release_memory", "p", nullptr, 4},
    {"enter_context", "p = ['', cells, [2]]", nullptr, 4},
    {"make_reference", "p = 'cells[0]'", "p = 'cells<1>'", 4},
    {"assign_space", "arr = ['', cell, [], Used, [2]]", nullptr, 4},
    {"release_space", "[arr, Used]", nullptr, 4},
    {"procedure_call", "note(total)", "note('$total')", 4},
    {"end(procedure)", "evalmodel", nullptr, 0},
    {"procedure_start", "call('void*', get_pointer, [int, id], ['int**', dims])", nullptr, 0},
    {"switch_start", "id", "'$id'", 4},
    {"case_start", "1", nullptr, 8},
    {"procedure_call", "return(cells)", "return(cells)", 8},
    {"case_end", "1", nullptr, 8},
    {"end(switch)", "id", nullptr, 4},
    {"procedure_call", "return('NULL')", nullptr, 4},
    {"end(procedure)", "get_pointer", nullptr, 0},
    {"procedure_start", "call(void, do_exitmodel)", nullptr, 0},
    {"clear_memory", "instance(submodel, root, _, '::model', modeltype-[])", nullptr, 4},
    {"end(procedure)", "dummy", nullptr, 0},
};

// These steps stand outside the model, so total is a global that evalmodel reaches in Tcl through
// its global declaration. The last one has a size of -1 and must add no text.
const Step file_level[] = {
    {"comment", "'Every statement kind'", nullptr, 0},
    {"procedure_defn", "[int, do_evalmodel(int)]", nullptr, 0},
    {"variable_declaration", "[int, total, [], 0]", nullptr, 0},
    {"variable_declaration", "[char, title, void, '\"a b\"']", nullptr, 0},
    {"variable_declaration", "[int, table, [2, 2], [[1, 2], [3, 4]]]", nullptr, 0},
    {"variable_declaration", "[int, unsized, [-1]]", nullptr, 0},
};

// The fixture builds a small model so that the data declarations can ask about real nodes, then
// writes one program from the same steps for either target.
class WrittenPrograms : public ModelQueryTest {
protected:
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        const Term model = node("M", "submodel", A("root"));
        fish = node("Fish", "submodel", model);
        cells = node("Cells", "submodel", model);
        // Fish becomes a population while Cells stays plain, so the two members are declared from
        // different kinds of node. The fishmeta field that both tests look for belongs to the
        // first.
        EXPECT_TRUE(has_new_class_refinement(fish, of("multiplication_spec", term("[type = population]"))));
    }

    static void write_steps(Language language, std::span<const Step> steps, const Term& used, OutputStream& out) {
        for (const Step& s : steps) {
            // Parsing happens at each step, so variables of the same name in two steps are
            // unrelated unless they are joined explicitly.
            const Parsed data = parse(language == tcl && s.tcl ? s.tcl : s.cxx);
            if (const auto it = data.vars.find("Used"); it != data.vars.end()) {
                // Joining every Used to one list lets a later step see the names taken by earlier
                // ones. The assertion only leaves this helper, which has to return void for it,
                // and the caller carries on with the text so far.
                ASSERT_TRUE(unify(it->second, used));
            }
            excrete(language, term(s.kind), data.term, s.indent, out);
        }
    }

    // The model's class (a namespace in Tcl): its fields, then its procedures.
    std::string program(Language language) const {
        MemoryOutput out;
        // The file-level steps do not mention Used, so a throwaway variable is enough.
        write_steps(language, file_level, Term::var(), out);
        const Term head = Term::atom("model");
        if (language == c) {
            out.write("struct modeltype : InstanceOfModel {\n");
        } else {
            // The namespace frame comes as a list of lines: the first opens it here, and the last
            // closes it after the procedures.
            out.write(w(declare_namespace(head, 0).front()) + "\n");
        }
        for (const Term& member :
             {Term::compound("instance", {A("submodel"), fish, Term::var(), A("fish"), term("celltype-[]")}),
              Term::compound("instance", {A("submodel"), cells, Term::var(), A("cells"), term("celltype-[2]")})})
            excrete(language, A("data_declaration"), member, 4, out);
        // The same list goes to the declarations of p and arr and to the procedure steps, so it
        // has to be created before either.
        const Term used = Term::var();
        // The steps assign p and arr without declaring them, so they are made fields of the model
        // here.
        declare(language, A("p"), A("p"), A("celltype*"), used, 4, out);
        declare(language, A("arr"), A("arr"), A("celltype*"), used, 4, out);
        write_steps(language, evalmodel, used, out);
        out.write(language == c ? "};\n" : w(declare_namespace(head, 0).back()) + "\n");
        return out.text();
    }


    Term fish, cells;
    ScratchPrograms scratch;
};

TEST_F(WrittenPrograms, GxxReadsTheCxxText) {
    const std::string text = program(c);
    // This check stops the test before the compiler is run on a program that lacks its member
    // declarations.
    ASSERT_NE(text.find("celltype **fishmeta;"), std::string::npos) << text;
    // The stubs come before the program because C++ needs the types and functions declared before
    // their use.
    const std::string source = scratch.saved("model.cpp",
                                     "#include <cstddef>\n"
                                     "typedef int BOOLEAN;\n"
                                     "struct InstanceOfModel {};\n"
                                     "struct celltype {};\n"
                                     "inline void abort_check(void*) {}\n"
                                     "inline void note(int) {}\n" +
                                         text);
    // Only the syntax and types are checked; nothing is linked or run. Error output is captured as
    // well, so a single warning from -Wall fails the test.
    EXPECT_EQ(scratch.output_of({"g++", "-std=c++17", "-fsyntax-only", "-Wall", source}), "") << text;
}

TEST_F(WrittenPrograms, TclshRunsTheTclScript) {
    const std::string text = program(tcl);
    ASSERT_NE(text.find("variable fishmeta"), std::string::npos) << text;
    // The maker creates a global namespace and returns its full name, so the script can later ask
    // whether it was deleted. The variable this must be set before evalmodel runs, because the
    // abort checks read it.
    const std::string script = scratch.saved("model.tcl",
                                     "proc abort_check {instance} { incr ::checks }\n"
                                     "proc note {x} { puts \"note $x\" }\n"
                                     "proc cellmaker {name} { namespace eval ::$name {}; return ::$name }\n"
                                     "set this model\nset checks 0\n" +
                                         text +
                                         "model::evalmodel 1\n"
                                         "puts \"checks $checks [namespace exists ::cell<>][namespace exists ::cell<1>]\"\n"
                                         "puts [model::get_pointer 1 {}][model::get_pointer 2 {}]\n"
                                         "model::do_exitmodel\n"
                                         "puts [namespace exists ::model]\n");
    // The four checks are two passes of the while loop and two released elements of arr. The zeros
    // show that the single instance and the first array element are gone. An id of 1 finds cells
    // and 2 falls through to NULL, and the last zero shows that do_exitmodel deleted the model's
    // own namespace.
    EXPECT_EQ(scratch.output_of({"tclsh", script}),
              "note 1\nnote 2\nnote 33\nnote 6\n"
              "checks 4 00\n"
              "cellsNULL\n"
              "0\n")
        << text;
}

}  // namespace
}  // namespace eng::testing
