#include "core/operators.h"

int main() {
    eng::set_up_initial_state();
    return 0;
}
