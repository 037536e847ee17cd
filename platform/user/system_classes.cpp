#include "user/system_classes.h"

#include "user/controls/controls.h"
#include "user/controls/std_controls.h"
#include "user/dialog.h"
#include "user/menu_model.h"

namespace user {

// Each system control adds its registration call here as it is written.
void RegisterSystemClasses() {
  controls::RegisterStaticClass();
  controls::RegisterButtonClass();
  dialogs::RegisterDialogClass();
  controls::RecordMessageBoxThread();
  controls::RegisterEditClass();
  controls::RegisterListBoxClasses();
  controls::RegisterComboBoxClass();
  controls::RegisterScrollBarClass();
  controls::RegisterRichEditLibrary();
  menus::RegisterMenuBar();
}

}  // namespace user
