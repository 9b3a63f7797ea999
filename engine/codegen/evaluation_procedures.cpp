/*
 * Writes the three procedures that run the model, advancemodel, updatemodel and evalmodel, to an
 * output stream. build_submodel_functions orders the blocks first and stops if that fails; it then
 * calls build_eval_proc once per procedure with the same frame. build_eval_proc joins the action
 * lists of the blocks into one, writes the heading and the declarations, and hands the actions to
 * do_assign_list. The used-names list in the frame is shared by the three calls, and a trail scope
 * in each call undoes what that call added.
 */
#include "codegen/evaluation_procedures.h"

#include "codegen/program_file.h"
#include "codegen/expression_syntax.h"
#include "codegen/instruction_walk.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "compiler/level_extraction.h"
#include "compiler/program_stages.h"
#include "frontend/progress_box.h"
#include "terms/error.h"
#include "terms/trail.h"

namespace eng {

namespace {

const Atom end_atom("end");

void statement(Language language, const char* kind, const Term& data, int64_t indent, OutputStream& stream) {
    excrete(language, Term::atom(kind), data, indent, stream);
}

void comment(Language language, const char* text, int64_t indent, OutputStream& stream) {
    statement(language, "comment", Term::atom(text), indent, stream);
}

// Names the construct that a closing statement ends: end(cond) closes an if, end(procedure) a
// procedure.
Term end_of(const char* what) { return Term::compound(end_atom, {Term::atom(what)}); }

void empty_line(OutputStream& stream) {
    const Term empty[] = {Term(atoms::empty)};
    send_to_dest(stream, empty);
}

// The actions of the blocks joined in block order.
Term joined_actions(const std::vector<Term>& blocks) {
    std::vector<Term> actions;
    for (const Term& b : blocks) {
        std::vector<Term> items;
        const Term list = extract_action(b);
        // Blocks with the actions [a, b] and [c] give [a, b, c]; a block whose action is no proper
        // list stops the writing with a type error.
        if (!list_to_vector(list, items)) throw_type_error("list", list.deref());
        actions.insert(actions.end(), items.begin(), items.end());
    }
    return Term::list(actions);
}

// The set-up calls of the graph tables, run when evalmodel is called with
// phase -2.
void graph_set_up(Language language, const Term& graph_setups, OutputStream& stream) {
    const auto calls = generate_graph_handlers(graph_setups);
    if (!calls) throw_type_error("list", graph_setups.deref());
    // With no tables there is nothing to run, and no empty test of the phase is written.
    if (calls->empty()) return;
    const Term phase = refer_value(language, Term::atom("phase"));
    const Term args[] = {phase, Term::integer(-2)};
    const std::optional<Term> test = combine(language, Atom("=="), args);
    if (!test) raise_failed_to_do(Term::atom("if_start"), Term::list(args));
    statement(language, "if_start", *test, 4, stream);
    for (const Term& call : *calls) statement(language, "procedure_call", call, 8, stream);
    excrete(language, end_of("cond"), Term::atom("initializing"), 4, stream);
}

}  // namespace

// [[g, 1], [h, 2]] gives setup_graph_data(g, 1) and setup_graph_data(h, 2). One element that is no
// list, or is an empty one, voids the whole result, which graph_set_up turns into a type error.
std::optional<std::vector<Term>> generate_graph_handlers(const Term& graph_setups) {
    std::vector<Term> setups;
    if (!list_to_vector(graph_setups, setups)) return std::nullopt;
    std::vector<Term> calls;
    for (const Term& s : setups) {
        std::vector<Term> args;
        if (!list_to_vector(s, args) || args.empty()) return std::nullopt;
        calls.push_back(Term::compound(Atom("setup_graph_data"), args));
    }
    return calls;
}

void build_eval_proc(Language language, const Term& procedure, const std::vector<Term>& ordered_blocks,
                     const ProcedureFrame& frame, OutputStream& stream) {
    // The names the statements take are this procedure's alone.
    TrailScope own_names;
    // Joined before the first line is written, so that a bad action list raises its error with no
    // part of this procedure in the stream.
    const Term actions = joined_actions(ordered_blocks);
    comment(language, "EVALUATION PROCEDURE DECLARATION", 0, stream);
    empty_line(stream);
    statement(language, "procedure_start",
              Term::compound("call", {Term::atom("void"), procedure,
                                      Term::list({Term::atom("int"), Term::atom("phase")})}),
              0, stream);
    empty_line(stream);
    comment(language, "CONSTANT DECLARATIONS", 0, stream);
    empty_line(stream);
    // The record for this has a type, a name and empty dimensions, but no value.
    statement(language, "global_declaration", Term::list({Term::atom("void"), Term::atom("this"), Term(atoms::nil)}),
              0, stream);
    std::vector<Term> constants;
    if (!list_to_vector(frame.constants, constants)) throw_type_error("list", frame.constants.deref());
    for (const Term& c : constants) statement(language, "global_declaration", c, 0, stream);
    empty_line(stream);
    comment(language, "STRUCTURE TYPE DECLARATIONS", 0, stream);
    empty_line(stream);
    if (procedure.deref().is_atom(Atom("evalmodel"))) graph_set_up(language, frame.graph_setups, stream);
    empty_line(stream);
    comment(language, "UPDATE FUNCTION VALUES", 4, stream);
    empty_line(stream);
    // Names taken here go onto the open end of frame.used; own_names unbinds them on return, so
    // the next procedure starts from the same list.
    do_assign_list(language, actions, 4, frame.used, stream);
    empty_line(stream);
    excrete(language, end_of("procedure"), procedure, 0, stream);
    empty_line(stream);
}

bool build_submodel_functions(Language language, int64_t phase_slots, const Term& all_blocks,
                              const Term& update_blocks, const ProcedureFrame& frame, OutputStream& stream) {
    tk_update_infobox(Term::atom("pl_order"), Term(atoms::nil));
    const std::optional<OrderedProgram> ordered = order_program_blocks(phase_slots, all_blocks, update_blocks);
    if (!ordered) return false;
    tk_update_infobox(Term::atom("pl_code"), Term(atoms::nil));
    // No blocks are passed, so the body holds the comments and declarations but no statements.
    build_eval_proc(language, Term::atom("advancemodel"), {}, frame, stream);
    build_eval_proc(language, Term::atom("updatemodel"), ordered->update, frame, stream);
    build_eval_proc(language, Term::atom("evalmodel"), ordered->all, frame, stream);
    return true;
}

}  // namespace eng
