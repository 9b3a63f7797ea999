#include "frontend/progress_box.h"

#include "terms/atom.h"
#include "frontend/command_parts.h"
#include "frontend/front_lists.h"
#include "frontend/protocol.h"

namespace eng {
namespace {

// The boxes the front end was told to open and not yet to close.
int boxes_open = 0;

const Term& close_command() {
    static const Term command = Term::list({Term::atom("CloseProgressBox")});
    return command;
}

// Sends `command`, counting what the front end was told, whatever the
// wait for its answer then meets.
template <class Told>
void send_counted(const Term& command, Told told) {
    const std::uint64_t sent = commands_sent();
    try {
        send_command(command);
    } catch (...) {
        if (commands_sent() != sent) told();
        throw;
    }
    told();
}

}  // namespace

double atom_table_percent(std::size_t used, std::size_t capacity) {
    const std::size_t free = used < capacity ? capacity - used : 0;
    if (used + free == 0) return 0.0;
    return 100.0 * static_cast<double>(used) / static_cast<double>(used + free);
}

bool tk_start_progress_dialogue(const Term& window) {
    close_command();
    send_counted(Term::list({Term::atom("OpenProgressBox"), window}), [] { ++boxes_open; });
    return true;
}

bool tk_update_infobox(const Term& key, const Term& args) {
    const Term args_word = safe_list(args);
    const double percent = atom_table_percent(interned_atom_count());
    return send_command(Term::list({Term::atom("FillProgressBox"), key, args_word, Term::flt(percent)}));
}

bool tk_finish_progress_dialogue() {
    send_counted(close_command(), [] {
        if (boxes_open > 0) --boxes_open;
    });
    return true;
}

ProgressBoxOpen::ProgressBoxOpen(const Term& window) {
    const int before = boxes_open;
    try {
        tk_start_progress_dialogue(window);
    } catch (...) {
        // Told to open, the front end is told to close, the scope never
        // having begun.
        if (boxes_open > before) {
            try {
                tk_finish_progress_dialogue();
            } catch (...) {
            }
        }
        throw;
    }
    level_ = boxes_open;
}

ProgressBoxOpen::~ProgressBoxOpen() {
    if (!still_open()) return;
    try {
        tk_finish_progress_dialogue();
    } catch (...) {
    }
}

void ProgressBoxOpen::close() {
    if (still_open()) tk_finish_progress_dialogue();
}

bool ProgressBoxOpen::still_open() const { return boxes_open >= level_ && level_ > 0; }

}  // namespace eng
