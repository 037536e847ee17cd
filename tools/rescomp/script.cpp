/*
 * Parses the preprocessed tokens of a resource script and lays out the binary resources that the
 * platform's loaders read. The parser is a single pass of recursive descent: Run hands over one
 * top-level statement at a time, and the method for its kind reads on through the shared cursor,
 * builds the bytes and stores the result in the shared resource set. Menus, version blocks and
 * dialog controls are parsed into memory first, because their binary form marks last items or
 * states counts and lengths. Strings are gathered over the whole script and written at the end. An
 * error is thrown as a ScriptError from wherever it is found, and CompileScript turns it into the
 * message of its result.
 */
#include "script.h"

#include <array>
#include <map>
#include <optional>

#include "binary_writer.h"
#include "win32/user.h"

namespace rescomp {
namespace {

// The platform's predefined type numbers (RT_MENU, RT_DIALOG and so on). Bitmaps, icons and
// cursors have no number here because Picture passes them to the resource set's own methods, which
// take no type.
constexpr uint16_t kRtMenu = 4;
constexpr uint16_t kRtDialog = 5;
constexpr uint16_t kRtString = 6;
constexpr uint16_t kRtAccelerator = 9;
constexpr uint16_t kRtRcdata = 10;
constexpr uint16_t kRtVersion = 16;
constexpr uint16_t kRtHtml = 23;
constexpr uint16_t kRtManifest = 24;

// Dialog styles that only templates use.
constexpr uint32_t kDsSetFont = 0x40;
constexpr uint32_t kDsFixedSys = 0x08;

// Standard menu template options.
constexpr uint16_t kMfEnd = 0x80;
constexpr uint16_t kMfHelp = 0x4000;
// MENUEX_TEMPLATE_ITEM flags.
constexpr uint16_t kMenuExPopup = 0x01;
// The same bit as kMfEnd, but it goes into a separate flags word of the extended item, whereas
// kMfEnd shares one word with the options of a standard item.
constexpr uint16_t kMenuExLast = 0x80;

// ACCELTABLEENTRY flags.
constexpr uint16_t kFVirtKey = 0x01;
constexpr uint16_t kFNoInvert = 0x02;
constexpr uint16_t kFShift = 0x04;
constexpr uint16_t kFControl = 0x08;
constexpr uint16_t kFAlt = 0x10;
// Set by Accelerators on the final entry; the table holds no count, so this bit is what ends it.
constexpr uint16_t kAccelLast = 0x80;

// Deeper nesting of expressions, menus or version blocks is refused before it can
// exhaust the stack; the loaders stop at a depth of 64 menus.
constexpr int kMaxNesting = 64;

// The first two fields of the fixed version block, its signature and its structure version.
// Readers check the signature before they use the rest.
constexpr uint32_t kVersionSignature = 0xFEEF04BD;
constexpr uint32_t kVersionStructure = 0x00010000;

// Folds ASCII letters only, whatever the locale. Bytes above 0x7F pass unchanged, so the bytes of
// a multi-byte character are not damaged.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The UTF-16 counterpart of Upper, for control texts given as bare words. It must fold the same
// letters as Upper, or an icon's name in a dialog would no longer match the name under which the
// icon was stored.
std::u16string Utf16Upper(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return s;
}

// An expression's value; NOT x gives no value but bits to clear, which styles take
// away from their defaults.
struct Value {
  // Held in 64 bits, but operators cut their results to 32 bits without a sign, so -1 is
  // 4294967295 here. Code that needs a signed number must convert it back, as Coordinate does.
  int64_t value = 0;
  uint32_t clear = 0;
  // One long operand makes the whole result long. It decides whether a number in raw data or in a
  // version VALUE takes four bytes or two.
  bool isLong = false;
};

// A control's text or an icon's name: a string or an ordinal.
struct TextArg {
  bool ordinal = false;
  uint16_t id = 0;
  std::u16string text;
};

// One item of a menu tree. The tree is complete before any byte is written, since the writers must
// know which item is the last of its level. A separator is an item with its text and id left
// empty.
struct MenuNode {
  bool popup = false;
  std::u16string text;
  // Written for plain items of both formats, but for popups only in MENUEX: a standard popup has
  // no id in its binary form.
  uint32_t id = 0;
  uint32_t options = 0;  // standard: MF_ bits; MENUEX: dwType
  uint32_t state = 0;    // MENUEX only
  uint32_t helpId = 0;   // MENUEX popups
  std::vector<MenuNode> children;
};

// One block or value of a version resource. A BLOCK keeps the defaults, so it is written as a text
// node with a value length of 0 and only its children carry data.
struct VersionNode {
  std::u16string key;
  bool text = true;
  std::vector<uint8_t> value;
  // Not always the size of the value in bytes: text counts UTF-16 units with the terminator,
  // binary data counts bytes. The text \"1.0\" has a length of 4 and a value of 8 bytes.
  uint16_t valueLength = 0;
  std::vector<VersionNode> children;
};

// Holds the tokens and the cursor for one script and is used for one Run. The include folders and
// the file reader are kept by reference, so the caller's objects must outlive the parser. The
// tokens do not change after construction, so pointers and references from Peek and Next stay good
// while the cursor moves, and the methods rely on that for their messages.
class ScriptParser {
 public:
  ScriptParser(std::vector<Token> tokens, const std::vector<std::string>& includeDirs, const FileReader& read,
               const std::string& path)
      : tokens_(std::move(tokens)), includeDirs_(includeDirs), read_(read), path_(path) {}

  void Run() {
    while (pos_ < tokens_.size()) Statement();
    // This has to wait for the last statement, because strings of one block of 16 ids may be
    // spread over several STRINGTABLE statements.
    EmitStringTables();
  }

  ResourceSet& set() { return set_; }

 private:
  // ---- tokens -------------------------------------------------------------
  [[noreturn]] void FailAt(const Token& token, const std::string& reason) const {
    throw ScriptError{token.file, token.line, reason};
  }
  [[noreturn]] void Fail(const std::string& reason) const {
    if (pos_ < tokens_.size()) FailAt(tokens_[pos_], reason);
    if (tokens_.empty()) throw ScriptError{path_, 1, reason};
    const bool saysWhere = reason.find("end of the file") != std::string::npos;
    FailAt(tokens_.back(), saysWhere ? reason : reason + " at the end of the file");
  }
  // Gives null past the end. IsWord and IsPunct accept that null, so the tests built on them are
  // simply false there.
  const Token* Peek(size_t ahead = 0) const { return pos_ + ahead < tokens_.size() ? &tokens_[pos_ + ahead] : nullptr; }
  const Token& Next() {
    if (pos_ >= tokens_.size()) Fail("unexpected end of the script");
    return tokens_[pos_++];
  }
  // The word must be passed in capitals, because only the token is folded. A quoted string does
  // not match, so a string that reads \"END\" cannot close a block.
  static bool IsWord(const Token* t, const char* word) {
    return t && t->kind == TokenKind::kIdentifier && Upper(t->text) == word;
  }
  static bool IsPunct(const Token* t, const char* p) { return t && t->kind == TokenKind::kPunct && t->text == p; }
  bool PeekWord(const char* word) const { return IsWord(Peek(), word); }
  bool PeekPunct(const char* p) const { return IsPunct(Peek(), p); }
  bool AcceptPunct(const char* p) {
    if (!PeekPunct(p)) return false;
    ++pos_;
    return true;
  }
  bool AcceptWord(const char* word) {
    if (!PeekWord(word)) return false;
    ++pos_;
    return true;
  }
  void ExpectComma() {
    if (!AcceptPunct(",")) Fail("expected ',' " + Found());
  }
  std::string Found() const {
    const Token* t = Peek();
    if (!t) return "before the end of the file";
    return "but found \"" + (t->kind == TokenKind::kString ? "\\\"" + t->text + "\\\"" : t->text) + "\"";
  }
  // The two spellings are interchangeable and are not paired: a block opened by BEGIN may be
  // closed by a brace.
  bool AtBlockStart() const { return PeekWord("BEGIN") || PeekPunct("{"); }
  bool AtBlockEnd() const { return PeekWord("END") || PeekPunct("}"); }
  void ExpectBegin() {
    if (!AtBlockStart()) Fail("expected BEGIN or '{' " + Found());
    ++pos_;
  }
  // Fails when no token is left, so a loop that runs until AcceptEnd cannot spin at the end of the
  // script, and its body may use the next token without testing it for null.
  bool AcceptEnd() {
    if (!Peek()) Fail("missing END");
    if (!AtBlockEnd()) return false;
    ++pos_;
    return true;
  }
  const Token& ExpectString(const char* what) {
    const Token* t = Peek();
    if (!t || t->kind != TokenKind::kString) Fail(std::string("expected ") + what + " " + Found());
    return Next();
  }

