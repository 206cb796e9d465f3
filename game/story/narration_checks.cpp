/*
 * Registers the concrete narration triggers; their matching and calling come from the
 * NarrationCheck template.
 */
#include "game/story/narration_checks.h"

namespace quads {

RT_REGISTER(DialogRedCheckLv3);
RT_REGISTER(DialogRedCheckLv6);
RT_REGISTER(DialogRedCheckLv12);
RT_REGISTER(DialogRedCheckLv13);
RT_REGISTER(DialogRedCheckLv14);
RT_REGISTER(DialogBlueCheckLv11);
RT_REGISTER(EnemyDialog);

}  // namespace quads
