// rescomp: the build-time resource compiler.
//
//   rescomp -o <out.cpp> <type> <name> <file> [<type> <name> <file> ...]
//
// Reads and checks each file, then writes a C++ source that embeds them all (see
// compiler.h). A malformed or unreadable file fails the build with its path and
// the reason.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiler.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: rescomp -o <out.cpp> <type> <name> <file> [<type> <name> <file> ...]\n");
  return 2;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes beside the target and renames, so an interrupted run leaves no half file
// that the next build would take as up to date.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size()))) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::string(argv[1]) != "-o" || (argc - 3) % 3 != 0) return Usage();
  const std::string output_path = argv[2];

  std::vector<rescomp::Input> inputs;
  for (int i = 3; i < argc; i += 3) {
    rescomp::Input input{argv[i], argv[i + 1], argv[i + 2], {}};
    if (!ReadFile(input.path, &input.bytes)) {
      std::fprintf(stderr, "rescomp: error: %s: cannot read the file\n", input.path.c_str());
      return 1;
    }
    inputs.push_back(std::move(input));
  }

  const rescomp::Compiled compiled = rescomp::CompileResources(inputs);
  if (!compiled.ok) {
    std::fprintf(stderr, "rescomp: error: %s\n", compiled.error.c_str());
    return 1;
  }
  if (!WriteFile(output_path, rescomp::GenerateSource(compiled.resources))) {
    std::fprintf(stderr, "rescomp: error: %s: cannot write the file\n", output_path.c_str());
    return 1;
  }
  return 0;
}
