// The resource compiler's core: from a list of (type, name, file bytes) to the C++
// source that embeds them and registers them with the resource module.
//
// Like the platform's resource compiler, a BITMAP becomes one RT_BITMAP resource
// holding the packed DIB (the file without its 14-byte header), and an ICON becomes
// one RT_ICON resource per image, numbered from 1 across the whole list, plus one
// RT_GROUP_ICON under the given name that lists them. Names are stored upper-case;
// a name of decimal digits, or "#" and digits, is an integer id instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct Input {
  std::string type;  // BITMAP or ICON, in any case
  std::string name;
  std::string path;  // for messages and the generated comments
  std::vector<uint8_t> bytes;
};

// A name as stored: an upper-case string, or an integer id when the string is empty.
struct Name {
  std::string text;
  uint16_t id = 0;

  bool operator==(const Name&) const = default;
};

struct Resource {
  uint16_t type;  // RT_BITMAP, RT_ICON, ... or 0 for a type named by typeName
  Name name;
  std::vector<uint8_t> bytes;
  std::string origin;    // for the comment above its array
  std::string typeName;  // a user-defined type's upper-case name, when type is 0
};

struct Compiled {
  bool ok = false;
  std::vector<Resource> resources;  // when ok, in list order (a group after its images)
  std::string error;                // otherwise: "<path>: <reason>" ("<path>:<line>: <reason>" for scripts)
  std::vector<std::string> files;   // for scripts: every file read, for the build's dependencies
};

// The resources of one compilation: picture files turned into their resource forms,
// each (type, name) once. The Add functions return "" or the reason of a failure.
class ResourceSet {
 public:
  // A packed DIB (the BMP file without its file header).
  std::string AddBitmap(const Name& name, const std::vector<uint8_t>& file, const std::string& origin);
  // One RT_ICON a picture, numbered from 1 across the set, and their RT_GROUP_ICON.
  std::string AddIcon(const Name& name, const std::vector<uint8_t>& file, const std::string& origin);
  // A CUR file: one RT_CURSOR a picture (its hot spot, then the image), and their
  // RT_GROUP_CURSOR, whose entries give the width, the doubled height, planes and bit
  // count of each image.
  std::string AddCursor(const Name& name, const std::vector<uint8_t>& file, const std::string& origin);
  std::string Add(Resource resource);

  std::vector<Resource>& resources() { return resources_; }

 private:
  std::vector<Resource> resources_;
  uint32_t nextIconId_ = 1;
  uint32_t nextCursorId_ = 1;
};

// How a resource is named in messages: its name or its id.
std::string Describe(const Name& name);

// Checks the inputs and turns them into resources.
Compiled CompileResources(const std::vector<Input>& inputs);

// The C++ source that embeds `resources` and registers their table.
std::string GenerateSource(const std::vector<Resource>& resources);

}  // namespace rescomp
