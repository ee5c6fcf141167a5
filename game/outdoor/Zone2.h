#pragma once
// Ground a second camera watches; it has no cable to cut.
#include "game/outdoor/CameraZone.h"

namespace game {

class Zone2 : public CameraZone {
 public:
  static void Bind(engine::TypeBuilder<Zone2>& t);

 protected:
  bool CameraWorks() const override { return true; }
};

}  // namespace game
