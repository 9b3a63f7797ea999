#include "interaction/deletion_stand_in.h"

#include "editing/border_services.h"
#include "editing/deletion.h"

namespace eng {

bool delete_by_dlg(const Term& element) { return fast_delete(element); }

void provide_deletion_stand_in() {
    hooks::delete_by_dlg.fill([](const Term& element) { return delete_by_dlg(element); });
}

}  // namespace eng
