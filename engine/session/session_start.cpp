#include "session/session_start.h"

#include "frontend/command_door.h"
#include "terms/fact_store.h"
#include "frontend/front_lists.h"
#include "frontend/protocol.h"
#include "text/text_relations.h"

namespace eng {
namespace {

std::string start_file;

// A setter replaces the single current fact of its relation.
void set_fact(const char* name, const Term& value) {
    facts().retractall(Term::compound(name, {Term::var()}));
    facts().assertz(Term::compound(name, {value}));
}

}  // namespace

bool kickoff(const Term& runtime_name) {
    const auto reply = any_tcl_eval(Term::list({Term::atom("ControlDraw"), printed_word(runtime_name)}), 1);
    const auto elements = chop_list(reply.value_or(std::string()));
    if (!elements || elements->size() != 5) return false;
    set_fact("version_is", code_list((*elements)[0]));
    set_fact("use_temp_dir", Term::atom_from_internal((*elements)[1]));
    set_fact("use_pref_dir", Term::atom_from_internal((*elements)[2]));
    start_file = (*elements)[3];
    return true;
}

const std::string& session_start_file() { return start_file; }

}  // namespace eng
