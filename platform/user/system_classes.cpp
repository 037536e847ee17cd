#include "user/system_classes.h"

namespace user {

// Each system control adds its registration call here as it is written.
void RegisterSystemClasses() {}

}  // namespace user
