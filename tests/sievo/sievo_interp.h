// A Tcl interpreter with the extension loaded and its commands created,
// and data handles that point at descriptors built in this process.
#pragma once

#include <tcl.h>

#include <string>
#include <vector>

namespace sievo_test {

// The result of one command: its code and its result object.
class Outcome {
 public:
  Outcome(int code, Tcl_Obj* result);
  ~Outcome();
  Outcome(const Outcome& other) : Outcome(other.code_, other.result_) {}
  Outcome& operator=(const Outcome&) = delete;

  bool ok() const { return code_ == TCL_OK; }
  std::string text() const;
  std::vector<unsigned char> bytes() const;

 private:
  int code_;
  Tcl_Obj* result_;
};

class Interpreter {
 public:
  // Loads the extension; with `create_commands`, also calls loadcommands.
  explicit Interpreter(bool create_commands = true);
  ~Interpreter();

  Tcl_Interp* get() const { return interp_; }

  Outcome eval(const std::string& script);
  // Runs `command` with a data handle holding `descriptor`'s address as its
  // first argument, then `arguments`.
  Outcome call(const std::string& command, const void* descriptor,
               const std::vector<std::string>& arguments = {});
  // The same with a handle of the given raw bytes.
  Outcome call_with_handle(const std::string& command, const std::vector<unsigned char>& handle,
                           const std::vector<std::string>& arguments = {});

 private:
  Tcl_Interp* interp_;
};

std::vector<unsigned char> handle_bytes(const void* descriptor);

}  // namespace sievo_test
