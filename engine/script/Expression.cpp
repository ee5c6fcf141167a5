/*
 * Turns script text into a tree of Expression nodes, evaluates it against a World, and writes
 * fields through the same path syntax. Tokenize splits the text, Parser builds the nodes by
 * recursive descent, and a node's Evaluate yields a JSON value or throws EvalError.
 * ParseExpression and ParseTarget hand errors back as a string, while AssignPath throws them.
 * Functions live in one shared table that the parser consults, so a function must be registered
 * before an expression using it is parsed.
 */
#include "engine/script/Expression.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"
#include "engine/ui/UiChanges.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace engine {

using json = nlohmann::json;

namespace {

// The static local is built on first use, so the table exists whichever caller registers first.
std::map<std::string, ScriptFunction>& Functions() {
  static std::map<std::string, ScriptFunction> functions;
  return functions;
}

// --- Tokens --------------------------------------------------------------------------------

enum class Tok { Number, String, Ident, At, Dot, LBracket, RBracket, Assign, Op, LParen, RParen, End };

// For a String, text holds the content without quotes and with escapes replaced. For a Number,
// text keeps the source spelling and number holds the value.
struct Token {
  Tok kind;
  std::string text;
  double number = 0;
};

// On success the list ends with an End token, which the parser needs to peek without bounds
// checks. On failure error is set and out may hold the tokens read so far.
bool Tokenize(const std::string& s, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    // The cast is needed because isspace and its kin are undefined for negative values, which a
    // plain char can have for bytes above 127.
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '"') {
      std::string text;
      ++i;
      while (i < s.size() && s[i] != '"') {
        // A backslash keeps the next character as it is, except that n becomes a line break. This
        // is how a quote gets into a string without ending it.
        if (s[i] == '\\' && i + 1 < s.size()) {
          char n = s[++i];
          text += n == 'n' ? '\n' : n;
        } else {
          text += s[i];
        }
        ++i;
      }
      if (i >= s.size()) return error = "unterminated string", false;
      ++i;
      out.push_back({Tok::String, text});
      continue;
    }
    // A minus starts a number only where an operand can begin. In "a > -1" it follows an operator
    // and gives -1; in "char x -1" it follows a name and is reported as an unexpected character.
    bool negativeNumber = c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
                          (out.empty() || out.back().kind == Tok::Op || out.back().kind == Tok::LParen ||
                           out.back().kind == Tok::Assign || (out.back().kind == Tok::Ident &&
                           (out.back().text == "and" || out.back().text == "or" || out.back().text == "not")));
    // A leading dot makes a number only at the start, after an operator or after an opening
    // parenthesis. Elsewhere it must stay a Dot token, or member access would break.
    if (std::isdigit(static_cast<unsigned char>(c)) || negativeNumber ||
        (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
         (out.empty() || out.back().kind == Tok::Op || out.back().kind == Tok::LParen))) {
      size_t used = 0;
      double value = 0;
      try {
        // stod takes the longest number it can and reports its length in used, so "1e3" is one
        // token. A value out of range, such as 1e999, throws and becomes the error below.
        value = std::stod(s.substr(i), &used);
      } catch (...) {
        return error = "bad number at column " + std::to_string(i + 1), false;
      }
      out.push_back({Tok::Number, s.substr(i, used), value});
      i += used;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      // A hyphen continues a name, so "my-door" is one identifier, and so is "a-1".
      size_t j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '-')) ++j;
      out.push_back({Tok::Ident, s.substr(i, j - i)});
      i = j;
      continue;
    }
    // The two-character operators must be tried before the single ones, or "<=" would split into
    // "<" and "=".
    auto two = s.substr(i, 2);
    if (two == "==" || two == "!=" || two == "<=" || two == ">=" || two == "~=") {
      out.push_back({Tok::Op, two});
      i += 2;
      continue;
    }
    switch (c) {
      case '<': case '>': out.push_back({Tok::Op, std::string(1, c)}); break;
      case '@': out.push_back({Tok::At, "@"}); break;
      case '.': out.push_back({Tok::Dot, "."}); break;
      case '[': out.push_back({Tok::LBracket, "["}); break;
      case ']': out.push_back({Tok::RBracket, "]"}); break;
      case '=': out.push_back({Tok::Assign, "="}); break;
      case '(': out.push_back({Tok::LParen, "("}); break;
      case ')': out.push_back({Tok::RParen, ")"}); break;
      default: return error = std::string("unexpected character '") + c + "' at column " + std::to_string(i + 1), false;
    }
    ++i;
  }
  out.push_back({Tok::End, ""});
  return true;
}

