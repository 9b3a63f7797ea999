// Steps of a goal that stand once made, whatever follows them: a move end
// that stored its step, a model file written, a window the front end was
// told to close.  A goal that compares the count before and after a part
// of its work knows whether anything of it stood meanwhile, and so
// whether it may still answer an error, which tells the front end that
// nothing of the goal stood.
#pragma once

#include <cstddef>
#include <new>

namespace eng {

// One more step stood.  Asks for no memory.
void step_stood() noexcept;

// How many steps have stood since start-up.
std::size_t steps_stood() noexcept;

// The rest of a goal, `stood` being steps_stood() as the goal began: once
// a step of the goal stands, a rest that runs out of memory answers
// `answer_once_stood` rather than an error; before, the error goes on.
template <class Rest>
bool answering_once_stood(std::size_t stood, bool answer_once_stood, Rest rest) {
    try {
        return rest();
    } catch (const std::bad_alloc&) {
        if (steps_stood() == stood) throw;
        return answer_once_stood;
    }
}

}  // namespace eng
