// The window classes that the system provides to every program ("STATIC", "BUTTON",
// the list and edit classes, the message box's own class). The window system calls
// RegisterSystemClasses once, before the first class lookup.
#pragma once

namespace user {

void RegisterSystemClasses();

}  // namespace user
