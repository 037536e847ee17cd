// rescomp: the build-time resource compiler.
//
//   rescomp -o <out.cpp> <type> <name> <file> [<type> <name> <file> ...]
//   rescomp -o <out.cpp> [-I <dir>]... [--depfile <out.d>] <script.rc>
//
// The first form reads and checks each picture file; the second compiles a resource
// script (script.h). Either writes a C++ source that embeds the resources (see
// compiler.h). A malformed or unreadable input fails the build with its path (and
// for scripts the line) and the reason. The depfile lists every file the script
// read, so that the build reruns the compiler when an included header changes.
#include <cstdio>
#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include "compiler.h"
#include "script.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: rescomp -o <out.cpp> <type> <name> <file> [<type> <name> <file> ...]\n"
               "       rescomp -o <out.cpp> [-I <dir>]... [--depfile <out.d>] <script.rc>\n");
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

bool EndsWithRc(const std::string& path) {
  return path.size() > 3 &&
         (path.compare(path.size() - 3, 3, ".rc") == 0 || path.compare(path.size() - 3, 3, ".RC") == 0);
}

// Make's rule syntax: blanks and '$' in paths are escaped.
std::string DepfilePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

int CompileScriptMain(const std::string& outputPath, int argc, char** argv) {
  std::vector<std::string> includeDirs;
  std::string depfile;
  std::string script;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-I" && i + 1 < argc) {
      includeDirs.push_back(argv[++i]);
    } else if (arg == "--depfile" && i + 1 < argc) {
      depfile = argv[++i];
    } else if (script.empty() && !arg.empty() && arg[0] != '-') {
      script = arg;
    } else {
      return Usage();
    }
  }
  if (script.empty()) return Usage();
  const rescomp::FileReader read = [](const std::string& path) -> std::optional<std::vector<uint8_t>> {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, &bytes)) return std::nullopt;
    return bytes;
  };
  const rescomp::Compiled compiled = rescomp::CompileScript(script, includeDirs, read);
  if (!compiled.ok) {
    std::fprintf(stderr, "%s\n", compiled.error.c_str());
    return 1;
  }
  if (!WriteFile(outputPath, rescomp::GenerateSource(compiled.resources))) {
    std::fprintf(stderr, "rescomp: error: %s: cannot write the file\n", outputPath.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string rule = DepfilePath(outputPath) + ":";
    for (const std::string& file : compiled.files) rule += " \\\n  " + DepfilePath(file);
    rule += "\n";
    if (!WriteFile(depfile, rule)) {
      std::fprintf(stderr, "rescomp: error: %s: cannot write the file\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[1]) != "-o") return Usage();
  const std::string outputPath = argv[2];
  const std::string third = argv[3];
  if (third == "-I" || third == "--depfile" || (argc == 4 && EndsWithRc(third))) {
    return CompileScriptMain(outputPath, argc, argv);
  }
  if ((argc - 3) % 3 != 0) return Usage();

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
  if (!WriteFile(outputPath, rescomp::GenerateSource(compiled.resources))) {
    std::fprintf(stderr, "rescomp: error: %s: cannot write the file\n", outputPath.c_str());
    return 1;
  }
  return 0;
}
