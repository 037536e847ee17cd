/*
 * Turns a resource script and the headers it includes into one flat list of tokens with macros
 * expanded. Preprocess runs a Preprocessor once: ProcessFile splits a file into logical lines,
 * hands directives to Directive, and tokenizes and expands the rest into out_. An #include goes
 * from Directive back into ProcessFile, so macros, open conditionals and the code page are shared
 * state that runs on across files. #if lines pass through Condition, which expands them and leaves
 * the arithmetic to ConditionEvaluator. Errors are thrown as ScriptError with a file and line.
 */
#include "preprocessor.h"

#include <algorithm>
#include <map>
#include <set>

namespace rescomp {
namespace {

// The script itself is depth 0, so a chain of 32 includes passes and the 33rd fails; a header that
// includes itself without a guard ends here.
constexpr int kMaxIncludeDepth = 32;
// Nesting of parentheses and unary operators in #if, and the tokens that the macros of
// one line may expand to: scripts stay far below both, and a malicious one is stopped
// before it exhausts the stack or the memory.
constexpr int kMaxExpressionDepth = 256;
constexpr size_t kMaxExpansion = 1 << 20;

struct Macro {
  // Set when a '(' touches the name in the #define; it tells a macro with an empty parameter list,
  // F(), from a plain one.
  bool functionLike = false;
  std::vector<std::string> params;
  std::vector<Token> body;
};

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The C library's headers declare nothing a script can use. The platform's headers
// leave them out when RC_INVOKED is defined; ours include them unguarded, so an
// <include> of one that the include folders lack is skipped.
bool IsCLibraryHeader(const std::string& name) {
  static const char* const kNames[] = {"assert.h", "ctype.h",  "errno.h",  "float.h",  "limits.h",  "locale.h",
                                       "math.h",   "setjmp.h", "signal.h", "stdarg.h", "stdbool.h", "stddef.h",
                                       "stdint.h", "stdio.h",  "stdlib.h", "string.h", "time.h",    "wchar.h"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// Compares the ending without regard to case, so RESOURCE.H counts as a header. ProcessFile takes
// just the directives from such an included file, since C declarations are not script statements.
bool EndsWithHeaderExtension(const std::string& path) {
  auto ends = [&](const char* ext) {
    const std::string e = ext;
    if (path.size() < e.size()) return false;
    std::string tail = path.substr(path.size() - e.size());
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return tail == e;
  };
  return ends(".h") || ends(".c") || ends(".hpp");
}

// One logical line: its text with comments blanked and splices joined, and the
// physical line it starts on.
struct Line {
  std::string text;
  int number = 0;
};

// Blanks comments (keeping newlines, so line numbers hold) and joins spliced lines.
std::vector<Line> LogicalLines(const std::string& file, const std::string& source) {
  std::string text;
  text.reserve(source.size());
  enum { kCode, kString, kBlock, kLineComment } state = kCode;
  int line = 1;
  int commentStart = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '\n') ++line;
    switch (state) {
      case kCode:
        if (c == '"') {
          state = kString;
          text += c;
        } else if (c == '/' && next == '*') {
          state = kBlock;
          commentStart = line;
          // Blanks take the comment's place, so the words on either side of it stay separate
          // tokens.
          text += "  ";
          ++i;
        } else if (c == '/' && next == '/') {
          state = kLineComment;
          ++i;
        } else {
          text += c;
        }
        break;
      case kString:
        text += c;
        // Copies an escaped character along with its backslash, so \" does not close the string. A
        // newline is left for the next round, where it is counted.
        if (c == '\\' && next != '\n' && next != '\0') {
          text += next;
          ++i;
        } else if (c == '"' || c == '\n') {
          state = kCode;
        }
        break;
      case kBlock:
        if (c == '*' && next == '/') {
          state = kCode;
          text += "  ";
          ++i;
        } else {
          text += c == '\n' ? '\n' : ' ';
        }
        break;
      case kLineComment:
        if (c == '\n') {
          state = kCode;
          text += c;
        }
        break;
    }
  }
  if (state == kBlock) throw ScriptError{file, commentStart, "unterminated comment"};

  std::vector<Line> lines;
  size_t start = 0;
  int number = 1;
  Line current;
  bool continuing = false;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    // The carriage return goes first; otherwise a backslash before CR LF would not be the last
    // character and the splice would be missed.
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    if (!continuing) current = Line{"", number};
    const bool splice = !piece.empty() && piece.back() == '\\';
    if (splice) piece.pop_back();
    current.text += piece;
    continuing = splice;
    if (!splice) lines.push_back(current);
    ++number;
    start = end + 1;
  }
  // A backslash on the last line leaves a line still open, which would be lost without this.
  if (continuing) lines.push_back(current);
  return lines;
}

// Splits one logical line into tokens, all stamped with the same file and line. The reading
// methods take the index where a token starts and return the index after it. The utf8 flag is
// copied to string tokens, so that a later conversion knows how to read their bytes.
class Lexer {
 public:
  Lexer(const std::string& file, int line, bool utf8) : file_(file), line_(line), utf8_(utf8) {}

