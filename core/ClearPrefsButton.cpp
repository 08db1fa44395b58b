#include "core/ClearPrefsButton.h"

#include "core/BaseProfile.h"

namespace core {

void ClearPrefsButton::Click() {
    BaseProfile::ClearProfile();
}

}  // namespace core