// --- Values --------------------------------------------------------------------------------

json ObjectField(World& world, GameObject& obj, const std::vector<std::string>& rest, size_t& used);

// Picks one member out of a value. Arrays of two to four elements answer to x, y, z, w and r, g,
// b, a by position, so both z and b of (1, 2, 3) give 3, while w throws. The where text serves
// only the error message.
json Index(const json& value, const std::string& member, const std::string& where) {
  if (value.is_array() && value.size() >= 2 && value.size() <= 4) {
    static const char* names[] = {"x", "y", "z", "w"};
    static const char* colourNames[] = {"r", "g", "b", "a"};
    for (size_t i = 0; i < value.size(); ++i) {
      if (member == names[i] || member == colourNames[i]) return value[i];
    }
  }
  if (value.is_object() && value.contains(member)) return value[member];
  throw EvalError{where + " has no member \"" + member + "\""};
}

// Tells whether a path starts with a registered type and one of its class fields. Callers ask this
// before they look for an object, so such a path wins over an object named like the type.
bool IsClassPath(const std::vector<std::string>& segments) {
  if (segments.size() < 2) return false;
  const TypeInfo* type = Types().Find(segments[0]);
  return type && type->FindClassField(segments[1]);
}

json Vec(const Vec3& v) { return json::array({v.x, v.y, v.z}); }

// Reads the field that starts at rest[0], so rest must not be empty. It reports in used how many
// segments it consumed, and the caller indexes the remainder. Built-in names are tried first and
// hide component fields of the same name; OBJECT.Type.FIELD still reaches those.
json ObjectField(World&, GameObject& obj, const std::vector<std::string>& rest, size_t& used) {
  used = 1;
  const std::string& f = rest[0];
  if (f == "active") return obj.ActiveInHierarchy();
  if (f == "activeSelf") return obj.ActiveSelf();
  if (f == "name") return obj.Name();
  if (f == "tag") return obj.Tag();
  if (f == "layer") return LayerName(obj.GetLayer());
  if (f == "position") return Vec(obj.transform.Position());
  if (f == "localPosition") return Vec(obj.transform.LocalPosition());
  if (f == "rotation") return Vec(obj.transform.EulerAngles());
  if (f == "localRotation") return Vec(obj.transform.LocalEulerAngles());
  if (f == "forward") return Vec(obj.transform.Forward());
  if (f == "parent") {
    Transform* p = obj.transform.Parent();
    // The parent comes back as its name, or null for a root, so the path cannot continue into the
    // parent's fields.
    return p ? json(p->GetGameObject().Name()) : json(nullptr);
  }
  // OBJECT.Type.FIELD, or the first component that has FIELD.
  if (rest.size() >= 2) {
    for (auto& c : obj.Components()) {
      if (c->Type() && c->Type()->name == f) {
        // A field's write produces JSON from the component; its read, used by AssignPath, goes the
        // other way. If the field is not found here, the search goes on to later components.
        if (const FieldInfo* field = c->Type()->FindField(rest[1])) {
          used = 2;
          return field->write(*c);
        }
        if (rest[1] == "enabled") {
          used = 2;
          return c->Enabled();
        }
      }
    }
  }
  // Component order decides here: the first component that has the field answers, even if others
  // have it too.
  for (auto& c : obj.Components()) {
    if (!c->Type()) continue;
    if (const FieldInfo* field = c->Type()->FindField(f)) return field->write(*c);
  }
  for (auto& c : obj.Components()) {
    if (c->Type() && c->Type()->name == f) return c->Enabled();  // OBJECT.Type: present and enabled
  }
  throw EvalError{"object \"" + obj.Name() + "\" has no field \"" + f + "\""};
}

// --- Expression nodes ----------------------------------------------------------------------

class Literal : public Expression {
 public:
  Literal(json v, std::string text) : value(std::move(v)), text(std::move(text)) {}
  json Evaluate(World&) const override { return value; }
  std::string Text() const override { return text; }

 private:
  json value;
  // The source spelling, so a message shows 1.50 as it was typed.
  std::string text;
};

// The target is resolved anew at each Evaluate. The node holds no object pointer, so it can
// outlive objects and find ones created after parsing.
class PathExpr : public Expression {
 public:
  PathExpr(TargetPattern target, bool quoted, std::vector<std::string> segments)
      : target(std::move(target)), quoted(quoted), segments(std::move(segments)) {}

