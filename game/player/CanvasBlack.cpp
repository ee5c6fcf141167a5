#include "game/player/CanvasBlack.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/VariblesGlobal.h"

#include <cmath>
#include <string>

namespace game {

void CanvasBlack::Bind(engine::TypeBuilder<CanvasBlack>& t) {
  t.Field("Parametr", &CanvasBlack::Parametr)
      .Field("Speed", &CanvasBlack::Speed)
      .Field("StateChapter", &CanvasBlack::StateChapter)
      .Field("TimeChapter", &CanvasBlack::TimeChapter)
      .FindsObject(kCanvas, &CanvasBlack::canvas)
      .UsesResource(kTitleResource, &CanvasBlack::title);
}

void CanvasBlack::Start() {
  Speed = float(GetWorld().screen.height / kScreenFractions);
  bloodAtStart = VariblesGlobal::tCanvasBlood == 1;
}

void CanvasBlack::Update() {
  // Only a catch that comes after the bars ends them.
  if (VariblesGlobal::tCanvasBlood == 1 && !bloodAtStart) {
    EndOpening();
    return;
  }
  if (VariblesGlobal::tCanvasBlood != 1) bloodAtStart = false;
  float dt = GetWorld().time.deltaTime();
  TimeChapter -= dt;
  if (TimeChapter <= 0 && !StateChapter) ShowChapterTitle();

  // Arrival is judged on the bar's own (local) y; it moves in screen pixels, so it crosses the
  // same share of any screen in the same time.
  engine::Transform& bar = GetTransform();
  if (std::abs(bar.LocalPosition().y) > kArrived) {
    float step = Speed * dt;
    if (Parametr == 1) bar.SetPosition(bar.Position() - engine::Vec3(0, step, 0));
    if (Parametr == 2) bar.SetPosition(bar.Position() + engine::Vec3(0, step, 0));
  } else if (!StateChapter) {
    ShowChapterTitle();
  }
}

void CanvasBlack::ShowChapterTitle() {
  StateChapter = true;
  if (GetWorld().Find(kTitleName)) return;  // the other bar's title is up already
  engine::GameObject* parent = canvas.Get();
  engine::GameObject* shown = GetWorld().Instantiate(title);
  if (!shown) return;
  shown->SetName(kTitleName);
  if (parent) shown->transform.SetParent(&parent->transform, false);
}

void CanvasBlack::EndOpening() {
  engine::World& w = GetWorld();
  if (engine::GameObject* bars = canvas.Get()) {
    w.Destroy(bars);
  } else {
    w.Destroy(&GetGameObject());  // a bar without its canvas: at least the bar goes
  }
}

}  // namespace game