  std::vector<Token> Tokenize(const std::string& text) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      Token token;
      token.file = file_;
      token.line = line_;
      // Tested before identifiers, or the L would become a name of its own in front of a plain
      // string.
      if ((c == 'L' || c == 'l') && i + 1 < text.size() && text[i + 1] == '"') {
        token.wide = true;
        ++i;
        i = String(text, i, &token);
      } else if (c == '"') {
        i = String(text, i, &token);
      } else if (c == '\'') {
        i = Character(text, i, &token);
      } else if (IsIdentStart(c)) {
        size_t end = i;
        while (end < text.size() && IsIdentChar(text[end])) ++end;
        token.kind = TokenKind::kIdentifier;
        token.text = text.substr(i, end - i);
        i = end;
      } else if (IsDigit(c)) {
        i = Number(text, i, &token);
      } else {
        // Operators of two characters win over their first character, so >= is not split into >
        // and =.
        static const char* const kPairs[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "##"};
        token.kind = TokenKind::kPunct;
        token.text = std::string(1, c);
        for (const char* pair : kPairs) {
          if (text.compare(i, 2, pair) == 0) token.text = pair;
        }
        i += token.text.size();
      }
      out.push_back(std::move(token));
    }
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError{file_, line_, reason}; }

  size_t Number(const std::string& text, size_t i, Token* token) const {
    token->kind = TokenKind::kNumber;
    size_t end = i;
    uint64_t value = 0;
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      end = i + 2;
      if (end >= text.size() || HexValue(text[end]) < 0) Fail("malformed number");
      for (; end < text.size() && HexValue(text[end]) >= 0; ++end)
        value = value * 16 + static_cast<uint64_t>(HexValue(text[end]));
    } else {
      for (; end < text.size() && IsDigit(text[end]); ++end)
        value = value * 10 + static_cast<uint64_t>(text[end] - '0');
    }
    while (end < text.size() && (text[end] == 'L' || text[end] == 'l' || text[end] == 'U' || text[end] == 'u')) {
      if (text[end] == 'L' || text[end] == 'l') token->isLong = true;
      ++end;
    }
    // A letter or digit left after the suffixes, as in 12ab, makes the number malformed instead of
    // starting a new token.
    if (end < text.size() && IsIdentChar(text[end])) Fail("malformed number \"" + text.substr(i, end - i + 1) + "\"");
    // Keeps the low 32 bits as an unsigned value, so 0xFFFFFFFF stays 4294967295 and 0x100000001
    // becomes 1.
    token->number = static_cast<int64_t>(value & 0xFFFFFFFFu);
    token->text = text.substr(i, end - i);
    return end;
  }

  // An escape after the backslash at text[i]; returns the index after it.
  size_t Escape(const std::string& text, size_t i, std::string* out) const {
    ++i;
    // A backslash at the end of the text adds nothing; the caller then finds no closing quote and
    // fails.
    if (i >= text.size()) return i;
    const char c = text[i];
    switch (c) {
      case 'n':
        *out += '\n';
        return i + 1;
      case 't':
        *out += '\t';
        return i + 1;
      case 'r':
        *out += '\r';
        return i + 1;
      case 'a':
        *out += '\a';
        return i + 1;
      case 'b':
        *out += '\b';
        return i + 1;
      case 'f':
        *out += '\f';
        return i + 1;
      case 'v':
        *out += '\v';
        return i + 1;
      case 'x':
      case 'X': {
        unsigned value = 0;
        size_t end = i + 1;
        // Takes at most two digits: \x414 is the byte 0x41 followed by the character 4.
        for (; end < text.size() && end < i + 3 && HexValue(text[end]) >= 0; ++end)
          value = value * 16 + static_cast<unsigned>(HexValue(text[end]));
        if (end == i + 1) Fail("malformed \\x escape");
        *out += static_cast<char>(value);
        return end;
      }
      default:
        if (c >= '0' && c <= '7') {
          unsigned value = 0;
          size_t end = i;
          // Takes up to three octal digits: \101 gives 65, 'A', and \777 is 511, of which the mask
          // below keeps 255.
          for (; end < text.size() && end < i + 3 && text[end] >= '0' && text[end] <= '7'; ++end)
            value = value * 8 + static_cast<unsigned>(text[end] - '0');
          *out += static_cast<char>(value & 0xFF);
          return end;
        }
        *out += c;
        return i + 1;
    }
  }

  // A string literal starting at the quote at text[i]; "" stands for one quote.
  size_t String(const std::string& text, size_t i, Token* token) const {
    token->kind = TokenKind::kString;
    token->utf8 = utf8_;
    ++i;
    for (;;) {
      if (i >= text.size()) Fail("unterminated string");
      const char c = text[i];
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          token->text += '"';
          i += 2;
          continue;
        }
        return i + 1;
      }
      if (c == '\\') {
        i = Escape(text, i, &token->text);
        continue;
      }
      token->text += c;
      ++i;
    }
  }

  // A character constant becomes a number token, so it can stand where a number can, in #if too:
  // 'A' is 65. It has to hold one byte once escapes are resolved, which refuses a character of
  // several UTF-8 bytes.
  size_t Character(const std::string& text, size_t i, Token* token) const {
    token->kind = TokenKind::kNumber;
    std::string value;
    ++i;
    if (i < text.size() && text[i] == '\\') {
      i = Escape(text, i, &value);
    } else if (i < text.size()) {
      value += text[i++];
    }
    if (i >= text.size() || text[i] != '\'' || value.size() != 1) Fail("malformed character constant");
    // Goes through unsigned char, or bytes from 0x80 up would turn negative where char is signed.
    token->number = static_cast<unsigned char>(value[0]);
    token->text = "'" + value + "'";
    return i + 1;
  }

  std::string file_;
  int line_;
  bool utf8_;
};

