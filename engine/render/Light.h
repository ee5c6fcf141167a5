#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

// A light: "directional" (along the object's forward), "point" or "spot" (cone along forward).
// A colour changed at run time shows in the next drawn frame.
class Light : public Component {
 public:
  std::string kind = "point";
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;      // metres, point and spot
  float spotAngle = 60.0f;  // full cone angle, degrees

  static void Bind(TypeBuilder<Light>& t);

  void OnEnable() override;
  void OnDisable() override;
  // Enabled lights of every world.
  static const std::vector<Light*>& AllEnabled();
};

// A text label in the world (the code note, world signs, the skull counter).
class TextMesh : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float characterSize = 0.1f;  // metres per line of text
  std::string alignment = "center";  // "left", "center", "right"

  static void Bind(TypeBuilder<TextMesh>& t);

  void OnEnable() override;
  void OnDisable() override;
  // Enabled labels of every world.
  static const std::vector<TextMesh*>& AllEnabled();
};

}  // namespace engine