  // ---- expressions --------------------------------------------------------
  bool StartsExpression() const {
    const Token* t = Peek();
    if (!t) return false;
    if (t->kind == TokenKind::kNumber) return true;
    if (t->kind == TokenKind::kPunct) return t->text == "(" || t->text == "-" || t->text == "~" || t->text == "+";
    // Macros are already replaced, so another word here is a keyword or an undefined name and not
    // the start of a number.
    return IsWord(t, "NOT");
  }

  Value Expression() { return Binary(0); }

  // The order is C's, so 1 << 2 + 1 is 1 << 3, or 8. Other punctuation gives -1, which is how a
  // comma or a closing bracket ends an expression without being consumed.
  static int Precedence(const std::string& op) {
    if (op == "|") return 1;
    if (op == "^") return 2;
    if (op == "&") return 3;
    if (op == "<<" || op == ">>") return 4;
    if (op == "+" || op == "-") return 5;
    if (op == "*" || op == "/" || op == "%") return 6;
    return -1;
  }

  // Precedence climbing: it takes operators that bind at least as tightly as the minimum. The
  // right side is read with a minimum one higher, which makes equal operators group from the left.
  // In 10 - 4 - 3 the right side of the first minus stops at 4, so left becomes 6 and then 3.
  Value Binary(int minimum) {
    Value left = Unary();
    for (;;) {
      const Token* t = Peek();
      if (!t || t->kind != TokenKind::kPunct) return left;
      const int precedence = Precedence(t->text);
      if (precedence < 0 || precedence < minimum) return left;
      const Token& op = Next();
      const Value right = Binary(precedence + 1);
      Value out;
      // Bits to clear are gathered whatever the operator is. A NOT term adds 0 to the value, so 6
      // | NOT 2 gives the value 6 with clear 2, and a style that applies both ends up as 4.
      out.clear = left.clear | right.clear;
      out.isLong = left.isLong || right.isLong;
      const int64_t a = left.value;
      const int64_t b = right.value;
      if (op.text == "|") out.value = a | b;
      if (op.text == "^") out.value = a ^ b;
      if (op.text == "&") out.value = a & b;
      // A C++ shift by a negative count or by more than the width is undefined, so counts outside
      // 0 to 31 give 0. The cast to unsigned keeps bits pushed past the sign defined; the mask
      // below then drops what exceeds 32 bits.
      if (op.text == "<<") out.value = b < 0 || b > 31 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) << b);
      if (op.text == ">>") out.value = b < 0 || b > 31 ? 0 : a >> b;
      if (op.text == "+") out.value = a + b;
      if (op.text == "-") out.value = a - b;
      // Products wrap as the 32-bit result does; a quotient of -1 negates without the
      // overflow of the one 64-bit value that has no negation.
      if (op.text == "*") out.value = static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
      if (op.text == "/" || op.text == "%") {
        if (b == 0) FailAt(op, "division by zero");
        if (b == -1) out.value = op.text == "/" ? static_cast<int64_t>(0 - static_cast<uint64_t>(a)) : 0;
        else out.value = op.text == "/" ? a / b : a % b;
      }
      // Keeps results in 32 bits between operators: 2 - 3 becomes 0xFFFFFFFF, which is what a
      // 32-bit field stores for -1.
      out.value &= 0xFFFFFFFF;
      left = out;
    }
  }

  Value Unary() {
    // The depth counter is shared with menus and version blocks, so an expression inside a nested
    // menu has fewer levels left. Signs, NOT and brackets add a level, a long chain of operators
    // does not. A throw leaves the counter raised, which does no harm because the error ends the
    // parse.
    if (++depth_ > kMaxNesting) Fail("expression nested too deeply");
    const Value value = UnaryTerm();
    --depth_;
    return value;
  }

  Value UnaryTerm() {
    const Token* t = Peek();
    if (!t) Fail("expected a number");
    // NOT binds to the next term only, so NOT 4 | 1 clears 4 and sets 1. The operand's own clear
    // bits are kept as well, so a doubled NOT still clears the bits and does not set them again.
    if (IsWord(t, "NOT")) {
      ++pos_;
      const Value operand = Unary();
      Value out;
      out.clear = static_cast<uint32_t>(operand.value) | operand.clear;
      return out;
    }
    // The sign applies to the next term before any binary operator, and the term keeps its long
    // mark: -1L is still written as four bytes.
    if (IsPunct(t, "-") || IsPunct(t, "~") || IsPunct(t, "+")) {
      const std::string op = Next().text;
      Value operand = Unary();
      if (op == "-") operand.value = (-operand.value) & 0xFFFFFFFF;
      if (op == "~") operand.value = (~operand.value) & 0xFFFFFFFF;
      return operand;
    }
    if (IsPunct(t, "(")) {
      ++pos_;
      // A C cast such as (DWORD) or (int) in a header's constant is skipped.
      if (Peek() && Peek()->kind == TokenKind::kIdentifier && IsPunct(Peek(1), ")") && !IsWord(Peek(), "NOT")) {
        // The opening bracket is already taken, so these two tokens are the type's name and the
        // closing bracket. The cast then applies to the following term, with no change to its
        // value or width.
        pos_ += 2;
        return Unary();
      }
      const Value inner = Expression();
      if (!AcceptPunct(")")) Fail("expected ')' " + Found());
      return inner;
    }
    if (t->kind == TokenKind::kNumber) {
      ++pos_;
      Value out;
      out.value = t->number;
      out.isLong = t->isLong;
      return out;
    }
    // A defined macro would have been replaced before parsing, so a word left here can only be
    // reported.
    if (t->kind == TokenKind::kIdentifier) FailAt(*t, "\"" + t->text + "\" is not defined");
    Fail("expected a number " + Found());
  }

  // For places where clearing bits has no meaning. It also drops the long mark, so callers that
  // choose a width by the L suffix use Expression instead.
  int64_t Number() {
    const Value v = Expression();
    if (v.clear) Fail("NOT is only allowed in styles");
    return v.value;
  }

