/*
 * Counts interface changes per world: switching or destroying an interface component raises the
 * world's version, and each UiChanges takes a fresh serial, counting from 1.
 */
#include "engine/ui/UiChanges.h"

#include "engine/core/World.h"

namespace engine {

namespace {
uint64_t NextSerial() {
  static uint64_t serials = 0;
  return ++serials;
}
}  // namespace

UiChanges::UiChanges() : serial(NextSerial()) {}

void MarkUiChanged(const World& world) { ++world.Service<UiChanges>().version; }

void UiComponent::OnEnable() { MarkUiChanged(GetWorld()); }
void UiComponent::OnDisable() { MarkUiChanged(GetWorld()); }
void UiComponent::OnDestroy() { MarkUiChanged(GetWorld()); }

}  // namespace engine