  json Evaluate(World& world) const override {
    if (!target.byType && !quoted) {
      std::vector<std::string> all{target.name};
      all.insert(all.end(), segments.begin(), segments.end());
      if (IsClassPath(all)) {
        json v = Types().Find(all[0])->FindClassField(all[1])->write();
        // The first two segments named the class field, so indexing starts at the third.
        for (size_t i = 2; i < all.size(); ++i) v = Index(v, all[i], Text());
        return v;
      }
    }
    GameObject& obj = RequireTarget(world, target);
    // A bare object evaluates to its name, so it counts as true when the name is not empty. A
    // missing object has already thrown.
    if (segments.empty()) return obj.Name();
    size_t used = 0;
    json v = ObjectField(world, obj, segments, used);
    // Continues after what ObjectField consumed: for Door.position.x used is 1, so only x is
    // indexed.
    for (size_t i = used; i < segments.size(); ++i) v = Index(v, segments[i], Text());
    return v;
  }

  std::string Text() const override {
    std::string s = quoted ? "\"" + target.name + "\"" : target.ToString();
    for (auto& seg : segments) s += "." + seg;
    return s;
  }

 private:
  TargetPattern target;
  // Set when the name was written in quotes; the class field lookup is then skipped and the name
  // can only mean an object.
  bool quoted;
  std::vector<std::string> segments;
};

class ExistsExpr : public Expression {
 public:
  explicit ExistsExpr(TargetPattern t) : target(std::move(t)) {}
  json Evaluate(World& world) const override {
    // A missing object gives false, but an unknown type or field in the target still throws from
    // ResolveTarget.
    GameObject* o = ResolveTarget(world, target);
    return o != nullptr;
  }
  std::string Text() const override { return "exists " + target.ToString(); }

 private:
  TargetPattern target;
};

// Carries the built-in words that have no sub-expressions, such as pref, count and time. The
// parser puts their keys into the lambda, and the text is stored beside it because a lambda cannot
// be printed.
class SimpleExpr : public Expression {
 public:
  SimpleExpr(std::string text, std::function<json(World&)> f) : text(std::move(text)), f(std::move(f)) {}
  json Evaluate(World& world) const override { return f(world); }
  std::string Text() const override { return text; }

 private:
  std::string text;
  std::function<json(World&)> f;
};

class FunctionExpr : public Expression {
 public:
  FunctionExpr(std::string name, std::vector<TargetPattern> args, std::vector<std::string> members)
      : name(std::move(name)), args(std::move(args)), members(std::move(members)) {}
  json Evaluate(World& world) const override {
    // The lookup cannot miss: the parser builds this node only for a name in the table, and
    // entries are not removed. A function registered again under the name also takes effect in
    // expressions already parsed.
    json v = Functions().at(name).evaluate(world, args);
    for (auto& m : members) v = Index(v, m, Text());
    return v;
  }
  std::string Text() const override {
    std::string s = name;
    for (auto& a : args) s += " " + a.ToString();
    for (auto& m : members) s += "." + m;
    return s;
  }

 private:
  std::string name;
  std::vector<TargetPattern> args;
  std::vector<std::string> members;
};

bool Equal(const json& a, const json& b);

// Booleans count as 1 and 0 in ordered comparisons, so "true > 0" holds. Texts, nulls, arrays and
// objects throw.
double AsNumber(const json& v, const std::string& where) {
  if (v.is_number()) return v.get<double>();
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  throw EvalError{where + ": " + ValueToString(v) + " is not a number"};
}

// Numbers compare as doubles, also inside arrays, so an integer 3 equals 3.0. A boolean never
// equals a number here: "true == 1" is false, although "true >= 1" is true.
bool Equal(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!Equal(a[i], b[i])) return false;
    }
    return true;
  }
  return a == b;
}

// Compares within 0.0001, arrays element by element: 1.00005 is near 1, and 1.001 is not. Arrays
// of different lengths give false, but values that are not numbers throw, where Equal would just
// answer false.
bool Near(const json& a, const json& b, const std::string& where) {
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!Near(a[i], b[i], where)) return false;
    }
    return true;
  }
  return std::fabs(AsNumber(a, where) - AsNumber(b, where)) <= 1e-4;
}

class BinaryExpr : public Expression {
 public:
  BinaryExpr(std::string op, ExpressionPtr l, ExpressionPtr r) : op(std::move(op)), left(std::move(l)), right(std::move(r)) {}