  int16_t Coordinate() {
    const Token* at = Peek();
    const int64_t v = Number();
    // Restores the sign that the 32-bit arithmetic dropped: -5 arrives as 4294967291 and becomes
    // -5 again. The range test must follow this step, or each negative coordinate would be
    // refused.
    const int64_t s = v >= 0x80000000LL ? v - 0x100000000LL : v;
    // The pointer cannot be null here, since Number has already thrown if there was no token.
    if (s < -32768 || s > 32767) FailAt(*at, "coordinate " + std::to_string(s) + " does not fit in 16 bits");
    return static_cast<int16_t>(s);
  }

  // ---- names --------------------------------------------------------------
  Name ResourceName() {
    // A bare word or a quoted string gives a text name in capitals, and anything else is read as
    // an id. A quoted \"12\" therefore stays a text name and is not the id 12.
    const Token* t = Peek();
    if (!t) Fail("expected a resource name");
    Name name;
    if (t->kind == TokenKind::kIdentifier && !IsWord(t, "NOT")) {
      name.text = Upper(Next().text);
      return name;
    }
    if (t->kind == TokenKind::kString) {
      name.text = Upper(ToAnsi(Next().text, t->utf8));
      // An empty text is how a Name says that it holds an id, so an empty string must not get
      // through: NameReference would write it as ordinal 0.
      if (name.text.empty()) FailAt(*t, "empty resource name");
      for (char c : name.text) {
        if (c < ' ' || c == '"' || c == '\\') FailAt(*t, "invalid character in resource name");
      }
      return name;
    }
    const Token& at = *t;
    const int64_t id = Number();
    if (id < 1 || id > 0xFFFF) FailAt(at, "resource id " + std::to_string(id) + " is not between 1 and 65535");
    name.id = static_cast<uint16_t>(id);
    return name;
  }

  TextOrOrdinal NameReference(const Name& name) {
    TextOrOrdinal out;
    if (name.text.empty()) {
      out.ordinal = true;
      out.value = name.id;
    } else {
      // The text was already brought to the ANSI code page by ResourceName, so it is not decoded
      // as UTF-8 even if the script was.
      out.text = ToUtf16(name.text, false);
    }
    return out;
  }

  std::u16string Text(const Token& t) const { return ToUtf16(t.text, t.utf8); }

  // Text that the binary layout ends with a zero (menu items, dialog strings, version
  // keys and values) cannot hold a zero of its own: a loader would stop there and read
  // the rest of the template as the next field.
  std::u16string TerminatedText(const Token& t) const {
    // An escape in the script can put a zero in the middle of a token's text. String tables and
    // raw data call Text instead, because their strings are counted or have no terminator.
    if (t.text.find('\0') != std::string::npos) FailAt(t, "this text cannot contain a zero character");
    return Text(t);
  }

  // The memory options of old scripts, which mean nothing here.
  void SkipMemoryOptions() {
    static const char* const kOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                           "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
    for (;;) {
      bool skipped = false;
      // Once one option is taken the others are not tried until the next round. The outer loop
      // goes on until a full round takes nothing, so options may come in any order and may repeat.
      for (const char* option : kOptions) skipped = skipped || AcceptWord(option);
      if (!skipped) return;
    }
  }

  // LANGUAGE, VERSION and CHARACTERISTICS, which only label resources. Their
  // arguments may name constants that the script never defines.
  bool SkipCommonStatement() {
    // Callers run this in a loop until it returns false, so several of these statements may follow
    // each other. The tokens are read past and nothing is stored.
    if (AcceptWord("LANGUAGE")) {
      SkipLoose();
      ExpectComma();
      SkipLoose();
      return true;
    }
    if (AcceptWord("VERSION") || AcceptWord("CHARACTERISTICS")) {
      SkipLoose();
      return true;
    }
    return false;
  }
  // A lone word is passed over without being looked up. Reading it as a number would fail, since
  // undefined names are errors in expressions.
  void SkipLoose() {
    if (Peek() && Peek()->kind == TokenKind::kIdentifier) {
      ++pos_;
      return;
    }
    Number();
  }

