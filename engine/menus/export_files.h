// The exports of the File menu: the model text of the model a window
// shows (export_prolog), a session file from which a later run replays
// the moves recorded in the autosave log (export_session), and the XML
// export, which gathers what the others do and writes nothing.
#pragma once

#include "terms/term.h"

namespace eng {

// File > export_prolog, export_xml or export_session in Window.  Each
// first asks the front end for the date.  False when the window shows no
// model, the file choice is cancelled or the file was not written; true
// for export_xml, which writes nothing.
bool export_file(const Term& window, const Term& item);

// The session file of Top at File: start_with(Rel), Rel the front end's
// Relativize of the model file seen from File, then every record of the
// log in order; without a model file, or when the log cannot be read, the
// front end copies the log to File.  A session file that cannot be opened
// or written shows bad_access once and keeps its old bytes.  A log record
// that does not read raises its syntax error, File left as it was.
bool write_session_file(const Term& file, const Term& top, const Term& log);

}  // namespace eng