  json Evaluate(World& world) const override {
    // The right side is evaluated only if the left does not decide. So "exists Door and
    // Door.active" does not throw when there is no Door. The result is a boolean, not the
    // operand's value.
    if (op == "and") return Truthy(left->Evaluate(world)) && Truthy(right->Evaluate(world));
    if (op == "or") return Truthy(left->Evaluate(world)) || Truthy(right->Evaluate(world));
    json a = left->Evaluate(world), b = right->Evaluate(world);
    if (op == "==") return Equal(a, b);
    if (op == "!=") return !Equal(a, b);
    if (op == "~=") return Near(a, b, Text());
    double x = AsNumber(a, Text()), y = AsNumber(b, Text());
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    // Only ">=" is left, since the tokenizer's other operators are handled above. A new operator
    // needs its own case before this line.
    return x >= y;
  }
  std::string Text() const override { return left->Text() + " " + op + " " + right->Text(); }
  // DescribeSides uses these to evaluate the two sides separately.
  const Expression& Left() const { return *left; }
  const Expression& Right() const { return *right; }
  const std::string& Op() const { return op; }

 private:
  std::string op;
  ExpressionPtr left, right;
};

// The character at a position of a text: `char "1234" 2` is "3".
class CharExpr : public Expression {
 public:
  CharExpr(ExpressionPtr text, ExpressionPtr index) : text(std::move(text)), index(std::move(index)) {}
  json Evaluate(World& world) const override {
    json t = text->Evaluate(world);
    if (!t.is_string()) throw EvalError{Text() + ": " + ValueToString(t) + " is not a text"};
    const std::string s = t.get<std::string>();
    json at = index->Evaluate(world);
    double i = AsNumber(at, Text());
    // All bad positions must be refused before the cast to size_t below. A fraction or NaN fails
    // the floor test, and a four-byte text accepts 0 to 3. Positions count bytes.
    if (i != std::floor(i) || i < 0 || i >= double(s.size())) {
      throw EvalError{Text() + ": no character " + ValueToString(at) + " in " + ValueToString(t) + " (" +
                      std::to_string(s.size()) + " long)"};
    }
    return std::string(1, s[size_t(i)]);
  }
  std::string Text() const override { return "char " + text->Text() + " " + index->Text(); }

 private:
  ExpressionPtr text, index;
};

class NotExpr : public Expression {
 public:
  explicit NotExpr(ExpressionPtr e) : inner(std::move(e)) {}
  json Evaluate(World& world) const override { return !Truthy(inner->Evaluate(world)); }
  std::string Text() const override { return "not " + inner->Text(); }

 private:
  ExpressionPtr inner;
};

// --- Parser --------------------------------------------------------------------------------

class Parser {
 public:
  // The tokens must end with End, as Tokenize leaves them. Binding from loosest to tightest is or,
  // and, not, comparison, primary, so "not a == b" means "not (a == b)".
  explicit Parser(std::vector<Token> tokens) : t(std::move(tokens)) {}

  // An EvalError thrown anywhere in the descent becomes a null result with its message in error.
  // The End check rejects leftovers: "a < b < c" stops at the second "<", because a comparison
  // takes one operator.
  ExpressionPtr ParseAll(std::string& error) {
    try {
      ExpressionPtr e = Or();
      if (Peek().kind != Tok::End) throw EvalError{"unexpected \"" + Peek().text + "\""};
      return e;
    } catch (const EvalError& e) {
      error = e.message;
      return nullptr;
    }
  }

