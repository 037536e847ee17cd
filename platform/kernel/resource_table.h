// The program's embedded resources, as FindResourceA sees them.
//
// The resource compiler (tools/rescomp) turns the program's resource list into a
// source file of byte arrays and one table of entries, which registers itself from
// a static initializer. Tests register tables of their own at run time. Every table
// is taken as part of the one module, the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kernel {

// A type or a name is either a string (upper-case, as the resource compiler stores
// it) or, when the string is null, a 16-bit id.
struct ResourceEntry {
  const char* type_name;
  uint16_t type_id;
  const char* name;
  uint16_t id;
  const uint8_t* data;
  uint32_t size;
};

// Adds a table. The entries and everything they point to must outlive it. A lookup
// searches the most recent table first, so a later table can shadow an entry.
void RegisterResources(const ResourceEntry* entries, size_t count);

// Removes a table given by the pointer it was registered with. Handles found in it
// stop being valid.
void UnregisterResources(const ResourceEntry* entries);

}  // namespace kernel
