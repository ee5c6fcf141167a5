#include "game/player/CanvasBlack.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/SceneLookup.h"

#include <cmath>
#include <string>

namespace game {

void CanvasBlack::Bind(engine::TypeBuilder<CanvasBlack>& t) {
  t.Field("Parametr", &CanvasBlack::Parametr)
      .Field("Speed", &CanvasBlack::Speed)
      .Field("StateChapter", &CanvasBlack::StateChapter)
      .Field("TimeChapter", &CanvasBlack::TimeChapter)
      .FindsObject(kCanvas)
      .UsesResource(kTitleResource);
}

void CanvasBlack::Start() { Speed = float(GetWorld().screen.height / kScreenFractions); }

void CanvasBlack::Update() {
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
  engine::World& w = GetWorld();
  engine::GameObject* canvas = FindObject(w, kCanvas, "CanvasBlack");
  engine::GameObject* title = w.Instantiate(kTitleResource);
  if (!title) return;
  title->SetName(kTitleName);
  if (canvas) title->transform.SetParent(&canvas->transform, false);
}

}  // namespace game