  // Reads NAME, a quoted name, @Type or @Type[field=value] and stops there. Members after a dot
  // are left for the caller, which decides whether they are allowed.
  TargetPattern Target() {
    TargetPattern pattern;
    if (Peek().kind == Tok::At) {
      Next();
      if (Peek().kind != Tok::Ident) throw EvalError{"expected a type name after @"};
      pattern.byType = true;
      pattern.name = Next().text;
      if (Peek().kind == Tok::LBracket) {
        Next();
        if (Peek().kind != Tok::Ident) throw EvalError{"expected a field name in [ ]"};
        pattern.field = Next().text;
        if (Peek().kind != Tok::Assign && !(Peek().kind == Tok::Op && Peek().text == "==")) {
          throw EvalError{"expected = in [ ]"};
        }
        Next();
        // A value in parentheses is kept as an expression and evaluated each time the target is
        // resolved. Without parentheses it is a constant fixed at parse time.
        if (Peek().kind == Tok::LParen) {
          Next();
          pattern.valueExpression = Or();
          if (Next().kind != Tok::RParen) throw EvalError{"expected ) in [ ]"};
          if (Next().kind != Tok::RBracket) throw EvalError{"expected ]"};
          return pattern;
        }
        const Token& v = Next();
        // A bare word is taken as text, so [state=open] compares with "open". The words true and
        // false become booleans unless they are quoted.
        if (v.kind == Tok::Number) pattern.value = v.number;
        else if (v.kind == Tok::String) pattern.value = v.text;
        else if (v.kind == Tok::Ident && (v.text == "true" || v.text == "false")) pattern.value = v.text == "true";
        else if (v.kind == Tok::Ident) pattern.value = v.text;
        else throw EvalError{"expected a value in [ ]"};
        if (Next().kind != Tok::RBracket) throw EvalError{"expected ]"};
      }
      return pattern;
    }
    if (Peek().kind == Tok::Ident || Peek().kind == Tok::String) {
      pattern.name = Next().text;
      return pattern;
    }
    throw EvalError{"expected an object name"};
  }

  const Token& Peek() const { return t[pos]; }
  // Stays on the End token instead of running past it, so a check such as "expected )" still sees
  // End when the input stops early.
  const Token& Next() { return t[pos < t.size() - 1 ? pos++ : pos]; }

 private:
  // Parsing, evaluating and freeing an expression all recurse once per level of nesting: a
  // limit keeps "((((...))))" or "not not not ..." from overflowing the stack.
  static constexpr int kMaxNesting = 200;
  // Holds one level for as long as the guard lives. A pair of parentheses passes Or, Not and
  // Primary and costs three levels: 65 pairs around a number reach 198 and pass, while 66 exceed
  // 200 and throw.
  struct Nesting {
    explicit Nesting(int& depth) : depth(depth) {
      if (++depth > kMaxNesting) throw EvalError{"nested more than " + std::to_string(kMaxNesting) + " deep"};
    }
    ~Nesting() { --depth; }
    int& depth;
  };

