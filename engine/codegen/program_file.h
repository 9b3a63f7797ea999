// The program file of one build, model.cpp or model.tcl, written whole in
// three stages.  Naming: the used-names list is made and every submodel,
// type, base pointer and component of the tree gets its identifier.
// Program: the model compiler extracts, phases and checks the blocks, and
// everything from the first include line to the closing lines of the root
// class is written.  Its bindings are then taken back, so that the
// metadata stage numbers the names against the list as naming left it and
// writes the metadata table and the last include line.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "codegen/target_language.h"
#include "terms/trail.h"
#include "text/file_streams.h"

namespace eng {

// protected_build/5 (Language, Stream, Step, Model, Includes): Model is the
// tree model(Outside, [Top]) with every name open, Step the model's time
// step, Includes the further files to include.  False when the tree is of
// another shape, when naming fails, or when a step of the program or
// metadata stage fails without raising (what was written stays); the
// errors of the stages pass through.
bool protected_build(Language language, OutputStream& stream, const Term& step, const Term& model,
                     const Term& includes);

// The open used-names list of a program file for the model node: the
// reserved words, the external procedures of uses_ext_proc/2 and the
// run-time names.
Term program_used_names(const Term& model_node);

// uses_ext_proc/2: for each component that the node contains, itself
// first, whose external_code settings include a file other than none, the
// value of each procedure setting.
bool uses_ext_proc(const Term& node, const Term& procedure, Cont k);

// The identifier string: "program='RYN',version=V,date=D," in double
// quotes, V the recorded front-end version plus 4 (six decimals), D the
// front end's clock seconds.  Empty when no version is recorded; a version
// that is no number raises.
std::optional<Term> identifier_string();

// The files the program includes, in order: the front end's ../Functions
// sources, Includes, the native names of the external code's files.
std::optional<std::vector<Term>> program_includes(const Term& includes, const std::vector<Term>& external);

// make_exit_proc/3: do_exitmodel, which frees the model's instance.  In
// Tcl the procedure runs inside the root's namespace, which it deletes as
// [namespace current].
void make_exit_proc(Language language, const Term& root_instance, OutputStream& stream);

// send_to_dest/2: each line written unquoted and ended; '' an empty line.
void send_to_dest(OutputStream& stream, std::span<const Term> lines);

// Fills the build's hook to the program writer.
void provide_program_writer();

}  // namespace eng