// Integer expressions of #if and #elif, over tokens whose macros are expanded; an
// identifier that is left is 0, as in C.
class ConditionEvaluator {
 public:
  ConditionEvaluator(const std::vector<Token>& tokens, const std::string& file, int line)
      : tokens_(tokens), file_(file), line_(line) {}

  // Meant for one call per object, as pos_ is not reset. Tokens left over after a complete
  // expression, as in 1 2, are an error.
  int64_t Evaluate() {
    if (tokens_.empty()) Fail("#if without an expression");
    const int64_t value = Conditional();
    if (pos_ != tokens_.size()) Fail("unexpected \"" + tokens_[pos_].text + "\" in #if expression");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError{file_, line_, reason}; }
  bool Peek(const char* punct) const {
    return pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::kPunct && tokens_[pos_].text == punct;
  }
  bool Accept(const char* punct) {
    if (!Peek(punct)) return false;
    ++pos_;
    return true;
  }

  // The weakest operator, ?:, sits above Binary. The second branch is again a Conditional, so a ?
  // b : c ? d : e groups to the right.
  int64_t Conditional() {
    const int64_t condition = Binary(0);
    if (!Accept("?")) return condition;
    const int64_t a = Conditional();
    if (!Accept(":")) Fail("missing ':' in #if expression");
    const int64_t b = Conditional();
    return condition ? a : b;
  }

