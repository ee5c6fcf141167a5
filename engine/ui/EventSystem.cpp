/*
 * Turns the frame's pointer events into calls on interface components. ProcessInput brings the
 * layout up to date and replays the events in order. Down finds the handler for the element that
 * was hit and stores it per pointer; Move and Up then address that stored handler, wherever the
 * pointer has gone. Hit tests go through EnsureLayout first, so they see changes made by earlier
 * handlers in the same frame.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Collected before any is called, so a handler that adds a component doesn't disturb the loop over
// the object's components.
std::vector<UiPointerHandler*> HandlersOn(GameObject& go) {
  std::vector<UiPointerHandler*> out;
  for (auto& c : go.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<UiPointerHandler*>(c.get())) out.push_back(h);
  }
  return out;
}

bool Handles(GameObject& go) {
  for (auto& c : go.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    // Any active Behaviour counts, so a script with no pointer methods of its own still stops the
    // search here.
    if (dynamic_cast<UiPointerHandler*>(c.get()) || dynamic_cast<Behaviour*>(c.get())) return true;
  }
  return false;
}

// Searched apart from HandlerFor: a script on a button's label can take the press while the button
// above it becomes the selected object.
Selectable* SelectableFor(GameObject* hit) {
  for (GameObject* go = hit; go; go = go->transform.Parent() ? &go->transform.Parent()->GetGameObject() : nullptr) {
    if (auto* s = go->GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) return s;
  }
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::Of(const World& world) { return world.GetSystem<EventSystem>(); }

void EventSystem::EnsureLayout() {
  // Lets the layout be asked for before the first ProcessInput has set the world.
  if (!world) world = World::Current();
  if (!world) return;
  layout.Update(*world, focusShown ? selected.Get() : nullptr);
}

const UiLayout& EventSystem::Layout() {
  EnsureLayout();
  return layout;
}

GameObject* EventSystem::Hit(const Vec2& p) {
  EnsureLayout();
  return layout.Raycast(p);
}

GameObject* EventSystem::RaycastAt(const Vec2& p) { return Hit(p); }

GameObject* EventSystem::HandlerFor(GameObject* hit) {
  for (GameObject* go = hit; go; go = go->transform.Parent() ? &go->transform.Parent()->GetGameObject() : nullptr) {
    if (Handles(*go)) return go;
  }
  return nullptr;
}

GameObject* EventSystem::HandlerAt(const Vec2& p) { return HandlerFor(RaycastAt(p)); }

bool EventSystem::IsPointerOverUI(int pointerId) {
  for (const Touch& t : Input::Touches()) {
    if (t.fingerId == pointerId) return RaycastAt(t.position) != nullptr;
  }
  // Only pointer 0 falls back to the mouse; any other id without a current touch is over nothing.
  if (pointerId == 0) return RaycastAt(Input::MousePosition()) != nullptr;
  return false;
}

// The reference points into a vector and is valid only until another pointer id is added or the
// list is cleared.
EventSystem::PointerState& EventSystem::State(int id) {
  for (PointerState& s : pointers) {
    if (s.id == id) return s;
  }
  pointers.push_back({});
  pointers.back().id = id;
  return pointers.back();
}

void EventSystem::ProcessInput(World& w) {
  world = &w;
  Gui::BeginFrame();
  // Up to date before the input, so rectangles read in Update are this frame's.
  EnsureLayout();
  const std::vector<PointerEvent>& events = Input::FrameEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    // A copy and an index, so the loop stays valid even if a handler makes the list grow.
    const PointerEvent e = events[i];
    switch (e.type) {
      case PointerEvent::Type::Down: Down(e.pointerId, e.position); break;
      case PointerEvent::Type::Move: Move(e.pointerId, e.position); break;
      case PointerEvent::Type::Up: Up(e.pointerId, e.position); break;
    }
  }
}

namespace {

// Whether some canvas above `element` is modal.
bool OnModalCanvas(const GameObject& element) {
  for (const Transform* t = &element.transform; t; t = t->Parent()) {
    if (const Canvas* canvas = t->GetGameObject().GetComponent<Canvas>(); canvas && canvas->modal) return true;
  }
  return false;
}

}  // namespace

void EventSystem::Down(int id, const Vec2& p) {
  PointerState& s = State(id);
  if (s.down) Up(id, p);  // a lost release: end the old press first
  // Looked up again, because the handlers run by Up may have changed the pointer list.
  PointerState& state = State(id);
  GameObject* hit = Hit(p);
  // Tested on the element hit, not its handler, so a press on a bare modal background is also kept
  // from the world.
  if (hit && OnModalCanvas(*hit)) Input::KeepFromWorld(id);
  GameObject* handler = HandlerFor(hit);
  Selectable* selectable = SelectableFor(hit);
  // A control that isn't interactable clears the selection; the search doesn't go on to one above
  // it.
  selected = selectable && selectable->IsInteractable() ? &selectable->GetGameObject() : nullptr;
  focusShown = false;  // the pointer is in use: no frame until the keys move the selection again
  state.down = true;
  state.pressPosition = p;
  state.pressed = handler;
  if (!handler) return;
  PointerEventData data{id, p, p};
  for (UiPointerHandler* h : HandlersOn(*handler)) h->OnUiPointerDown(data);
  ForEachBehaviour(*handler, [&](Behaviour& b) { b.OnPointerDown(data); });
}

void EventSystem::Move(int id, const Vec2& p) {
  PointerState& s = State(id);
  if (!s.down) return;
  GameObject* handler = s.pressed.Get();
  if (!handler) return;
  PointerEventData data{id, p, s.pressPosition};
  for (UiPointerHandler* h : HandlersOn(*handler)) h->OnUiPointerDrag(data);
}

void EventSystem::Up(int id, const Vec2& p) {
  PointerState& s = State(id);
  if (!s.down) return;
  // The press is ended before any handler runs, so a nested Up for this pointer returns at once.
  s.down = false;
  Ref<GameObject> pressed = s.pressed;
  s.pressed.Reset();
  GameObject* handler = pressed.Get();
  if (!handler) return;
  // Handlers are compared, not elements: a press on a button's label released on its edge is still
  // over the button.
  bool over = HandlerFor(Hit(p)) == handler;
  PointerEventData data{id, p, s.pressPosition};
  // Released to the controls even when the object went inactive meanwhile, so none stays held.
  for (auto& c : handler->Components()) {
    // An inactive control is told the pointer isn't over it, so a button lets go without clicking.
    if (auto* h = dynamic_cast<UiPointerHandler*>(c.get())) h->OnUiPointerUp(data, over && c->IsActiveAndEnabled());
  }
  ForEachBehaviour(*handler, [&](Behaviour& b) { b.OnPointerUp(data); });
}

void EventSystem::OnSceneUnloading(World&) {
  // A pointer held across the unload starts afresh: its later Move and Up find no press and do
  // nothing.
  pointers.clear();
  selected.Reset();
  layout.Invalidate();
}

bool IsPointerOverUI(int pointerId) {
  World* w = World::Current();
  EventSystem* es = w ? EventSystem::Of(*w) : nullptr;
  return es && es->IsPointerOverUI(pointerId);
}

GameObject* SelectedUiObject() {
  World* w = World::Current();
  EventSystem* es = w ? EventSystem::Of(*w) : nullptr;
  return es ? es->SelectedObject() : nullptr;
}

}  // namespace engine
