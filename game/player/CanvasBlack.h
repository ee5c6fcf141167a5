#pragma once
// One of the two black bars that slide in at the start of a level, film-like; the chapter title
// appears when the bar has arrived (its own y within 4 pixels of 0), at the latest after 10 s.
// The opening shows one title: the bars arrive together, and the second finds the first's
// title there. A catch during the opening (the blood overlay coming up) ends it, bars and
// title, so nothing of it shows through the overlay; bars made while the overlay is already up
// (the main menu's intro walker raises it with them) stay.
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CanvasBlack : public engine::Behaviour {
 public:
  static constexpr const char* kTitleResource = "UI/Chapter1";
  static constexpr const char* kTitleName = "Chapter1";
  static constexpr const char* kCanvas = "CanvasBlack";
  static constexpr float kArrived = 4.0f;     // pixels from y = 0
  static constexpr int kScreenFractions = 30;  // the bar crosses 1/30 of the screen per second

  int Parametr = 1;           // 1 the top bar (slides down), 2 the bottom bar (slides up)
  float Speed = 16.0f;        // pixels per second; set from the screen height at start
  bool StateChapter = false;  // the chapter title was created
  float TimeChapter = 10.0f;  // seconds until the chapter title is forced
  engine::FindOnUse<> canvas;  // kCanvas, the bars' own canvas
  engine::Prefab title;

  static void Bind(engine::TypeBuilder<CanvasBlack>& t);

  void Start() override;
  void Update() override;

 private:
  void ShowChapterTitle();
  void EndOpening();
  bool bloodAtStart = false;  // the blood overlay was up when the bars came
};

}  // namespace game
