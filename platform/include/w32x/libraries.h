// Our own extension, not Win32: libraries built into the stand-in.
//
// There are no library files. A part of the stand-in that the platform ships as a
// library of its own (the rich edit control, say) registers a name here, and
// LoadLibraryA of that name then succeeds, running the part's set-up on first load.
#pragma once

namespace w32x {

// Makes `name` loadable with LoadLibraryA. Names match regardless of case, and a name
// without an extension means "name.DLL", as with the platform's loader. `onLoad` (may
// be null) runs once, on the first successful load, on the loading thread. A name
// registered twice keeps its first registration.
void RegisterBuiltinLibrary(const char* name, void (*onLoad)());

}  // namespace w32x