  ExpressionPtr Or() {
    Nesting nesting(depth);
    ExpressionPtr e = And();
    while (Peek().kind == Tok::Ident && Peek().text == "or") {
      Next();
      // The loop makes chains group from the left: "a or b or c" is "(a or b) or c". The move here
      // is only a cast; e is emptied inside make_unique, after And() has returned.
      e = std::make_unique<BinaryExpr>("or", std::move(e), And());
    }
    return e;
  }
  // Needs no Nesting of its own, since it is entered only from Or, which counts the level.
  ExpressionPtr And() {
    ExpressionPtr e = Not();
    while (Peek().kind == Tok::Ident && Peek().text == "and") {
      Next();
      e = std::make_unique<BinaryExpr>("and", std::move(e), Not());
    }
    return e;
  }
  ExpressionPtr Not() {
    Nesting nesting(depth);
    if (Peek().kind == Tok::Ident && Peek().text == "not") {
      Next();
      return std::make_unique<NotExpr>(Not());
    }
    return Comparison();
  }
  ExpressionPtr Comparison() {
    ExpressionPtr e = Primary();
    // Takes at most one operator, and both operands are primaries. A comparison used as an operand
    // needs parentheses, as in "(a < b) == true".
    if (Peek().kind == Tok::Op) {
      std::string op = Next().text;
      e = std::make_unique<BinaryExpr>(op, std::move(e), Primary());
    }
    return e;
  }
  std::vector<std::string> Members() {
    std::vector<std::string> out;
    while (Peek().kind == Tok::Dot) {
      Next();
      if (Peek().kind != Tok::Ident) throw EvalError{"expected a field name after ."};
      out.push_back(Next().text);
    }
    return out;
  }
  ExpressionPtr Primary() {
    Nesting nesting(depth);
    const Token& tok = Peek();
    switch (tok.kind) {
      case Tok::Number: {
        Token n = Next();
        return std::make_unique<Literal>(n.number, n.text);
      }
      case Tok::String: {
        Token s = Next();
        // A quoted text is a plain text value unless a dot follows; then it names an object. This
        // is how names with spaces are reached, as in "Big Door".active.
        if (Peek().kind == Tok::Dot) {
          TargetPattern target;
          target.name = s.text;
          return std::make_unique<PathExpr>(target, true, Members());
        }
        return std::make_unique<Literal>(s.text, "\"" + s.text + "\"");
      }
      case Tok::LParen: {
        Next();
        ExpressionPtr e = Or();
        if (Next().kind != Tok::RParen) throw EvalError{"expected )"};
        return e;
      }
      case Tok::At: {
        TargetPattern target = Target();
        return std::make_unique<PathExpr>(target, false, Members());
      }
      case Tok::Ident: break;
      default: throw EvalError{tok.kind == Tok::End ? "unexpected end of expression" : "unexpected \"" + tok.text + "\""};
    }
    std::string word = tok.text;
    // A word before a dot starts a path instead of acting as one of the built-in words below, so
    // time.active asks an object named time.
    bool isPath = pos + 1 < t.size() && t[pos + 1].kind == Tok::Dot;
    if (!isPath) {
      if (word == "true" || word == "false") {
        Next();
        return std::make_unique<Literal>(word == "true", word);
      }
      if (word == "null") {
        Next();
        return std::make_unique<Literal>(json(), word);
      }
      if (word == "exists") {
        Next();
        return std::make_unique<ExistsExpr>(Target());
      }
      if (word == "pref") {
        Next();
        if (Peek().kind != Tok::Ident && Peek().kind != Tok::String) throw EvalError{"expected a preference key"};
        std::string key = Next().text;
        // The key is captured by value because the lambda outlives this parse. The preference is
        // read at each evaluation.
        return std::make_unique<SimpleExpr>("pref " + key, [key](World&) { return json(Prefs().GetInt(key)); });
      }
      if (word == "saved") {
        // saved ROOT KEY: a member of what the save storage holds under ROOT (null when the file
        // or the member is missing or unreadable).
        Next();
        if (Peek().kind != Tok::Ident && Peek().kind != Tok::String) throw EvalError{"expected a save root"};
        std::string root = Next().text;
        if (Peek().kind != Tok::Ident && Peek().kind != Tok::String) throw EvalError{"expected a member of the save"};
        std::string key = Next().text;
        return std::make_unique<SimpleExpr>("saved " + root + " " + key, [root, key](World&) {
          FileRead read = Saves().Read(root);
          if (!read.Ok()) return json();
          // With exceptions switched off, broken text gives a discarded value. That is not an
          // object, so the result below is null.
          json doc = json::parse(read.text, nullptr, false);
          return doc.is_object() && doc.contains(key) ? doc[key] : json();
        });
      }
      if (word == "count") {
        Next();
        if (Peek().kind != Tok::Ident && Peek().kind != Tok::String) throw EvalError{"expected a tag"};
        std::string tag = Next().text;
        return std::make_unique<SimpleExpr>("count " + tag, [tag](World& w) {
          return json(w.FindGameObjectsWithTag(tag).size());
        });
      }
      if (word == "logged") {
        Next();
        if (Peek().kind != Tok::Ident && Peek().kind != Tok::String) throw EvalError{"expected an event name"};
        std::string event = Next().text;
        return std::make_unique<SimpleExpr>("logged " + event, [event](World&) { return json(EventLog::Count(event)); });
      }
      if (word == "scene") {
        Next();
        return std::make_unique<SimpleExpr>("scene", [](World& w) { return json(w.ActiveScene().name); });
      }
      if (word == "time") {
        Next();
        return std::make_unique<SimpleExpr>("time", [](World& w) { return json(w.time.time()); });
      }
      if (word == "char") {
        Next();
        // Both arguments are primaries, so in "char Door.code 0 == 1" the comparison applies to
        // the finished character.
        ExpressionPtr text = Primary();
        ExpressionPtr index = Primary();
        return std::make_unique<CharExpr>(std::move(text), std::move(index));
      }
      if (word == "frame") {
        Next();
        return std::make_unique<SimpleExpr>("frame", [](World& w) { return json(w.time.frameCount()); });
      }
    }
    // This check does not look at isPath, so a registered function name wins even before a dot. An
    // object with such a name must be written in quotes.
    if (auto f = Functions().find(word); f != Functions().end()) {
      Next();
      std::vector<TargetPattern> args;
      // Targets follow one another without commas. Target() leaves a dot unread, so members after
      // the last target apply to the function's result.
      for (int i = 0; i < f->second.targetCount; ++i) args.push_back(Target());
      return std::make_unique<FunctionExpr>(word, std::move(args), Members());
    }
    // Any other word is accepted as a path. Whether it names a type or an object is decided at
    // evaluation, so a misspelt name is not a parse error.
    Next();
    TargetPattern target;
    target.name = word;
    return std::make_unique<PathExpr>(target, false, Members());
  }

