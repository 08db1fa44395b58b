#include "content/Registration.h"

namespace content {

void RegisterAll() {}

}  // namespace content