  static int Precedence(const std::string& op) {
    static const std::map<std::string, int> kTable = {{"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
                                                      {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
                                                      {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
    const auto it = kTable.find(op);
    // -1 marks a token that is no binary operator, such as ) or ?, and makes Binary hand back to
    // its caller.
    return it == kTable.end() ? -1 : it->second;
  }

  // Precedence climbing. The right side is read with the next higher minimum, so equal operators
  // group to the left: in 10 - 4 - 3 the inner call takes 4 and stops at the second minus, giving
  // 6 and then 3. In 1 + 2 * 3 it goes on through the * and returns 6.
  int64_t Binary(int minimum) {
    int64_t left = Unary();
    for (;;) {
      if (pos_ >= tokens_.size() || tokens_[pos_].kind != TokenKind::kPunct) return left;
      const std::string op = tokens_[pos_].text;
      const int precedence = Precedence(op);
      if (precedence < 0 || precedence < minimum) return left;
      ++pos_;
      const int64_t right = Binary(precedence + 1);
      left = Apply(op, left, right);
    }
  }

  int64_t Apply(const std::string& op, int64_t a, int64_t b) const {
    if (op == "||") return a || b;
    if (op == "&&") return a && b;
    if (op == "|") return a | b;
    if (op == "^") return a ^ b;
    if (op == "&") return a & b;
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    // Counts outside 0 to 62 give 0, because shifting a 64-bit value by 64 or more, or by a
    // negative count, is undefined in C++.
    if (op == "<<") return b < 0 || b > 62 ? 0 : a << b;
    if (op == ">>") return b < 0 || b > 62 ? 0 : a >> b;
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (b == 0) Fail("division by zero in #if expression");
    return op == "/" ? a / b : a % b;
  }

  int64_t Unary() {
    // Parentheses and chained signs recurse through here, so depth_ measures their nesting. It
    // goes down again on a normal return; a throw abandons the evaluator.
    if (++depth_ > kMaxExpressionDepth) Fail("#if expression nested too deeply");
    const int64_t value = UnaryTerm();
    --depth_;
    return value;
  }

  int64_t UnaryTerm() {
    if (Accept("!")) return !Unary();
    if (Accept("-")) return -Unary();
    if (Accept("+")) return Unary();
    if (Accept("~")) return ~Unary();
    if (Accept("(")) {
      const int64_t value = Conditional();
      if (!Accept(")")) Fail("missing ')' in #if expression");
      return value;
    }
    if (pos_ >= tokens_.size()) Fail("incomplete #if expression");
    const Token& token = tokens_[pos_++];
    if (token.kind == TokenKind::kNumber) return token.number;
    if (token.kind == TokenKind::kIdentifier) return 0;
    Fail("unexpected \"" + token.text + "\" in #if expression");
  }

  // The tokens must outlive the evaluator, as the local vector in Condition does.
  const std::vector<Token>& tokens_;
  std::string file_;
  int line_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// Carries the state of one run. It holds references to the include folders and the reader, so both
// must outlive it, and Run moves the result out, so an object serves one run.
class Preprocessor {
 public:
  Preprocessor(const std::vector<std::string>& includeDirs, const FileReader& read)
      : includeDirs_(includeDirs), read_(read) {
    Define("RC_INVOKED", "1");
    Define("_WIN32", "1");
  }

  Preprocessed Run(const std::string& path) {
    ProcessFile(path, "", 0, 0);
    return std::move(out_);
  }

 private:
  // One open #if. parentActive is whether the text around it is in use, active whether the current
  // branch is, and taken whether a branch has been chosen, after which later #elif and #else
  // branches stay off.
  struct Conditional {
    bool parentActive;
    bool active;
    bool taken;
    bool seenElse;
    int line;
  };

  void Define(const std::string& name, const std::string& value) {
    Macro macro;
    macro.body = Lexer("<built-in>", 0, false).Tokenize(value);
    macros_[name] = macro;
  }

  // fromFile and fromLine name the #include that led here, so that a failure to open is reported
  // at that line; an empty fromFile marks the script itself.
  void ProcessFile(const std::string& path, const std::string& fromFile, int fromLine, int depth) {
    if (depth > kMaxIncludeDepth) throw ScriptError{fromFile, fromLine, "#include nested too deeply"};
    const std::optional<std::vector<uint8_t>> bytes = read_(path);
    if (!bytes) {
      if (fromFile.empty()) throw ScriptError{path, 0, "cannot read the file"};
      throw ScriptError{fromFile, fromLine, "cannot open \"" + path + "\""};
    }
    // Recorded after a successful read and once per inclusion, so a header included twice is
    // listed twice.
    out_.files.push_back(path);
    const bool directivesOnly = depth > 0 && EndsWithHeaderExtension(path);
    const std::string source(bytes->begin(), bytes->end());
    const std::vector<Line> lines = LogicalLines(path, source);
    const size_t conditionalBase = conditionals_.size();
    for (const Line& line : lines) {
      size_t first = line.text.find_first_not_of(" \t\f\v");
      if (first != std::string::npos && line.text[first] == '#') {
        // Directives are handled even in a skipped branch, since its nested #if and #endif must be
        // paired to find where the branch ends.
        Directive(path, line, first + 1, depth);
        continue;
      }
      if (!Active() || directivesOnly || first == std::string::npos) continue;
      std::vector<Token> tokens = Lexer(path, line.number, utf8_).Tokenize(line.text);
      // The expansion count starts anew for each line, and site_ tells Fail which line to name.
      expanded_ = 0;
      site_ = {path, line.number, ""};
      std::vector<Token> expanded = Expand(tokens, {});
      for (Token& token : expanded) {
        // Tokens from a macro body carry the place of the #define; they are restamped with the
        // line that used the macro, where later messages then point.
        token.file = path;
        token.line = line.number;
        out_.tokens.push_back(std::move(token));
      }
    }
    // More entries than at the start means an #if of this file is still open; the innermost one is
    // reported.
    if (conditionals_.size() > conditionalBase) {
      throw ScriptError{path, conditionals_.back().line, "#if without #endif"};
    }
  }

  bool Active() const { return conditionals_.empty() || conditionals_.back().active; }

  // Returns the first candidate the reader can read. A quoted name is tried beside the including
  // file before the include folders, an absolute path just as given. The contents are dropped here
  // and ProcessFile reads them again.
  std::optional<std::string> FindInclude(const std::string& name, bool quoted, const std::string& from) const {
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '/') {
      candidates.push_back(name);
    } else {
      if (quoted) candidates.push_back(JoinPath(DirectoryOf(from), name));
      for (const std::string& dir : includeDirs_) candidates.push_back(JoinPath(dir, name));
    }
    for (const std::string& candidate : candidates) {
      if (read_(candidate)) return candidate;
    }
    return std::nullopt;
  }

  // start is the index after the #, and blanks between it and the name are allowed. Conditionals
  // are dealt with first, ahead of the Active test that drops other directives in a skipped
  // branch.
  void Directive(const std::string& file, const Line& line, size_t start, int depth) {
    const std::string& text = line.text;
    size_t i = start;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t end = i;
    while (end < text.size() && IsIdentChar(text[end])) ++end;
    const std::string name = text.substr(i, end - i);
    const std::string rest = text.substr(end);
    auto fail = [&](const std::string& reason) -> void { throw ScriptError{file, line.number, reason}; };

    if (name == "if" || name == "ifdef" || name == "ifndef") {
      bool value = false;
      // In a skipped branch the condition is not evaluated, so a malformed one causes no error;
      // the entry is still pushed to pair with its #endif.
      if (Active()) {
        if (name == "if") {
          value = Condition(file, line.number, rest);
        } else {
          const std::vector<Token> tokens = Lexer(file, line.number, false).Tokenize(rest);
          if (tokens.size() != 1 || tokens[0].kind != TokenKind::kIdentifier) fail("#" + name + " takes one name");
          value = macros_.count(tokens[0].text) != 0;
          if (name == "ifndef") value = !value;
        }
      }
      // Active() still speaks of the surrounding text here, since the values are computed before
      // the push.
      conditionals_.push_back(Conditional{Active(), Active() && value, Active() && value, false, line.number});
      return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
      if (conditionals_.empty()) fail("#" + name + " without #if");
      Conditional& c = conditionals_.back();
      if (name == "endif") {
        conditionals_.pop_back();
        return;
      }
      if (c.seenElse) fail("#" + name + " after #else");
      if (name == "else") {
        c.seenElse = true;
        c.active = c.parentActive && !c.taken;
        c.taken = true;
        return;
      }
      // Once a branch has been taken the condition is not evaluated, so #if 1 followed by #elif
      // 1/0 raises no error.
      const bool value = c.parentActive && !c.taken && Condition(file, line.number, rest);
      c.active = value;
      c.taken = c.taken || value;
      return;
    }
    if (!Active()) return;

    if (name == "include") {
      size_t p = rest.find_first_not_of(" \t");
      if (p == std::string::npos) fail("#include without a file");
      const char open = rest[p];
      const char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
      // The name is taken literally: macros are not expanded in it, and text after the closing
      // mark is ignored.
      const size_t q = close ? rest.find(close, p + 1) : std::string::npos;
      if (q == std::string::npos) fail("#include expects \"file\" or <file>");
      const std::string target = rest.substr(p + 1, q - p - 1);
      const std::optional<std::string> found = FindInclude(target, open == '"', file);
      if (!found && open == '<' && IsCLibraryHeader(target)) return;
      if (!found) fail("cannot find the include file \"" + target + "\"");
      ProcessFile(*found, file, line.number, depth + 1);
      return;
    }
    if (name == "define") {
      DefineDirective(file, line.number, rest);
      return;
    }
    if (name == "undef") {
      const std::vector<Token> tokens = Lexer(file, line.number, false).Tokenize(rest);
      if (tokens.size() != 1 || tokens[0].kind != TokenKind::kIdentifier) fail("#undef takes one name");
      macros_.erase(tokens[0].text);
      return;
    }
    if (name == "pragma") {
      const std::vector<Token> tokens = Lexer(file, line.number, false).Tokenize(rest);
      if (!tokens.empty() && tokens[0].text == "code_page") {
        if (tokens.size() != 4 || tokens[1].text != "(" || tokens[3].text != ")") fail("malformed #pragma code_page");
        if (tokens[2].kind == TokenKind::kIdentifier && tokens[2].text == "DEFAULT") {
          utf8_ = false;
        } else if (tokens[2].kind == TokenKind::kNumber && (tokens[2].number == 65001 || tokens[2].number == 1252)) {
          utf8_ = tokens[2].number == 65001;
        } else {
          fail("code page " + tokens[2].text + " is not supported (1252 or 65001)");
        }
      }
      return;
    }
    if (name == "error") fail("#error" + rest);
    // A lone # is a null directive as in C, and #line is ignored, so messages keep the physical
    // line numbers.
    if (name == "line" || name.empty()) return;
    fail("unknown directive #" + name);
  }

  bool Condition(const std::string& file, int line, const std::string& text) {
    std::vector<Token> tokens = Lexer(file, line, false).Tokenize(text);
    // defined X and defined(X) are resolved before any expansion.
    std::vector<Token> resolved;
    for (size_t i = 0; i < tokens.size(); ++i) {
      // Expansion first would replace the name by its value: with X defined as 1, defined(X) would
      // become defined(1) and fail below.
      if (tokens[i].kind == TokenKind::kIdentifier && tokens[i].text == "defined") {
        size_t j = i + 1;
        const bool paren = j < tokens.size() && tokens[j].text == "(";
        if (paren) ++j;
        if (j >= tokens.size() || tokens[j].kind != TokenKind::kIdentifier)
          throw ScriptError{file, line, "defined expects a name"};
        Token value = tokens[j];
        value.kind = TokenKind::kNumber;
        value.number = macros_.count(tokens[j].text) ? 1 : 0;
        value.text = value.number ? "1" : "0";
        if (paren && (j + 1 >= tokens.size() || tokens[j + 1].text != ")"))
          throw ScriptError{file, line, "missing ')' after defined"};
        i = paren ? j + 1 : j;
        resolved.push_back(value);
        continue;
      }
      resolved.push_back(tokens[i]);
    }
    expanded_ = 0;
    site_ = {file, line, ""};
    const std::vector<Token> expanded = Expand(resolved, {});
    return ConditionEvaluator(expanded, file, line).Evaluate() != 0;
  }

  void DefineDirective(const std::string& file, int line, const std::string& rest) {
    size_t i = rest.find_first_not_of(" \t");
    if (i == std::string::npos || !IsIdentStart(rest[i])) throw ScriptError{file, line, "#define expects a name"};
    size_t end = i;
    while (end < rest.size() && IsIdentChar(rest[end])) ++end;
    const std::string name = rest.substr(i, end - i);
    Macro macro;
    size_t bodyStart = end;
    // The ( must touch the name: #define F(x) takes a parameter, while #define F (x) has the body
    // (x).
    if (end < rest.size() && rest[end] == '(') {
      macro.functionLike = true;
      const size_t close = rest.find(')', end);
      if (close == std::string::npos) throw ScriptError{file, line, "missing ')' in the parameters of " + name};
      const std::vector<Token> params = Lexer(file, line, false).Tokenize(rest.substr(end + 1, close - end - 1));
      // Even positions hold names and odd ones commas; the dots of a variadic macro arrive as
      // separate . tokens.
      for (size_t p = 0; p < params.size(); ++p) {
        if (p % 2 == 0 && params[p].kind == TokenKind::kIdentifier) {
          macro.params.push_back(params[p].text);
        } else if (p % 2 == 0 && params[p].text == ".") {
          throw ScriptError{file, line, "variadic macros are not supported"};
        } else if (p % 2 == 1 && params[p].text == ",") {
          continue;
        } else {
          throw ScriptError{file, line, "malformed parameters of " + name};
        }
      }
      bodyStart = close + 1;
    }
    // Tokenized now, so strings in the body keep the code page in force at the #define, and a
    // malformed token is reported there instead of at a use.
    macro.body = Lexer(file, line, utf8_).Tokenize(rest.substr(bodyStart));
    macros_[name] = std::move(macro);
  }

  // Errors of an expansion name the line being expanded.
  [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError{site_.file, site_.line, reason}; }

  // Replaces macros in `tokens`; `disabled` holds the macros being expanded, which
  // are not expanded again inside themselves.
  std::vector<Token> Expand(const std::vector<Token>& tokens, const std::set<std::string>& disabled) {
    std::vector<Token> out;
    for (size_t i = 0; i < tokens.size(); ++i) {
      const Token& token = tokens[i];
      // Names in disabled are treated like unknown ones and copied through, so #define A A yields
      // A instead of recursing.
      const auto it = token.kind == TokenKind::kIdentifier && !disabled.count(token.text) ? macros_.find(token.text)
                                                                                          : macros_.end();
      if (it == macros_.end()) {
        out.push_back(token);
        continue;
      }
      const Macro macro = it->second;
      expanded_ += macro.body.size();
      if (expanded_ > kMaxExpansion) Fail("macro expansion too large");
      // The set is copied per expansion, so the name is blocked inside its own body and usable
      // again after it.
      std::set<std::string> inner = disabled;
      inner.insert(token.text);
      if (!macro.functionLike) {
        std::vector<Token> body = Expand(macro.body, inner);
        out.insert(out.end(), body.begin(), body.end());
        continue;
      }
      // A function-like name without a ( after it is left as a plain identifier, as in C.
      if (i + 1 >= tokens.size() || tokens[i + 1].text != "(" || tokens[i + 1].kind != TokenKind::kPunct) {
        out.push_back(token);
        continue;
      }
      // The arguments, split at commas outside parentheses.
      std::vector<std::vector<Token>> args(1);
      int depth = 0;
      size_t j = i + 2;
      // Parentheses are counted so that F((a, b), c) has two arguments. The ) at depth 0 ends the
      // call, and j stays on it.
      for (; j < tokens.size(); ++j) {
        const Token& t = tokens[j];
        if (t.kind == TokenKind::kPunct && t.text == "(") ++depth;
        if (t.kind == TokenKind::kPunct && t.text == ")") {
          if (depth == 0) break;
          --depth;
        }
        if (t.kind == TokenKind::kPunct && t.text == "," && depth == 0) {
          args.emplace_back();
          continue;
        }
        args.back().push_back(t);
      }
      if (j >= tokens.size()) Fail("missing ')' in the call of " + token.text);
      // args starts with one empty entry, so F() looks like one argument; for a macro without
      // parameters it means none.
      if (macro.params.empty() && args.size() == 1 && args[0].empty()) args.clear();
      if (args.size() != macro.params.size()) {
        Fail(token.text + " takes " + std::to_string(macro.params.size()) + " arguments");
      }
      std::vector<Token> substituted;
      for (const Token& b : macro.body) {
        if (b.kind == TokenKind::kPunct && (b.text == "#" || b.text == "##")) {
          Fail("the # and ## operators are not supported (in " + token.text + ")");
        }
        const auto param = std::find(macro.params.begin(), macro.params.end(), b.text);
        if (b.kind == TokenKind::kIdentifier && param != macro.params.end()) {
          // Arguments are expanded with the outer set, so the inner call of F(F(1)) expands too;
          // the finished body is then scanned with the macro itself blocked.
          std::vector<Token> arg = Expand(args[static_cast<size_t>(param - macro.params.begin())], disabled);
          substituted.insert(substituted.end(), arg.begin(), arg.end());
        } else {
          substituted.push_back(b);
        }
      }
      std::vector<Token> body = Expand(substituted, inner);
      out.insert(out.end(), body.begin(), body.end());
      i = j;
    }
    return out;
  }

  const std::vector<std::string>& includeDirs_;
  const FileReader& read_;
  std::map<std::string, Macro> macros_;
  std::vector<Conditional> conditionals_;
  bool utf8_ = false;
  size_t expanded_ = 0;
  ScriptError site_;
  Preprocessed out_;
};

}  // namespace

std::string DirectoryOf(const std::string& path) {
  // A path without a slash gives an empty string, for which JoinPath returns the name alone,
  // relative to the current folder.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  // An absolute name ignores dir, and an empty dir adds no slash, which would turn a relative name
  // into an absolute one.
  if (dir.empty() || (!name.empty() && name[0] == '/')) return name;
  return dir + "/" + name;
}

Preprocessed Preprocess(const std::string& path, const std::vector<std::string>& includeDirs, const FileReader& read) {
  return Preprocessor(includeDirs, read).Run(path);
}

}  // namespace rescomp
