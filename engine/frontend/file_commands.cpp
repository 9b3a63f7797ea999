/*
 * Asks the front end to do file work, one command for each function. Paths are windowized before
 * they are sent, while the other words go printed or as they stand. The bool functions other than
 * my_file_exists drop the reply, so their true means only that no error was raised.
 */
#include "frontend/file_commands.h"

#include "frontend/command_door.h"
#include "frontend/windowize.h"

namespace eng {
namespace {

Term command(std::initializer_list<Term> words) { return Term::list(words); }

}  // namespace

bool my_file_exists(const Term& path) {
    // This form of the call compares the reply with "1" and gives the outcome as a bool.
    return safe_tcl_eval(command({Term::atom("file exists"), windowized_word(path)}), "1");
}

bool my_delete_file(const Term& path) {
    // In Tcl, -force also removes folders that are not empty, and a path that does not exist is no
    // error.
    safe_tcl_eval(command({Term::atom("file delete -force"), windowized_word(path)}));
    return true;
}

bool check_directory(const Term& dir) {
    // Tcl makes missing parent folders too and accepts a folder that already exists, so this can
    // be repeated.
    safe_tcl_eval(command({Term::atom("file mkdir"), windowized_word(dir)}));
    return true;
}

std::string save_file(const Term& model, const Term& dir, const Term& file, const Term& flag) {
    return safe_tcl_eval(
        command({Term::atom("SaveFile"), model, windowized_word(dir), windowized_word(file), flag}));
}

std::string load_file(const Term& model, const Term& dir, const Term& file) {
    return safe_tcl_eval(command({Term::atom("LoadFile"), model, windowized_word(dir), windowized_word(file)}));
}

bool trim_tree(const Term& dir, const Term& path) {
    safe_tcl_eval(command({Term::atom("TrimTree"), printed_word(dir), windowized_word(path)}));
    return true;
}

bool shift_dll(const Term& path, const Term& dir, const Term& sub_path, const Term& number) {
    safe_tcl_eval(command({Term::atom("ShiftDll"), windowized_word(path), printed_word(dir),
                           windowized_word(sub_path), printed_word(number)}));
    return true;
}

bool attach_tree(const Term& a, const Term& b, const Term& path) {
    safe_tcl_eval(command({Term::atom("AttachTree"), printed_word(a), printed_word(b), windowized_word(path)}));
    return true;
}

}  // namespace eng
