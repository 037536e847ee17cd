// The two object pointers through which run-time routines find their object.
//
// To write a property or call a method, application code sets CurrentObject, stores
// the value and calls the routine that applies it; to read one, it sets ReadObject,
// calls the routine that refreshes the field, then reads the field. The two are
// independent.
#pragma once

#include <cstdio>
#include <cstdlib>

// One pair per thread: the multimedia timer's thread selects objects too, and must
// never redirect a property access that the GUI thread is in the middle of.
extern thread_local void* CurrentObject;
extern thread_local void* ReadObject;

namespace object_pointers_detail {
[[noreturn]] inline void NoObject(const char* which) {
  std::fprintf(stderr, "veldraw: a run-time routine was called with no %s set\n", which);
  std::abort();
}
}  // namespace object_pointers_detail

// The object that CurrentObject designates, as the record type the routine works on.
template <class T>
T& CurrentAs() {
  if (!CurrentObject) object_pointers_detail::NoObject("CurrentObject");
  return *static_cast<T*>(CurrentObject);
}

template <class T>
T& ReadAs() {
  if (!ReadObject) object_pointers_detail::NoObject("ReadObject");
  return *static_cast<T*>(ReadObject);
}
