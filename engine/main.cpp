/*
 * Hands the process to engine_main, whose result becomes the exit status.
 */
#include "startup.h"

int main() { return eng::engine_main(); }
