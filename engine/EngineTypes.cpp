/*
 * Ties each engine component class to the name it is registered under, which is the "type" a
 * content entry gives, as in {"type": "Animator"}. The single function fetches the shared registry
 * and adds the classes one after another, grouped by area. The class and its name are given
 * separately, so renaming a class in C++ can leave the string, and the content that uses it, as
 * they are. A component that content should name needs its header and its line here.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGate.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/PlaceOnGround.h"
#include "engine/terrain/Scatter.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MenuScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterEngineTypes() {
  TypeRegistry& r = Types();
  // Drawing
  r.Add<Camera>("Camera");
  r.Add<MeshRenderer>("MeshRenderer");
  r.Add<Light>("Light");
  // TextMesh has no header of its own among the includes; its declaration arrives through one of
  // the others, so take care when trimming them.
  r.Add<TextMesh>("TextMesh");
  // Interface
  r.Add<Canvas>("Canvas");
  r.Add<RectTransform>("RectTransform");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
  r.Add<Toggle>("Toggle");
  r.Add<Slider>("Slider");
  r.Add<Joystick>("Joystick");
  r.Add<MenuScope>("MenuScope");
  // Sound and animation
  r.Add<AudioSource>("AudioSource");
  r.Add<AudioListener>("AudioListener");
  r.Add<Animator>("Animator");
  // Physics
  r.Add<BoxCollider>("BoxCollider");
  r.Add<SphereCollider>("SphereCollider");
  r.Add<CapsuleCollider>("CapsuleCollider");
  r.Add<CylinderCollider>("CylinderCollider");
  r.Add<MeshCollider>("MeshCollider");
  r.Add<Rigidbody>("Rigidbody");
  r.Add<CharacterController>("CharacterController");
  // Navigation
  r.Add<NavMeshAgent>("NavMeshAgent");
  r.Add<NavMeshGate>("NavMeshGate");
  // Outdoors
  r.Add<Terrain>("Terrain");
  r.Add<PlaceOnGround>("PlaceOnGround");
  r.Add<Scatter>("Scatter");
}

}  // namespace engine
