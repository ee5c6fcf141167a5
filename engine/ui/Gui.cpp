/*
 * Holds the current frame's labels in one list shared by all worlds. EventSystem::ProcessInput
 * empties it through BeginFrame, so a label has to be added again after that in each frame.
 */
#include "engine/ui/Gui.h"

#include "engine/core/World.h"

namespace engine {

namespace {
std::vector<GuiLabel>& LabelList() {
  static std::vector<GuiLabel> labels;
  return labels;
}
bool& ReadoutsShown() {
  static bool shown = false;
  return shown;
}
}  // namespace

void Gui::Label(const World& world, float x, float y, float width, float height, std::string text, float fontSize,
                Color color, TextAnchor alignment) {
  // Flips y to a bottom-left origin: on a 1080 high screen, y 10 and height 40 give a rectangle
  // from 1030 up to 1070.
  float top = float(world.screen.height) - y;
  GuiLabel label;
  label.rect = {Vec2(x, top - height), Vec2(x + width, top)};
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  LabelList().push_back(std::move(label));
}

const std::vector<GuiLabel>& Gui::Labels() { return LabelList(); }

void Gui::BeginFrame() { LabelList().clear(); }

bool Gui::DebugReadoutsShown() { return ReadoutsShown(); }

void Gui::SetDebugReadoutsShown(bool shown) { ReadoutsShown() = shown; }

}  // namespace engine
