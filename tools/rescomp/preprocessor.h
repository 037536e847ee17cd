// The preprocessor of resource scripts, and the tokens it hands the statement parser.
//
// It does what the platform's resource compiler's preprocessor does for scripts:
// #include of "file" (looked up beside the including file, then in the include
// folders) and <file> (the include folders only), #define of object-like and
// function-like macros, #undef, #ifdef, #ifndef, #if and #elif with integer
// expressions and defined(), #else, #endif, #error, and #pragma code_page; C and C++
// comments; lines spliced by a backslash. As there, only the directives of an
// included .h or .c file count: its other lines (declarations) are skipped. Every
// token keeps the file and line it came from, for the messages.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rescomp {

// A script that cannot be compiled: the file and line, and the reason.
struct ScriptError {
  std::string file;
  int line = 0;
  std::string reason;

  std::string Message() const { return file + ":" + std::to_string(line) + ": " + reason; }
};

enum class TokenKind { kIdentifier, kNumber, kString, kPunct };

struct Token {
  TokenKind kind = TokenKind::kPunct;
  std::string text;     // identifier, punctuator, or the string's bytes (escapes resolved)
  int64_t number = 0;   // for numbers
  bool isLong = false;  // a number with an L suffix
  bool wide = false;    // an L"..." string
  bool utf8 = false;    // a string read under #pragma code_page(65001)
  std::string file;
  int line = 0;
};

// Reads a file's bytes, or nothing when it cannot be read.
using FileReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

struct Preprocessed {
  std::vector<Token> tokens;
  std::vector<std::string> files;  // every file read, the script first
};

// Preprocesses the script at `path`. Throws ScriptError.
Preprocessed Preprocess(const std::string& path, const std::vector<std::string>& includeDirs, const FileReader& read);

// The folder part of a path ("" for none) and a path joined to a folder.
std::string DirectoryOf(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace rescomp