  std::vector<Token> t;
  size_t pos = 0;
  int depth = 0;
};

}  // namespace

// Writes the pattern back in script syntax for messages. A text value comes out quoted, so
// [id=red] is shown as [id="red"].
std::string TargetPattern::ToString() const {
  if (!byType) return name;
  std::string s = "@" + name;
  if (!field.empty()) {
    s += "[" + field + "=" + (valueExpression ? "(" + valueExpression->Text() + ")" : ValueToString(value)) + "]";
  }
  return s;
}

// Returns null when nothing matches, but throws for an unknown type or field, so a misspelt type
// is not mistaken for a missing object. The @Type form skips objects that are inactive in the
// hierarchy; a plain name is left to the world's own lookup.
GameObject* ResolveTarget(World& world, const TargetPattern& target) {
  if (!target.byType) {
    return world.FindIncludingInactive(target.name);
  }
  const TypeInfo* type = Types().Find(target.name);
  if (!type) throw EvalError{"no type named \"" + target.name + "\""};
  const FieldInfo* field = nullptr;
  if (!target.field.empty()) {
    field = type->FindField(target.field);
    if (!field) throw EvalError{"type " + target.name + " has no field \"" + target.field + "\""};
  }
  // Evaluated once before the search, so the candidates are all compared with the same value.
  json wanted = target.valueExpression ? target.valueExpression->Evaluate(world) : target.value;
  GameObject* player = world.FindWithTag("Player");
  GameObject* best = nullptr;
  float bestDistance = kInfinity;
  for (GameObject* o : world.AllObjects()) {
    if (!o->ActiveInHierarchy()) continue;
    for (auto& c : o->Components()) {
      // Compares TypeInfo pointers, so a component registered under another type, even a derived
      // one, does not match.
      if (c->Type() != type) continue;
      if (field && !Equal(field->write(*c), wanted)) continue;
      float d = player ? Distance(player->transform.Position(), o->transform.Position()) : 0.0f;
      // The match nearest to the player wins, and the strict comparison keeps the earlier one on a
      // tie: distances 5, 3, 3 pick the second object. Without a player the first match stays.
      if (!best || (player && d < bestDistance)) {
        best = o;
        bestDistance = d;
      }
      // One matching component is enough, as others on this object would have the same distance.
      break;
    }
  }
  return best;
}

GameObject& RequireTarget(World& world, const TargetPattern& target) {
  GameObject* o = ResolveTarget(world, target);
  if (!o) throw EvalError{"no object " + target.ToString()};
  return *o;
}

void RegisterScriptFunction(const std::string& name, ScriptFunction function) {
  // A name registered again replaces the earlier function.
  Functions()[name] = std::move(function);
}

ExpressionPtr ParseExpression(const std::string& text, std::string& error) {
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens, error)) return nullptr;
  Parser p(std::move(tokens));
  return p.ParseAll(error);
}

// Accepts a target and nothing after it, not even a member. When that last check fails, out has
// already been assigned, so callers must go by the result.
bool ParseTarget(const std::string& text, TargetPattern& out, std::string& error) {
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens, error)) return false;
  Parser p(std::move(tokens));
  try {
    out = p.Target();
    if (p.Peek().kind != Tok::End) throw EvalError{"unexpected \"" + p.Peek().text + "\" after the object"};
    return true;
  } catch (const EvalError& e) {
    error = e.message;
    return false;
  }
}

