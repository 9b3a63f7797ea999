// Requests to the front end to test, make, delete, pack, unpack and move
// files and folders.  Every path word is one Tcl word built by the word
// builder; paths marked ' are windowized first.
#pragma once

#include <string>

#include "terms/term.h"

namespace eng {

// my_file_exists/1: "file exists {Path'}"; true only for the reply "1".
bool my_file_exists(const Term& path);

// my_delete_file/1: "file delete -force {Path'}".
bool my_delete_file(const Term& path);

// check_directory/1: "file mkdir {Dir'}".
bool check_directory(const Term& dir);

// save_file/5: "SaveFile Model {Dir'} {File'} Flag"; the reply unchanged
// (the caller takes the empty reply as success).
std::string save_file(const Term& model, const Term& dir, const Term& file, const Term& flag);

// load_file/4: "LoadFile Model {Dir'} {File'}"; the reply unchanged.
std::string load_file(const Term& model, const Term& dir, const Term& file);

// trim_tree/2: "TrimTree {Dir} {Path'}".
bool trim_tree(const Term& dir, const Term& path);

// shift_dll/4: "ShiftDll {Path'} {Dir} {SubPath'} {Number}".
bool shift_dll(const Term& path, const Term& dir, const Term& sub_path, const Term& number);

// attach_tree/3: "AttachTree {A} {B} {Path'}".
bool attach_tree(const Term& a, const Term& b, const Term& path);

}  // namespace eng
