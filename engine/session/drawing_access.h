// The session as the drawing reaches it: the drawing comes earlier in the
// layering and declares hooks for the session's windows, display depths,
// view, mode, model files, box sizes, highlights and the drawing in
// progress; they are filled here with the session's own operations.
#pragma once

namespace eng {

// Start-up: fills the drawing's session hooks.
void provide_drawing_access();

}  // namespace eng
