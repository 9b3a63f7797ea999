/*
 * Defines the two hooks, each constructed with its own name.
 */
#include "compiler/build_services.h"

namespace eng::hooks {

Hook<void(const Term& model, const Term& mode)> select_all_in("select_all_in");
Hook<void(const Term& model, const Term& flag)> finish_move("finish_move");

}  // namespace eng::hooks
