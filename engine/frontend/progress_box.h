// The progress box the front end shows while the engine reads, builds or
// writes: opened once, filled any number of times, closed once.  Its bar
// shows how full the engine's table of atoms is; the key says what the
// engine is doing.
#pragma once

#include <cstddef>

#include "terms/term.h"

namespace eng {

// The number of atoms the progress bar counts as a full table.  Atoms are
// never freed, so the share of this capacity in use is what the bar shows.
constexpr std::size_t nominal_atom_capacity = std::size_t{1} << 20;

// 100 x Used / (Used + Free), Free being what is left of the capacity
// (none once Used reaches it, so the figure stops at 100).
double atom_table_percent(std::size_t used, std::size_t capacity = nominal_atom_capacity);

// tk_start_progress_dialogue/1: OpenProgressBox <win>.
bool tk_start_progress_dialogue(const Term& window);

// tk_update_infobox/2: FillProgressBox <key> <args> <percent>, the message
// arguments made safe and the percentage of the atom table in use now.
bool tk_update_infobox(const Term& key, const Term& args);

// tk_finish_progress_dialogue/0: CloseProgressBox.  The command is made
// as the box opens, so that closing it asks for no memory of its own.
bool tk_finish_progress_dialogue();

// The progress box open while one lives: OpenProgressBox as it is made
// (on `window`), CloseProgressBox as it goes, however the scope is left (a
// return, a failure, an error, memory running short), unless the box is
// closed by then (by close(), or by a callee that closes its caller's box
// where it fails).  Left by an error, the close is only tried: the error
// leaving is the one reported, whatever the close meets.
class ProgressBoxOpen {
public:
    explicit ProgressBoxOpen(const Term& window);
    ~ProgressBoxOpen();
    // CloseProgressBox now, unless the box is closed already.
    void close();
    ProgressBoxOpen(const ProgressBoxOpen&) = delete;
    ProgressBoxOpen& operator=(const ProgressBoxOpen&) = delete;

private:
    bool still_open() const;
    int level_;  // boxes open once this one was
};

}  // namespace eng