// Tries a class field first, then the object's active flag and position, then component fields,
// and throws EvalError if nothing takes the value. Single elements of a vector have no case of
// their own; a path with three or more segments after the object ends in an error.
void AssignPath(World& world, const std::string& path, const json& value) {
  std::vector<Token> tokens;
  std::string error;
  if (!Tokenize(path, tokens, error)) throw EvalError{error};
  Parser p(std::move(tokens));
  TargetPattern target;
  // Must be noted before Target() consumes the token, because the pattern does not record the
  // quotes.
  bool quoted = p.Peek().kind == Tok::String;
  try {
    target = p.Target();
  } catch (const EvalError&) {
    throw;
  }
  std::vector<std::string> segments;
  while (p.Peek().kind == Tok::Dot) {
    p.Next();
    if (p.Peek().kind != Tok::Ident) throw EvalError{"expected a field name after ."};
    segments.push_back(p.Next().text);
  }
  if (p.Peek().kind != Tok::End) throw EvalError{"unexpected \"" + p.Peek().text + "\""};
  if (segments.empty()) throw EvalError{"nothing to set in \"" + path + "\""};

  if (!target.byType && !quoted) {
    std::vector<std::string> all{target.name};
    all.insert(all.end(), segments.begin(), segments.end());
    if (IsClassPath(all) && all.size() == 2) {
      std::string err;
      if (!Types().Find(all[0])->FindClassField(all[1])->read(value, err)) throw EvalError{path + ": " + err};
      return;
    }
  }
  GameObject& obj = RequireTarget(world, target);
  const std::string& f = segments[0];
  std::string err;
  // Both names go to SetActive, but reading active asks ActiveInHierarchy, so the value read back
  // can differ from the one set.
  if (segments.size() == 1 && (f == "active" || f == "activeSelf")) {
    if (!value.is_boolean()) throw EvalError{path + ": expected true or false"};
    obj.SetActive(value.get<bool>());
    return;
  }
  if (segments.size() == 1 && (f == "position" || f == "localPosition")) {
    Vec3 v;
    if (!FieldCodec<Vec3>::ReadPlain(value, v, err)) throw EvalError{path + ": " + err};
    if (f == "position") obj.transform.SetPosition(v);
    else obj.transform.SetLocalPosition(v);
    return;
  }
  ContentErrors errors;
  LoadContext ctx(world, errors);
  // Shared by both component loops below. The collected errors are checked after Resolve, which
  // may add to them, and the interface is marked as changed only once the value has been accepted.
  auto apply = [&](Component& c, const FieldInfo& field) {
    if (!field.read(c, value, ctx, err)) throw EvalError{path + ": " + err};
    ctx.Resolve();
    if (!errors.empty()) throw EvalError{path + ": " + errors.front().message};
    // Any field of the interface's, a control's parts included, may change its layout.
    if (ComponentAs<UiComponent>(&c)) MarkUiChanged(world);
  };
  if (segments.size() == 2) {
    for (auto& c : obj.Components()) {
      if (c->Type() && c->Type()->name == f) {
        if (segments[1] == "enabled") {
          if (!value.is_boolean()) throw EvalError{path + ": expected true or false"};
          c->SetEnabled(value.get<bool>());
          return;
        }
        // A component of the right type without this field does not end the search; a later one
        // may still take the value.
        if (const FieldInfo* field = c->Type()->FindField(segments[1])) return apply(*c, *field);
      }
    }
  }
  if (segments.size() == 1) {
    // Picks the first component with the field, in the same order in which ObjectField searches
    // them.
    for (auto& c : obj.Components()) {
      if (!c->Type()) continue;
      if (const FieldInfo* field = c->Type()->FindField(f)) return apply(*c, *field);
    }
  }
  throw EvalError{"cannot set \"" + path + "\""};
}

// Shows both values of a comparison, for instance " (left: 2, right: 3)", and gives an empty
// string for any other expression. The sides are evaluated again here, so they show the world as
// it is now.
std::string DescribeSides(const Expression& expression, World& world) {
  auto* binary = dynamic_cast<const BinaryExpr*>(&expression);
  if (!binary || binary->Op() == "and" || binary->Op() == "or") return "";
  std::string left, right;
  try {
    left = ValueToString(binary->Left().Evaluate(world));
  } catch (const EvalError& e) {
    left = "error: " + e.message;
  }
  try {
    right = ValueToString(binary->Right().Evaluate(world));
  } catch (const EvalError& e) {
    right = "error: " + e.message;
  }
  return " (left: " + left + ", right: " + right + ")";
}

// Formats a value for messages: texts in quotes, arrays in parentheses, and integers, booleans,
// nulls and objects as JSON.
std::string ValueToString(const json& value) {
  if (value.is_string()) return "\"" + value.get<std::string>() + "\"";
  if (value.is_number_float()) {
    std::ostringstream s;
    // Seven significant digits hide the tail of a float widened to double: 0.1f is shown as 0.1
    // and not as 0.10000000149.
    s.precision(7);
    s << value.get<double>();
    return s.str();
  }
  if (value.is_array()) {
    std::string s = "(";
    for (size_t i = 0; i < value.size(); ++i) s += (i ? ", " : "") + ValueToString(value[i]);
    return s + ")";
  }
  return value.dump();
}

// False, zero, empty text and null count as false. Arrays and objects count as true even when
// empty, and so does the text "0".
bool Truthy(const json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) return !value.get<std::string>().empty();
  return !value.is_null();
}

}  // namespace engine
