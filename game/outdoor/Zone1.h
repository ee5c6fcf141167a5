#pragma once
// The yard the camera on the pole watches: silent once its cable is cut (VariblesGlobal::Camera01).
#include "game/outdoor/CameraZone.h"

namespace game {

class Zone1 : public CameraZone {
 public:
  static void Bind(engine::TypeBuilder<Zone1>& t);

 protected:
  bool CameraWorks() const override;
};

}  // namespace game