  std::string FilePath(const Token& t) {
    const std::string name = ToAnsi(t.text, t.utf8);
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '/') {
      candidates.push_back(name);
    } else {
      // The folder is that of the file in which the name was written, not of the main script, so a
      // script included from another folder finds its own files beside it. The include folders
      // follow in their given order, and the first file that can be read wins.
      candidates.push_back(JoinPath(DirectoryOf(t.file), name));
      for (const std::string& dir : includeDirs_) candidates.push_back(JoinPath(dir, name));
    }
    for (const std::string& candidate : candidates) {
      // Reading is the only test for existence that the reader offers. The bytes are dropped here,
      // and ReadNamedFile reads the chosen path again.
      if (read_(candidate)) return candidate;
    }
    FailAt(t, "cannot find the file \"" + name + "\"");
  }

  std::vector<uint8_t> ReadNamedFile(const Token& t, std::string* path) {
    *path = FilePath(t);
    std::optional<std::vector<uint8_t>> bytes = read_(*path);
    if (!bytes) FailAt(t, "cannot read \"" + *path + "\"");
    // Recorded only after a successful read. A file named by several statements is listed once for
    // each of them.
    files_.push_back(*path);
    return std::move(*bytes);
  }

  // The resource set reports a refusal as a non-empty text, and here it gains the file and line of
  // the statement that caused it.
  void Add(const Token& at, Resource resource) {
    const std::string error = set_.Add(std::move(resource));
    if (!error.empty()) FailAt(at, error);
  }

  std::string Origin(const Token& at, const std::string& what, const Name& name) const {
    return what + " " + Describe(name) + " at " + at.file + ":" + std::to_string(at.line);
  }

  // ---- statements ---------------------------------------------------------
  void Statement() {
    // Run calls this only while tokens remain, so there is a token to take. It is kept for the
    // message when the script ends right after a name.
    const Token& first = *Peek();
    // These keywords must be tried before ResourceName, which would accept them as ordinary text
    // names.
    if (AcceptWord("STRINGTABLE")) {
      StringTable();
      return;
    }
    if (SkipCommonStatement()) return;
    const Name name = ResourceName();
    const Token* typeToken = Peek();
    if (!typeToken) FailAt(first, "expected a resource type after " + Describe(name));
    const Token& type = Next();
    // The type is one plain number, not an expression. Its data is stored as given even when the
    // number is that of a known kind: a type of 4 followed by a block holds the listed values and
    // is not parsed as a menu.
    if (type.kind == TokenKind::kNumber) {
      const int64_t id = type.number;
      if (id < 1 || id > 0xFFFF) FailAt(type, "resource type " + std::to_string(id) + " is not between 1 and 65535");
      UserData(type, name, static_cast<uint16_t>(id), "");
      return;
    }
    if (type.kind != TokenKind::kIdentifier && type.kind != TokenKind::kString) {
      FailAt(type, "expected a resource type " + std::string("but found \"") + type.text + "\"");
    }
    const std::string keyword = Upper(type.kind == TokenKind::kString ? ToAnsi(type.text, type.utf8) : type.text);
    // Only bare words have a built-in meaning. A quoted \"ICON\" goes on to become a user type
    // with that name.
    if (type.kind == TokenKind::kIdentifier) {
      if (keyword == "BITMAP" || keyword == "ICON" || keyword == "CURSOR") return Picture(type, name, keyword);
      if (keyword == "MENU" || keyword == "MENUEX") return Menu(type, name, keyword == "MENUEX");
      if (keyword == "DIALOG" || keyword == "DIALOGEX") return Dialog(type, name, keyword == "DIALOGEX");
      if (keyword == "ACCELERATORS") return Accelerators(type, name);
      if (keyword == "VERSIONINFO") return VersionInfo(type, name);
      if (keyword == "RCDATA") return UserData(type, name, kRtRcdata, "");
      if (keyword == "HTML") return UserData(type, name, kRtHtml, "");
      if (keyword == "MANIFEST") return UserData(type, name, kRtManifest, "");
      if (keyword == "STRINGTABLE") FailAt(type, "STRINGTABLE takes no name");
    }
    if (keyword.empty()) FailAt(type, "empty resource type");
    for (char c : keyword) {
      if (c < ' ' || c == '"' || c == '\\') FailAt(type, "invalid character in resource type");
    }
    // Number 0 goes with a typeName and tells that the type is known by its text.
    UserData(type, name, 0, keyword);
  }

  void Picture(const Token& at, const Name& name, const std::string& keyword) {
    SkipMemoryOptions();
    const Token& file = ExpectString("a file name");
    std::string path;
    const std::vector<uint8_t> bytes = ReadNamedFile(file, &path);
    const std::string origin = path + " (" + at.file + ":" + std::to_string(at.line) + ")";
    std::string error;
    if (keyword == "BITMAP") error = set_.AddBitmap(name, bytes, origin);
    if (keyword == "ICON") error = set_.AddIcon(name, bytes, origin);
    if (keyword == "CURSOR") error = set_.AddCursor(name, bytes, origin);
    // The error concerns the contents of the picture, so it names that file, while its position is
    // the line in the script that refers to it.
    if (!error.empty()) FailAt(file, path + ": " + error);
  }

  // RCDATA and user types: a file, or a block of numbers (words, or double words
  // with an L suffix) and strings (ANSI, or UTF-16 for L"..."), with no terminators.
  void UserData(const Token& at, const Name& name, uint16_t type, const std::string& typeName) {
    SkipMemoryOptions();
    while (SkipCommonStatement()) {
    }
    Resource r{type, name, {}, Origin(at, typeName.empty() ? "RCDATA" : typeName, name), typeName};
    // A string straight after the options is a file name. Strings meant as data must stand inside
    // a block, so the two forms cannot be confused.
    if (Peek() && Peek()->kind == TokenKind::kString) {
      std::string path;
      r.bytes = ReadNamedFile(Next(), &path);
      r.origin += " from " + path;
      Add(at, std::move(r));
      return;
    }
    ExpectBegin();
    ByteWriter out;
    while (!AcceptEnd()) {
      const Token* t = Peek();
      if (t->kind == TokenKind::kString) {
        ++pos_;
        if (t->wide) {
          out.Utf16(Text(*t), false);
        } else {
          // The cast stops bytes above 0x7F from being taken as negative where char is signed.
          for (char c : ToAnsi(t->text, t->utf8)) out.U8(static_cast<unsigned char>(c));
        }
      } else {
        const Value v = Expression();
        if (v.clear) Fail("NOT is only allowed in styles");
        // The width follows the suffix and not the size of the number, and no padding is added: a
        // block of 1, 2L, 3 takes 2 + 4 + 2 = 8 bytes.
        if (v.isLong) {
          out.U32(static_cast<uint32_t>(v.value));
        } else {
          out.U16(static_cast<uint32_t>(v.value));
        }
      }
      // A comma is required between items, but one before the end of the block is accepted,
      // because the loop tests for the end again after it.
      if (!AtBlockEnd()) ExpectComma();
    }
    r.bytes = std::move(out.bytes());
    Add(at, std::move(r));
  }

  // ---- string tables ------------------------------------------------------
  void StringTable() {
    SkipMemoryOptions();
    while (SkipCommonStatement()) {
    }
    ExpectBegin();
    while (!AcceptEnd()) {
      const Token& at = *Peek();
      const int64_t id = Number();
      if (id < 0 || id > 0xFFFF) FailAt(at, "string id " + std::to_string(id) + " is not between 0 and 65535");
      // The comma is optional. The id's expression ends at the string anyway, since a string is
      // not an operator.
      AcceptPunct(",");
      const Token& text = ExpectString("a string");
      std::u16string value = Text(text);
      // The resource stores the length of a string in 16 bits.
      if (value.size() > 0xFFFF) FailAt(text, "string longer than 65535 characters");
      // The upper 12 bits of the id choose the block and the lower 4 the place in it: id 37 goes
      // to block 2, place 5. Strings of several tables meet in the same block.
      auto& block = strings_[static_cast<uint16_t>(id >> 4)];
      auto& slot = block[static_cast<size_t>(id & 15)];
      // An empty string still fills its place, so defining its id again is caught, although it is
      // written just like an id that was not defined.
      if (slot) FailAt(at, "string id " + std::to_string(id) + " is defined twice");
      slot = std::move(value);
      // A copy for errors found while the blocks are written, when the cursor is past the end and
      // no single statement is to blame.
      if (!firstString_) firstString_ = at;
    }
  }

  // Each block of 16 ids is one RT_STRING resource named (id / 16) + 1: sixteen
  // counted strings, empty ones with a count of 0.
  void EmitStringTables() {
    for (const auto& [block, strings] : strings_) {
      ByteWriter out;
      for (const std::optional<std::u16string>& s : strings) {
        out.U16(s ? static_cast<uint32_t>(s->size()) : 0);
        if (s) out.Utf16(*s, false);
      }
      Name name;
      // Resource ids start at 1, so block 0 with the ids 0 to 15 gets name 1, and id 37 is found
      // under name 3. The highest block is 4095, which gives 4096.
      name.id = static_cast<uint16_t>(block + 1);
      const std::string origin =
          "STRINGTABLE ids " + std::to_string(block * 16) + " to " + std::to_string(block * 16 + 15);
      // The token is set whenever a block exists, since both are filled by the same pass through
      // StringTable.
      Add(*firstString_, Resource{kRtString, name, std::move(out.bytes()), origin, {}});
    }
  }

  // ---- menus --------------------------------------------------------------
  void Menu(const Token& at, const Name& name, bool ex) {
    SkipMemoryOptions();
    while (SkipCommonStatement()) {
    }
    ExpectBegin();
    const std::vector<MenuNode> items = MenuItems(ex);
    if (items.empty()) FailAt(at, std::string("a ") + (ex ? "MENUEX" : "MENU") + " needs at least one item");
    ByteWriter out;
    if (ex) {
      out.U16(1);  // wVersion
      out.U16(4);  // wOffset: the items follow the help id
      out.U32(0);  // dwHelpId
      WriteMenuEx(items, &out);
    } else {
      // A standard menu's header is two zero words, a version of 0 and no extra header bytes, so
      // the items follow at once.
      out.U16(0);
      out.U16(0);
      WriteMenu(items, &out);
    }
    Add(at, Resource{kRtMenu, name, std::move(out.bytes()), Origin(at, ex ? "MENUEX" : "MENU", name), {}});
  }

  // The items up to the END of the current block.
  std::vector<MenuNode> MenuItems(bool ex) {
    // Call this after the opening BEGIN; it consumes the matching END. Popups recurse through it
    // and share the nesting count with expressions.
    if (++depth_ > kMaxNesting) Fail("menus nested too deeply");
    std::vector<MenuNode> items;
    while (!AcceptEnd()) {
      MenuNode node;
      const Token& keyword = *Peek();
      if (AcceptWord("MENUITEM")) {
        if (AcceptWord("SEPARATOR")) {
          // A standard separator needs no mark of its own: it is an item with no text, id 0 and no
          // options. MENUEX states it in the type field.
          if (ex) node.options = MFT_SEPARATOR;
          items.push_back(std::move(node));
          continue;
        }
        node.text = TerminatedText(ExpectString("the item's text"));
        if (ex) {
          // The count leaves out the help id, which MENUEX stores only for popups. Reading a
          // fourth argument here would accept a value that WriteMenuEx does not write for plain
          // items.
          MenuExArguments(&node, 3);
        } else {
          ExpectComma();
          node.id = static_cast<uint32_t>(Number()) & 0xFFFF;
          node.options = MenuOptions();
        }
      } else if (AcceptWord("POPUP")) {
        node.popup = true;
        node.text = TerminatedText(ExpectString("the popup's text"));
        if (ex) {
          MenuExArguments(&node, 4);
        } else {
          // This bit also describes the layout: it tells the loader that no id follows and that
          // the items of a lower level come after the text.
          node.options = MenuOptions() | MF_POPUP;
        }
        ExpectBegin();
        node.children = MenuItems(ex);
        // Templates mark the last item of each level, so an empty level cannot be
        // written.
        if (node.children.empty()) FailAt(keyword, "a POPUP needs at least one item");
      } else {
        Fail("expected MENUITEM, POPUP or END " + Found());
      }
      items.push_back(std::move(node));
    }
    --depth_;
    return items;
  }

  // The options of a MENU item: GRAYED, INACTIVE, CHECKED, MENUBARBREAK, MENUBREAK
  // and HELP, with or without commas between them.
  uint32_t MenuOptions() {
    uint32_t options = 0;
    for (;;) {
      const size_t save = pos_;
      // A comma commits the script to another option, so what follows it must be one. Without a
      // comma an unknown word ends the list and is left to the caller.
      const bool comma = AcceptPunct(",");
      if (AcceptWord("GRAYED")) {
        options |= MF_GRAYED;
      } else if (AcceptWord("INACTIVE")) {
        options |= MF_DISABLED;
      } else if (AcceptWord("CHECKED")) {
        options |= MF_CHECKED;
      } else if (AcceptWord("MENUBARBREAK")) {
        options |= MF_MENUBARBREAK;
      } else if (AcceptWord("MENUBREAK")) {
        options |= MF_MENUBREAK;
      } else if (AcceptWord("HELP")) {
        options |= kMfHelp;
      } else {
        if (comma) Fail("expected a menu item option " + Found());
        pos_ = save;
        return options;
      }
    }
  }

  // MENUEX's ", id, type, state[, helpID]", each of them optional.
  void MenuExArguments(MenuNode* node, int count) {
    uint32_t* const fields[] = {&node->id, &node->options, &node->state, &node->helpId};
    for (int i = 0; i < count && AcceptPunct(","); ++i) {
      // An empty place keeps its 0 and still counts. In \"Open\", 101,,8 the first comma leads to
      // id 101, the second to an empty type, and the third to state 8.
      if (PeekPunct(",") || !StartsExpression()) continue;
      *fields[i] = static_cast<uint32_t>(Number());
    }
  }

  // Writes the tree depth first: the items of a popup come straight after its text. The end bit on
  // the last item of each level is what brings the loader back up, so a level must not be empty.
  void WriteMenu(const std::vector<MenuNode>& items, ByteWriter* out) {
    for (size_t i = 0; i < items.size(); ++i) {
      const MenuNode& item = items[i];
      const uint32_t options = item.options | (i + 1 == items.size() ? kMfEnd : 0);
      out->U16(options);
      if (!item.popup) out->U16(item.id);
      out->Utf16(item.text);
      if (item.popup) WriteMenu(item.children, out);
    }
  }

  void WriteMenuEx(const std::vector<MenuNode>& items, ByteWriter* out) {
    for (size_t i = 0; i < items.size(); ++i) {
      const MenuNode& item = items[i];
      // Texts vary in length, so an item may begin off a four-byte boundary and has to be padded
      // first. The help id of a popup needs the same step after its own text.
      out->Align4();
      out->U32(item.options);
      out->U32(item.state);
      out->U32(item.id);
      out->U16((item.popup ? kMenuExPopup : 0) | (i + 1 == items.size() ? kMenuExLast : 0));
      out->Utf16(item.text);
      if (item.popup) {
        out->Align4();
        out->U32(item.helpId);
        WriteMenuEx(item.children, out);
      }
    }
  }

  // ---- accelerators -------------------------------------------------------
  void Accelerators(const Token& at, const Name& name) {
    SkipMemoryOptions();
    while (SkipCommonStatement()) {
    }
    ExpectBegin();
    struct Entry {
      uint16_t flags;
      uint16_t key;
      uint16_t id;
    };
    std::vector<Entry> entries;
    while (!AcceptEnd()) {
      const Token& event = *Peek();
      // The key can only be worked out once the options are read, because VIRTKEY comes after it
      // and changes what a letter means. An absent text means that the key was given as a number.
      std::optional<std::string> keyText;
      int64_t keyValue = 0;
      if (event.kind == TokenKind::kString) {
        keyText = ToAnsi(Next().text, event.utf8);
      } else {
        keyValue = Number();
      }
      ExpectComma();
      const int64_t id = Number();
      uint16_t flags = 0;
      bool ascii = false;
      // Options may follow with or without commas. Without one only a known option continues the
      // entry, so the number or string that starts the next entry ends the loop.
      while (AcceptPunct(",") || (Peek() && Peek()->kind == TokenKind::kIdentifier && AccelWord())) {
        if (AcceptWord("VIRTKEY")) {
          flags |= kFVirtKey;
        } else if (AcceptWord("ASCII")) {
          ascii = true;
        } else if (AcceptWord("NOINVERT")) {
          flags |= kFNoInvert;
        } else if (AcceptWord("SHIFT")) {
          flags |= kFShift;
        } else if (AcceptWord("CONTROL")) {
          flags |= kFControl;
        } else if (AcceptWord("ALT")) {
          flags |= kFAlt;
        } else {
          Fail("expected an accelerator option (ASCII, VIRTKEY, NOINVERT, ALT, SHIFT or CONTROL) " + Found());
        }
      }
      if (ascii && (flags & kFVirtKey)) FailAt(event, "an accelerator cannot be both ASCII and VIRTKEY");
      uint32_t key = static_cast<uint32_t>(keyValue);
      if (keyText) {
        const std::string& k = *keyText;
        if (k.size() == 2 && k[0] == '^') {
          const char letter = static_cast<char>(Upper(k.substr(1))[0]);
          if (letter < 'A' || letter > 'Z') FailAt(event, "\"^\" must be followed by a letter");
          if (flags & kFVirtKey) FailAt(event, "a control character (\"^\") cannot be a VIRTKEY accelerator");
          // A caret and a letter give the control character's code, 1 to 26: \"^C\" is 'C' - 'A' +
          // 1, or 3. The letter was folded before, so \"^c\" gives the same.
          key = static_cast<uint32_t>(letter - 'A' + 1);
        } else if (k.size() == 1) {
          key = static_cast<unsigned char>(k[0]);
          // Virtual keys of letters are the capitals' codes.
          if ((flags & kFVirtKey) && key >= 'a' && key <= 'z') key -= 'a' - 'A';
        } else {
          FailAt(event, "accelerator key \"" + k + "\" is not one character or \"^\" and a letter");
        }
      }
      // This also refuses negative numbers, which arrive as large 32-bit values.
      if (key > 0xFFFF) FailAt(event, "accelerator key does not fit in 16 bits");
      entries.push_back(Entry{flags, static_cast<uint16_t>(key), static_cast<uint16_t>(id & 0xFFFF)});
    }
    if (entries.empty()) FailAt(at, "an ACCELERATORS table needs at least one entry");
    ByteWriter out;
    for (size_t i = 0; i < entries.size(); ++i) {
      out.U16(entries[i].flags | (i + 1 == entries.size() ? kAccelLast : 0));
      out.U16(entries[i].key);
      out.U16(entries[i].id);
      // Padding that brings an entry to eight bytes, the size by which loaders step through the
      // table.
      out.U16(0);
    }
    Add(at, Resource{kRtAccelerator, name, std::move(out.bytes()), Origin(at, "ACCELERATORS", name), {}});
  }

  bool AccelWord() const {
    static const char* const kWords[] = {"VIRTKEY", "ASCII", "NOINVERT", "SHIFT", "CONTROL", "ALT"};
    for (const char* w : kWords) {
      if (PeekWord(w)) return true;
    }
    return false;
  }

  // ---- version information ------------------------------------------------
  void VersionInfo(const Token& at, const Name& name) {
    // The thirteen double words of the fixed version block, 52 bytes in all. The statements below
    // fill places 2 to 10 and may come in any order, a later one replacing an earlier one; the
    // last two places, the file date, stay 0.
    uint32_t fixed[13] = {kVersionSignature, kVersionStructure, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (;;) {
      if (AcceptWord("FILEVERSION")) {
        VersionNumbers(&fixed[2], &fixed[3]);
      } else if (AcceptWord("PRODUCTVERSION")) {
        VersionNumbers(&fixed[4], &fixed[5]);
      } else if (AcceptWord("FILEFLAGSMASK")) {
        fixed[6] = static_cast<uint32_t>(Number());
      } else if (AcceptWord("FILEFLAGS")) {
        fixed[7] = static_cast<uint32_t>(Number());
      } else if (AcceptWord("FILEOS")) {
        fixed[8] = static_cast<uint32_t>(Number());
      } else if (AcceptWord("FILETYPE")) {
        fixed[9] = static_cast<uint32_t>(Number());
      } else if (AcceptWord("FILESUBTYPE")) {
        fixed[10] = static_cast<uint32_t>(Number());
      } else if (!SkipCommonStatement()) {
        break;
      }
    }
    VersionNode root;
    root.key = u"VS_VERSION_INFO";
    root.text = false;
    ByteWriter value;
    for (uint32_t v : fixed) value.U32(v);
    root.value = std::move(value.bytes());
    root.valueLength = static_cast<uint16_t>(root.value.size());
    ExpectBegin();
    root.children = VersionChildren();
    ByteWriter out;
    WriteVersionNode(root, &out);
    Add(at, Resource{kRtVersion, name, std::move(out.bytes()), Origin(at, "VERSIONINFO", name), {}});
  }

  // Packs four 16-bit parts into two double words: 1,2,3,4 gives 0x00010002 and 0x00030004. Parts
  // left out at the end are 0, but a comma must be followed by a number.
  void VersionNumbers(uint32_t* ms, uint32_t* ls) {
    uint32_t parts[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      if (i > 0 && !AcceptPunct(",")) break;
      parts[i] = static_cast<uint32_t>(Number()) & 0xFFFF;
    }
    *ms = parts[0] << 16 | parts[1];
    *ls = parts[2] << 16 | parts[3];
  }

  // Works like MenuItems: the opening BEGIN is already taken, and the END is consumed here. Unlike
  // a menu level, a block may be empty, because lengths and not marks on the last item bound the
  // children.
  std::vector<VersionNode> VersionChildren() {
    if (++depth_ > kMaxNesting) Fail("blocks nested too deeply");
    std::vector<VersionNode> nodes;
    while (!AcceptEnd()) {
      VersionNode node;
      if (AcceptWord("BLOCK")) {
        node.key = TerminatedText(ExpectString("the block's name"));
        ExpectBegin();
        node.children = VersionChildren();
      } else if (AcceptWord("VALUE")) {
        node.key = TerminatedText(ExpectString("the value's name"));
        VersionValue(&node);
      } else {
        Fail("expected BLOCK, VALUE or END " + Found());
      }
      nodes.push_back(std::move(node));
    }
    --depth_;
    return nodes;
  }

  // A VALUE's data: strings make a text value (UTF-16 with its terminator, its length
  // counted in characters), numbers a binary one (words, or double words with an L
  // suffix; its length in bytes).
  void VersionValue(VersionNode* node) {
    std::u16string text;
    ByteWriter binary;
    bool anyString = false;
    bool anyNumber = false;
    // Strings may follow each other without commas and are joined with nothing between them, so
    // \"a\" \"b\" and \"a\", \"b\" both give ab. The first one needs its comma, otherwise the
    // value's name would run into its text.
    while (AcceptPunct(",") || (Peek() && Peek()->kind == TokenKind::kString && anyString)) {
      // A comma may end the script.
      if (!Peek()) Fail("expected a string or a number " + Found());
      const Token& t = *Peek();
      if (t.kind == TokenKind::kString) {
        text += TerminatedText(Next());
        anyString = true;
      } else {
        const Value v = Expression();
        if (v.isLong) {
          binary.U32(static_cast<uint32_t>(v.value));
        } else {
          binary.U16(static_cast<uint32_t>(v.value));
        }
        anyNumber = true;
      }
      if (anyString && anyNumber) FailAt(t, "a VALUE holds strings or numbers, not both");
    }
    if (anyString) {
      ByteWriter out;
      out.Utf16(text);
      node->value = std::move(out.bytes());
      node->valueLength = static_cast<uint16_t>(text.size() + 1);
      node->text = true;
    } else {
      // A VALUE with no data also ends here and becomes a binary value of length 0.
      node->value = std::move(binary.bytes());
      node->valueLength = static_cast<uint16_t>(node->value.size());
      node->text = false;
    }
  }

  // wLength, wValueLength, wType, the key, padding, the value, padding, the
  // children; wLength covers everything up to the end of the last child.
  void WriteVersionNode(const VersionNode& node, ByteWriter* out) {
    // The length is known only when the children are written, so a zero holds its place and is
    // patched at the end. Padding is counted from the start of the buffer, which works because
    // each node begins on a four-byte boundary. The root takes 6 bytes of header and 32 of key, 2
    // of padding and 52 of value, so its children start at 92.
    const size_t start = out->size();
    out->U16(0);
    out->U16(node.valueLength);
    out->U16(node.text ? 1 : 0);
    out->Utf16(node.key);
    out->Align4();
    out->Append(node.value);
    for (const VersionNode& child : node.children) {
      out->Align4();
      // The padding before a child belongs to the parent's length and not to the child's, since
      // the child notes its start after it.
      WriteVersionNode(child, out);
    }
    const size_t length = out->size() - start;
    if (length > 0xFFFF) throw ScriptError{path_, 0, "version information larger than 65535 bytes"};
    out->PatchU16(start, static_cast<uint32_t>(length));
  }

  // ---- dialogs ------------------------------------------------------------
  struct Control {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    // Kept in 32 bits for DIALOGEX; a standard template stores 16.
    uint32_t id = 0;
    TextOrOrdinal cls;
    TextOrOrdinal text;
  };

  void Dialog(const Token& at, const Name& name, bool ex) {
    SkipMemoryOptions();
    const int16_t x = Coordinate();
    ExpectComma();
    const int16_t y = Coordinate();
    ExpectComma();
    const int16_t cx = Coordinate();
    ExpectComma();
    const int16_t cy = Coordinate();
    uint32_t helpId = 0;
    if (ex && AcceptPunct(",")) helpId = static_cast<uint32_t>(Number());

    // Optional, so that STYLE 0 is told apart from no STYLE at all, which would bring in the
    // default style.
    std::optional<Value> style;
    uint32_t exStyle = 0;
    std::optional<std::u16string> caption;
    TextOrOrdinal menu;
    TextOrOrdinal cls;
    bool font = false;
    uint16_t pointSize = 0;
    // Weight, italic and character set are written for DIALOGEX only. Where FONT leaves them out
    // they mean no particular weight, upright, and the default character set.
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 1;
    std::u16string typeface;
    for (;;) {
      if (AcceptWord("CAPTION")) {
        caption = TerminatedText(ExpectString("the caption"));
      } else if (AcceptWord("STYLE")) {
        // Read as an expression and not with Number, since a style may hold NOT terms.
        style = Expression();
      } else if (AcceptWord("EXSTYLE")) {
        exStyle = static_cast<uint32_t>(Number());
      } else if (AcceptWord("MENU")) {
        menu = NameReference(ResourceName());
      } else if (AcceptWord("CLASS")) {
        if (Peek() && Peek()->kind == TokenKind::kString) {
          cls.text = TerminatedText(Next());
        } else {
          cls.ordinal = true;
          cls.value = static_cast<uint16_t>(Number());
        }
      } else if (AcceptWord("FONT")) {
        font = true;
        pointSize = static_cast<uint16_t>(Number());
        ExpectComma();
        typeface = TerminatedText(ExpectString("the font's name"));
        // Each of these needs the one before it: a character set can only be given after a weight
        // and an italic flag, as in 400, 0, 1.
        if (ex && AcceptPunct(",")) {
          weight = static_cast<uint16_t>(Number());
          if (AcceptPunct(",")) {
            italic = static_cast<uint8_t>(Number() != 0);
            if (AcceptPunct(",")) charset = static_cast<uint8_t>(Number());
          }
        }
      } else if (!SkipCommonStatement()) {
        break;
      }
    }

    // Without STYLE a dialog is a bordered popup with a window menu; CAPTION adds
    // the caption and FONT the DS_SETFONT that says the template names a font.
    uint32_t dialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
    // STYLE replaces the default as a whole, so its NOT terms take away only bits of its own
    // expression. The caption and font bits are added afterwards and win over a NOT.
    if (style) dialogStyle = static_cast<uint32_t>(style->value) & ~style->clear;
    if (caption) dialogStyle |= WS_CAPTION;
    if (font) dialogStyle |= kDsSetFont;
    const bool writesFont = (dialogStyle & kDsSetFont) != 0;
    // With this bit set a loader reads a font right after the title. Without one it would take the
    // bytes of the first control for a point size and a name.
    if (writesFont && !font) FailAt(at, "the style has DS_SETFONT but the dialog has no FONT statement");
    (void)kDsFixedSys;

    ExpectBegin();
    std::vector<Control> controls;
    while (!AcceptEnd()) controls.push_back(ControlStatement(ex));
    // The header stores the count in 16 bits. It comes before the controls, which is why they are
    // all parsed before anything is written.
    if (controls.size() > 0xFFFF) FailAt(at, "too many controls");

    ByteWriter out;
    if (ex) {
      // A version of 1 and then 0xFFFF mark the extended template. A loader tells the two formats
      // apart by these words, as a standard template starts with its style.
      out.U16(1);
      out.U16(0xFFFF);
      out.U32(helpId);
      // The extended format puts the extended style first and the standard format puts it second.
      // Controls follow the same rule, so both places must be kept in step.
      out.U32(exStyle);
      out.U32(dialogStyle);
    } else {
      out.U32(dialogStyle);
      out.U32(exStyle);
    }
    out.U16(static_cast<uint32_t>(controls.size()));
    for (int16_t v : {x, y, cx, cy}) out.U16(static_cast<uint16_t>(v));
    out.TextOrOrd(menu);
    out.TextOrOrd(cls);
    out.Utf16(caption.value_or(u""));
    if (writesFont) {
      out.U16(pointSize);
      if (ex) {
        out.U16(weight);
        out.U8(italic);
        out.U8(charset);
      }
      out.Utf16(typeface);
    }
    for (const Control& c : controls) {
      // Loaders expect each control on a four-byte boundary, and the texts before it can end
      // anywhere.
      out.Align4();
      if (ex) {
        out.U32(c.helpId);
        out.U32(c.exStyle);
        out.U32(c.style);
      } else {
        out.U32(c.style);
        out.U32(c.exStyle);
      }
      for (int16_t v : {c.x, c.y, c.cx, c.cy}) out.U16(static_cast<uint16_t>(v));
      if (ex) {
        out.U32(c.id);
      } else {
        out.U16(c.id & 0xFFFF);
      }
      out.TextOrOrd(c.cls);
      out.TextOrOrd(c.text);
      out.U16(0);  // no creation data
    }
    Add(at, Resource{kRtDialog, name, std::move(out.bytes()), Origin(at, ex ? "DIALOGEX" : "DIALOG", name), {}});
  }

  static TextOrOrdinal Atom(uint16_t atom) {
    TextOrOrdinal out;
    out.ordinal = true;
    out.value = atom;
    return out;
  }

  // The predefined classes that templates name by atom.
  static std::optional<uint16_t> ClassAtom(const std::string& upperName) {
    // The keys are in capitals, so a name must go through Upper before the lookup.
    static const std::map<std::string, uint16_t> kAtoms = {{"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
                                                           {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
    const auto it = kAtoms.find(upperName);
    if (it == kAtoms.end()) return std::nullopt;
    return it->second;
  }

  // A control's text: a string, or an ordinal (a number, or for icons a name).
  TextOrOrdinal ControlText() {
    const Token* t = Peek();
    if (t && t->kind == TokenKind::kString) {
      TextOrOrdinal out;
      out.text = TerminatedText(Next());
      return out;
    }
    // A bare word names an icon resource and is folded to capitals, because that is how
    // ResourceName stores such names. A quoted text keeps its case, since it may be shown to the
    // user.
    if (t && t->kind == TokenKind::kIdentifier && !IsWord(t, "NOT")) {
      TextOrOrdinal out;
      out.text = Utf16Upper(ToUtf16(Next().text, false));
      return out;
    }
    TextOrOrdinal out;
    out.ordinal = true;
    out.value = static_cast<uint16_t>(Number());
    return out;
  }

  uint32_t ControlId(bool ex) {
    const int64_t id = Number();
    // An id of -1 becomes 0xFFFFFFFF in DIALOGEX and 0xFFFF in a standard dialog.
    return ex ? static_cast<uint32_t>(id) : static_cast<uint32_t>(id) & 0xFFFF;
  }

  void Rectangle(Control* c, bool sizeOptional) {
    c->x = Coordinate();
    ExpectComma();
    c->y = Coordinate();
    // An icon with only a position keeps a width and height of 0.
    if (sizeOptional && !PeekPunct(",")) return;
    if (sizeOptional) {
      // ICON: "x, y" may be followed by a width and a height.
      const size_t save = pos_;
      ExpectComma();
      if (!StartsExpression()) {
        // Nothing that could be a width follows, so the comma is given back and StyleTail reads
        // it. Once a width has been read, a height must follow.
        pos_ = save;
        return;
      }
      c->cx = Coordinate();
    } else {
      ExpectComma();
      c->cx = Coordinate();
    }
    ExpectComma();
    c->cy = Coordinate();
  }

  // ", style, extended-style[, helpID]" after a control's rectangle, all optional.
  void StyleTail(Control* c, uint32_t defaultStyle, bool ex, bool styleGiven) {
    // CONTROL has its style before the rectangle and sets styleGiven, so the first comma here
    // leads to the extended style and the empty value leaves the given style as it is.
    Value style;
    if (!styleGiven && AcceptPunct(",")) style = Expression();
    // NOT is applied last, so it can remove a default: EDITTEXT with NOT WS_BORDER keeps its other
    // bits and loses the border.
    c->style = (defaultStyle | static_cast<uint32_t>(style.value)) & ~style.clear;
    if (AcceptPunct(",")) {
      c->exStyle = static_cast<uint32_t>(Number());
      if (AcceptPunct(",")) {
        if (!ex) Fail("a help id needs DIALOGEX");
        c->helpId = static_cast<uint32_t>(Number());
      }
    }
  }

  Control ControlStatement(bool ex) {
    struct Kind {
      const char* keyword;
      uint16_t atom;
      uint32_t style;
      bool hasText;
    };
    // One row for each keyword with the usual argument order: the atom of its window class, the
    // style it adds to child and visible, and whether a text comes before the id. Edit fields,
    // lists and scroll bars take no text, so their first argument is the id.
    static const Kind kKinds[] = {
        {"LTEXT", 0x82, SS_LEFT | WS_GROUP, true},
        {"RTEXT", 0x82, SS_RIGHT | WS_GROUP, true},
        {"CTEXT", 0x82, SS_CENTER | WS_GROUP, true},
        {"PUSHBUTTON", 0x80, BS_PUSHBUTTON | WS_TABSTOP, true},
        {"DEFPUSHBUTTON", 0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
        {"GROUPBOX", 0x80, BS_GROUPBOX, true},
        {"CHECKBOX", 0x80, BS_CHECKBOX | WS_TABSTOP, true},
        {"AUTOCHECKBOX", 0x80, BS_AUTOCHECKBOX | WS_TABSTOP, true},
        {"RADIOBUTTON", 0x80, BS_RADIOBUTTON | WS_TABSTOP, true},
        {"AUTORADIOBUTTON", 0x80, BS_AUTORADIOBUTTON | WS_TABSTOP, true},
        {"STATE3", 0x80, BS_3STATE | WS_TABSTOP, true},
        {"AUTO3STATE", 0x80, BS_AUTO3STATE | WS_TABSTOP, true},
        {"EDITTEXT", 0x81, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
        {"LISTBOX", 0x83, LBS_NOTIFY | WS_BORDER, false},
        {"COMBOBOX", 0x85, CBS_SIMPLE | WS_TABSTOP, false},
        {"SCROLLBAR", 0x84, SBS_HORZ, false},
    };
    constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
    Control c;
    if (AcceptWord("CONTROL")) {
      c.text = ControlText();
      ExpectComma();
      c.id = ControlId(ex);
      ExpectComma();
      const Token& clsToken = *Peek();
      if (clsToken.kind == TokenKind::kString || clsToken.kind == TokenKind::kIdentifier) {
        ++pos_;
        const std::string upper = Upper(ToAnsi(clsToken.text, clsToken.utf8));
        // A predefined class becomes its atom whether it was quoted or not. Other classes must be
        // quoted and keep the case in which they were written.
        if (const std::optional<uint16_t> atom = ClassAtom(upper)) {
          c.cls = Atom(*atom);
        } else if (clsToken.kind == TokenKind::kString) {
          c.cls.text = TerminatedText(clsToken);
        } else {
          FailAt(clsToken, "\"" + clsToken.text + "\" is not a control class (give other classes as strings)");
        }
      } else {
        c.cls = Atom(static_cast<uint16_t>(Number()));
      }
      ExpectComma();
      const Value style = Expression();
      c.style = (kChild | static_cast<uint32_t>(style.value)) & ~style.clear;
      ExpectComma();
      Rectangle(&c, false);
      const uint32_t given = c.style;
      StyleTail(&c, given, ex, true);
      return c;
    }
    // Kept out of the table because the size may be left out. The control is a static one, and its
    // text names or numbers the icon to show.
    if (AcceptWord("ICON")) {
      c.text = ControlText();
      ExpectComma();
      c.id = ControlId(ex);
      ExpectComma();
      c.cls = Atom(0x82);
      Rectangle(&c, true);
      StyleTail(&c, kChild | SS_ICON, ex, false);
      return c;
    }
    for (const Kind& kind : kKinds) {
      if (!AcceptWord(kind.keyword)) continue;
      if (kind.hasText) {
        c.text = ControlText();
        ExpectComma();
      }
      c.id = ControlId(ex);
      ExpectComma();
      c.cls = Atom(kind.atom);
      Rectangle(&c, false);
      StyleTail(&c, kChild | kind.style, ex, false);
      return c;
    }
    Fail("expected a control statement or END " + Found());
  }

  std::vector<Token> tokens_;
  const std::vector<std::string>& includeDirs_;
  const FileReader& read_;
  std::string path_;
  // Index of the next unread token. Lookahead does not move it; a method that tries a path and
  // gives up must put it back.
  size_t pos_ = 0;
  int depth_ = 0;
  ResourceSet set_;
  // Keyed by id / 16, with the place inside the block given by the low four bits. An ordered map,
  // so the blocks come out in rising order of their ids.
  std::map<uint16_t, std::array<std::optional<std::u16string>, 16>> strings_;
  std::optional<Token> firstString_;

 public:
  // The data files read by resource statements, in the order of reading. CompileScript takes them
  // after Run.
  std::vector<std::string> files_;
};

}  // namespace

// Preprocesses, parses and moves the results out. The resources and the file list are filled in
// only after the whole script has been parsed, so a failed script hands back an error and no
// partial output. Only ScriptError is caught; other exceptions, such as a lack of memory, pass to
// the caller.
Compiled CompileScript(const std::string& path, const std::vector<std::string>& includeDirs, const FileReader& read) {
  Compiled out;
  try {
    Preprocessed pre = Preprocess(path, includeDirs, read);
    ScriptParser parser(std::move(pre.tokens), includeDirs, read, path);
    parser.Run();
    out.ok = true;
    out.resources = std::move(parser.set().resources());
    out.files = std::move(pre.files);
    // The script and its includes come first and the data files after them, so the list covers the
    // files that were read for the output.
    out.files.insert(out.files.end(), parser.files_.begin(), parser.files_.end());
  } catch (const ScriptError& error) {
    out.error = error.Message();
  }
  return out;
}

}  // namespace rescomp
