/*
 * Registers the UI motion components under their text names; AdShakeScale and ObjectShake expose
 * no fields because their shake settings are fixed in code.
 */
#include "ui/register_ui_motion.h"

#include "platform/engine/component_registry.h"
#include "ui/action_manager.h"
#include "ui/ad_shake_scale.h"
#include "ui/object_shake.h"
#include "ui/ui_slide_in.h"

void RegisterUiMotionComponents(platform::ComponentRegistry& registry) {
  registry.Register<AdShakeScale>("AdShakeScale");
  registry.Register<ObjectShake>("ObjectShake");
  registry.Register<ActionManager>("ActionManager").Field("actionType", &ActionManager::actionType);
  // UI_SlideIn::Awake reassigns rectObject and, if a rectangle exists, both positions, so values
  // set earlier do not last.
  registry.Register<UI_SlideIn>("UI_SlideIn")
      .Field("slideType", &UI_SlideIn::slideType)
      .Field("rectObject", &UI_SlideIn::rectObject)
      .Field("anchoredPosition", &UI_SlideIn::anchoredPosition)
      .Field("startingPosition", &UI_SlideIn::startingPosition)
      .Field("smooth", &UI_SlideIn::smooth)
      .Method("OpenWindow", &UI_SlideIn::OpenWindow)
      .Method("CloseWindow", &UI_SlideIn::CloseWindow);
}
