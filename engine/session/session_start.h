// The session start: the handshake with the front end and the session's
// first state.
#pragma once

#include <string>

#include "terms/term.h"

namespace eng {

// kickoff/1: sends ControlDraw with the run-time identity in braces; the
// reply must be a list of exactly five elements (front-end version,
// temporary folder, preferences folder, start file, unused), else it fails
// before storing anything.  Stores version_is/1, use_temp_dir/1 and
// use_pref_dir/1, and keeps the start file.  Errors of the front end pass
// on as exceptions.
bool kickoff(const Term& runtime_name);

// The file the front end named at start (empty for none).
const std::string& session_start_file();

}  // namespace eng
