// Hooks: the calls that cross the layering upwards.
//
// A folder may use only the folders before it (see engine/CMakeLists.txt).
// Where a lower folder must reach a service that a later one provides (the
// editing verbs ask the drawing to redraw, model text asks the session for
// the selection), the lower folder declares a Hook for it, and the folder
// that provides the service fills it once at start-up:
//
//   // editing/redraw_hooks.h, in the lower folder
//   extern Hook<void(const Term& node)> redraw_node;
//   // editing/redraw_hooks.cpp
//   Hook<void(const Term& node)> redraw_node("redraw_node");
//   // diagram/drawing_start.cpp, in the later folder, at start-up
//   redraw_node.fill([](const Term& node) { draw_node(node); });
//
// A hook called before anything filled it raises
// existence_error(hook, Name), unless it was declared with a fallback.
#pragma once

#include <functional>
#include <utility>

#include "terms/error.h"
#include "terms/term.h"

namespace eng {

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(const char* name) : name_(name) {}
    // The fallback serves until the hook is filled.
    Hook(const char* name, Function fallback) : name_(name), fallback_(fallback), fn_(std::move(fallback)) {}

    // Fills the slot, replacing what was there (a stand-in, or a fallback).
    void fill(Function fn) { fn_ = std::move(fn); }
    // Empties the slot again, back to the fallback if there is one.
    void reset() { fn_ = fallback_; }
    bool filled() const { return static_cast<bool>(fn_); }
    const char* name() const { return name_; }

    R operator()(Args... args) const {
        if (!fn_) throw_existence_error("hook", Term::atom(name_));
        return fn_(std::forward<Args>(args)...);
    }

private:
    const char* name_;
    Function fallback_;
    Function fn_;
};

// Offered every term before the float writer; no term is wrapped here.
inline bool wrap_fixes(const Term&) { return false; }
// The node and arc store asks for its library when it is emptied; it is
// linked in, so there is nothing to load.
inline bool load_foreign_library(const Term&) { return true; }
inline bool load_foreign_resource(const Term&) { return true; }

}  // namespace eng
