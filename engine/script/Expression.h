#pragma once
// The expression language of headless scripts:
//   numbers, "strings", true/false, ( ... )
//   VariblesGlobal.FIELD, Class.FIELD             class-wide fields
//   OBJECT.active  OBJECT.position(.x .y .z)  OBJECT.name  OBJECT.tag  OBJECT.FIELD
//   OBJECT.Type.FIELD                              a bound field of a component on the object
//   exists OBJECT   pref KEY   scene   time   frame   count TAG
//   char TEXT INDEX                                 the character at INDEX (from 0) of TEXT
//   == != < <= > >= ~= (floats within 1e-4)   and   or   not
// OBJECT is a name (quoted when it has spaces or dots), @Type, or @Type[Field=Value], where
// Value may be a parenthesised expression: @CODE[NameB=(char VariblesGlobal.CODEnumberGenerate 0)].
// Commands may add functions of their own (distance A B, grounded, position).
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// Raised while evaluating: a name that does not resolve, a field that does not exist, ...
struct EvalError {
  std::string message;
};

class Expression;

// How an object target is written.
struct TargetPattern {
  std::string name;       // a plain name, or the type after '@'
  bool byType = false;
  std::string field;      // for @Type[Field=Value]
  nlohmann::json value;
  // For @Type[Field=(EXPRESSION)]: the value, worked out each time the target resolves.
  std::shared_ptr<const Expression> valueExpression;
  std::string ToString() const;
};

// Resolves a target: script targets reach inactive objects too.
GameObject* ResolveTarget(World& world, const TargetPattern& target);
// Like ResolveTarget, but raises EvalError when nothing matches.
GameObject& RequireTarget(World& world, const TargetPattern& target);

class Expression {
 public:
  virtual ~Expression() = default;
  virtual nlohmann::json Evaluate(World& world) const = 0;
  virtual std::string Text() const = 0;
};

using ExpressionPtr = std::unique_ptr<Expression>;

// A function usable in expressions, e.g. "distance" taking two targets: it is given the
// targets and returns a value.
struct ScriptFunction {
  int targetCount = 0;
  std::function<nlohmann::json(World&, const std::vector<TargetPattern>&)> evaluate;
};
void RegisterScriptFunction(const std::string& name, ScriptFunction function);

// Parses an expression; on a syntax error returns null and sets `error`.
ExpressionPtr ParseExpression(const std::string& text, std::string& error);
// Parses a target (for commands that take one: teleport, tap, ...).
bool ParseTarget(const std::string& text, TargetPattern& out, std::string& error);

// Writes a value to a settable path (VariblesGlobal.FIELD, OBJECT.FIELD, OBJECT.active,
// OBJECT.position); raises EvalError when it cannot.
void AssignPath(World& world, const std::string& path, const nlohmann::json& value);

std::string ValueToString(const nlohmann::json& value);
// For a failed comparison: " (left: A, right: B)" with both sides' values; "" otherwise.
std::string DescribeSides(const Expression& expression, World& world);
bool Truthy(const nlohmann::json& value);

}  // namespace engine
