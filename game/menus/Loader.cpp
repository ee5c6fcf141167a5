/*
 * Moves the loading bar on each frame and requests the main menu once it is full. The flag
 * isloaded blocks that request and is set both by the request itself and by a missing network.
 */
#include "game/menus/Loader.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Slider.h"

namespace game {

void Loader::Bind(engine::TypeBuilder<Loader>& t) {
  t.Field("loading", &Loader::loading)
      .Field("speedloading", &Loader::speedloading)
      .Field("isloaded", &Loader::isloaded);
}

void Loader::Update() {
  engine::Slider* bar = loading.Get();
  if (!bar) {
    engine::Log::Once(engine::LogLevel::Warning, "Loader:no-bar",
                      "Loader on \"" + GetGameObject().Name() + "\" has no loading bar (field \"loading\")");
    return;
  }
  // Fill.
  if (bar->Value() <= 1.0f) {
    // At the default speed of 0.5, a frame of 0.02 s adds 0.01.
    bar->SetValue(bar->Value() + GetWorld().time.deltaTime() * speedloading);
  }
  // Once the network was missing, this bar never opens the menu.
  if (!engine::AppServices::InternetReachable()) isloaded = true;
  // Full: the main menu, once.
  if (bar->Value() >= 1.0f && !isloaded) {
    // The network is tested before this, so losing it on the very frame the bar fills still
    // prevents the load.
    GetWorld().LoadScene(kMainMenuScene);
    isloaded = true;
  }
}

}  // namespace game
