#include "diagram/window_drawing.h"

#include "editing/session_services.h"

namespace eng {

bool redraw_window(const Term&) { return true; }

void provide_window_drawing() {
    hooks::redraw_window.fill([](const Term& window) { redraw_window(window); });
}

}  // namespace eng
