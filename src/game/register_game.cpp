/*
 * Gathers the game's component types by passing one registry through each module's registration
 * function in turn. A new module joins the game by adding its call here; a component type left out
 * of these calls cannot be created from a scene by name.
 */
#include "game/register_game.h"

#include "ads/register_ad_highlight.h"
#include "ads/register_ads.h"
#include "core/register_core.h"
#include "crosspromo/register_crosspromo.h"
#include "gameplay/register_gameplay.h"
#include "loading/register_loading.h"
#include "menu/register_menu.h"
#include "platform/engine/component_registry.h"
#include "sound/register_sound.h"
#include "ui/register_ui_motion.h"

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  RegisterCoreComponents(registry);
  RegisterSoundComponents(registry);
  RegisterAdsComponents(registry);
  RegisterAdHighlightComponents(registry);
  RegisterUiMotionComponents(registry);
  RegisterLoadingComponents(registry);
  RegisterCrossPromoComponents(registry);
  RegisterMenuComponents(registry);
  RegisterGameplayComponents(registry);
}
