/*
 * Runs extension commands in a private Tcl interpreter and hands back their results as counted
 * references. The constructor creates the interpreter, loads the library and, if asked, creates
 * its commands; after that, scripts go through eval and descriptor calls through call, which packs
 * the address into a handle for call_with_handle. Each Outcome keeps its result object alive after
 * the interpreter has moved on to another command.
 */
#include "sievo_interp.h"

#include <cstring>
#include <stdexcept>

namespace sievo_test {

Outcome::Outcome(int code, Tcl_Obj* result) : code_(code), result_(result) {
  Tcl_IncrRefCount(result_);
}

Outcome::~Outcome() { Tcl_DecrRefCount(result_); }

std::string Outcome::text() const { return Tcl_GetString(result_); }

std::vector<unsigned char> Outcome::bytes() const {
  int length = 0;
  const unsigned char* bytes = Tcl_GetByteArrayFromObj(result_, &length);
  return {bytes, bytes + length};
}

namespace {

Tcl_Interp* new_interp() {
  // A static local runs Tcl_FindExecutable once per process, before the first interpreter is
  // created, as Tcl requires.
  static const bool tcl_ready = (Tcl_FindExecutable(nullptr), true);
  (void)tcl_ready;
  return Tcl_CreateInterp();
}

}  // namespace

Interpreter::Interpreter(bool create_commands) : interp_(new_interp()) {
  // The command is built as a list, so that a library path with a blank
  // stays one word.
  Tcl_Obj* load = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(load);
  for (const char* word : {"load", SIEVO_LIBRARY}) {
    Tcl_ListObjAppendElement(nullptr, load, Tcl_NewStringObj(word, -1));
  }
  const int loaded = Tcl_EvalObjEx(interp_, load, TCL_EVAL_DIRECT);
  Tcl_DecrRefCount(load);
  if (loaded != TCL_OK ||
      (create_commands && Tcl_Eval(interp_, "loadcommands") != TCL_OK)) {
    throw std::runtime_error(Tcl_GetStringResult(interp_));
  }
}

Interpreter::~Interpreter() { Tcl_DeleteInterp(interp_); }

Outcome Interpreter::eval(const std::string& script) {
  const int code = Tcl_Eval(interp_, script.c_str());
  return Outcome(code, Tcl_GetObjResult(interp_));
}

Outcome Interpreter::call(const std::string& command, const void* descriptor,
                          const std::vector<std::string>& arguments) {
  return call_with_handle(command, handle_bytes(descriptor), arguments);
}

Outcome Interpreter::call_with_handle(const std::string& command,
                                      const std::vector<unsigned char>& handle,
                                      const std::vector<std::string>& arguments) {
  std::vector<Tcl_Obj*> words;
  words.push_back(Tcl_NewStringObj(command.c_str(), -1));
  // A byte array keeps the zero bytes that an address often contains, which a C string would cut
  // off.
  words.push_back(Tcl_NewByteArrayObj(handle.data(), static_cast<int>(handle.size())));
  for (const std::string& argument : arguments) {
    words.push_back(Tcl_NewStringObj(argument.c_str(), -1));
  }
  // New objects start with a count of zero, and Tcl_EvalObjv needs its words to be held by the
  // caller while the command runs.
  for (Tcl_Obj* word : words) Tcl_IncrRefCount(word);
  const int code = Tcl_EvalObjv(interp_, static_cast<int>(words.size()), words.data(), 0);
  // The result is taken before the words are released, since a command may return one of its own
  // arguments.
  Outcome outcome(code, Tcl_GetObjResult(interp_));
  for (Tcl_Obj* word : words) Tcl_DecrRefCount(word);
  return outcome;
}

// The handle holds the pointer itself, not what it points at, so the descriptor must outlive every
// call that uses the handle.
std::vector<unsigned char> handle_bytes(const void* descriptor) {
  std::vector<unsigned char> bytes(sizeof descriptor);
  std::memcpy(bytes.data(), &descriptor, sizeof descriptor);
  return bytes;
}

}  // namespace sievo_test
