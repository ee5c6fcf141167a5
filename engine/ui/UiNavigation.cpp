/*
 * Turns key presses and stick flicks into moves and presses on the topmost menu's controls.
 * ProcessInput takes the menu and its controls from the layout of the world's EventSystem, which
 * also holds the selected object and whether its frame shows; this class itself remembers only the
 * stick's last direction. Moves are settled before Escape, Enter and Space, so a press in the same
 * frame acts on the control just reached.
 */
#include "engine/ui/UiNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/MenuScope.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec2 KeyDirection() {
  Vec2 d(0);
  // A later test overwrites an earlier one, so the result is never diagonal: Up and Left in the
  // same frame give Left.
  if (Input::GetKeyDown(Key::Up)) d = Vec2(0, 1);
  if (Input::GetKeyDown(Key::Down)) d = Vec2(0, -1);
  if (Input::GetKeyDown(Key::Left)) d = Vec2(-1, 0);
  if (Input::GetKeyDown(Key::Right)) d = Vec2(1, 0);
  return d;
}

// The menu's `first` counts only if it is among `items`; otherwise the first in drawing order is
// taken, or null when there are none.
const UiNavItem* FirstOf(const MenuScope& scope, const std::vector<const UiNavItem*>& items) {
  if (GameObject* first = scope.first.Get()) {
    for (const UiNavItem* item : items) {
      if (&item->control->GetGameObject() == first) return item;
    }
  }
  return items.empty() ? nullptr : items.front();
}

}  // namespace

const UiNavItem* UiNavigation::Neighbour(const UiNavItem& from, const Vec2& direction,
                                         const std::vector<const UiNavItem*>& candidates) {
  const Vec2 origin = from.rect.Center();
  const UiNavItem* best = nullptr;
  float bestScore = 0;
  for (const UiNavItem* c : candidates) {
    if (c->control == from.control) continue;
    Vec2 d = c->rect.Center() - origin;
    float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1.0f) continue;  // not that way
    float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Going right, a control 100 along and 10 across scores 120 and beats one 60 along and 40
    // across, which scores 140. On a tie the earlier candidate stays.
    float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

Vec2 UiNavigation::StickStep() {
  Vec2 stick = Input::GamepadStick();
  Vec2 now(0);
  if (std::fabs(stick.x) >= kStickStep || std::fabs(stick.y) >= kStickStep) {
    now = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2(stick.x > 0 ? 1.0f : -1.0f, 0)
                                                  : Vec2(0, stick.y > 0 ? 1.0f : -1.0f);
  }
  // A held stick steps once, but swinging straight from right to up steps again without passing
  // the centre.
  Vec2 step = now != stickDirection ? now : Vec2(0);
  stickDirection = now;
  return step;
}

void UiNavigation::ProcessInput(World& world) {
  EventSystem* events = EventSystem::Of(world);
  if (!events) return;
  // Read before the menu check, so that a stick already held when a menu opens is remembered and
  // does not step in it.
  const Vec2 stick = StickStep();
  const UiLayout& layout = events->Layout();
  const MenuScope* scope = layout.TopScope();
  if (!scope) return;  // no menu on screen: the keys are the game's

  std::vector<const UiNavItem*> items;
  for (const UiNavItem& item : layout.NavItems()) {
    if (item.scope == scope) items.push_back(&item);
  }
  const UiNavItem* current = nullptr;
  for (const UiNavItem* item : items) {
    // A selection outside this menu leaves `current` null, which is how a newly opened menu is
    // noticed below.
    if (&item->control->GetGameObject() == events->SelectedObject()) current = item;
  }
  auto select = [&](const UiNavItem* item) {
    events->SetSelectedObject(item ? &item->control->GetGameObject() : nullptr);
    events->SetFocusShown(item != nullptr);
    current = item;
  };

  Vec2 direction(0);
  // In an `overPlay` menu arrows and stick do not move the selection; Tab still does.
  if (!scope->overPlay) direction = KeyDirection() != Vec2(0) ? KeyDirection() : stick;
  const bool tab = Input::GetKeyDown(Key::Tab);
  if (direction != Vec2(0) || tab) {
    if (!current || !events->FocusShown()) {
      // The keys take over (from nothing, or from the pointer): they start at the menu's first.
      select(FirstOf(*scope, items));
    } else if (tab && !items.empty()) {
      auto at = std::find(items.begin(), items.end(), current) - items.begin();
      long n = long(items.size());
      long step = Input::GetKey(Key::LeftShift) ? -1 : 1;
      // Adding n keeps the index from going negative: with 3 items, Shift+Tab at 0 gives (-1 + 3)
      // % 3 = 2, the last.
      select(items[size_t(((at + step) % n + n) % n)]);
    } else if (const UiNavItem* next = Neighbour(*current, direction, items)) {
      select(next);
    } else {
      events->SetFocusShown(true);
    }
  } else if (events->FocusShown() && !current) {
    // A new menu came up while the keys were in use: they carry on in it.
    select(FirstOf(*scope, items));
  }

  // Presses last: they may change the whole interface.
  if (Input::GetKeyDown(Key::Escape)) {
    GameObject* cancel = scope->cancel.Get();
    Selectable* control = cancel && cancel->ActiveInHierarchy() ? cancel->GetComponent<Selectable>() : nullptr;
    if (control) {
      Input::UseKeyDown(Key::Escape);
      control->Submit();
      return;
    }
  }
  for (Key key : {Key::Enter, Key::Space}) {
    if (!Input::GetKeyDown(key) || (key == Key::Space && scope->overPlay)) continue;
    Input::UseKeyDown(key);
    if (current && events->FocusShown()) {
      current->control->Submit();
    } else {
      select(current ? current : FirstOf(*scope, items));  // the first press shows where it is
    }
    // One press a frame: with Enter and Space both down, only Enter is handled. `items` points
    // into the layout's list, so it is not used again after a Submit.
    return;
  }
}

}  // namespace engine
