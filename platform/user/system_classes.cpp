#include "user/system_classes.h"

#include "user/controls/controls.h"

namespace user {

// Each system control adds its registration call here as it is written.
void RegisterSystemClasses() {
  controls::RegisterStaticClass();
  controls::RegisterButtonClass();
  controls::RegisterMessageBoxClass();
}

}  // namespace user
