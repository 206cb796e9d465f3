/*
 * Ties collider tags to narration entries: onTriggerEnter walks a row's rules and calls the entry
 * of each one whose tag matches.
 */
#include "game/story/narration_checks.h"

namespace game {

// The checks' table: the fields' names, then the tags and the entries they start.
const NarrationCheckRow kDialogRedCheckLv3{"DialogCanvas", "dialoglv3", false,
                                           {{"point1", &Narration::point1}, {"point2", &Narration::point2}}};
const NarrationCheckRow kDialogRedCheckLv6{"DialogCanvas", "dialoglv6", false, {{"point1", &Narration::point1}}};
const NarrationCheckRow kDialogRedCheckLv12{"DialogCanvas", "dialoglv12", false, {{"point1", &Narration::point1}}};
const NarrationCheckRow kDialogRedCheckLv13{"DialogCanvas", "dialoglv13", false, {{"point1", &Narration::point1}}};
const NarrationCheckRow kDialogRedCheckLv14{"DialogCanvas", "dialoglv14", false, {{"point1", &Narration::point1}}};
// Tags are compared exactly, so the capital L in this one has to match the collider's tag.
const NarrationCheckRow kDialogBlueCheckLv11{"DialogCanvas", "dialoglv11", false, {{"BluePLayer", &Narration::point1}}};
// Here the tag point1 starts the second chain of DialogLv11, and the true puts the dialog's field
// before the canvas's.
const NarrationCheckRow kEnemyDialog{"canvas", "d", true, {{"point1", &Narration::point2}}};

RT_REGISTER(DialogRedCheckLv3);
RT_REGISTER(DialogRedCheckLv6);
RT_REGISTER(DialogRedCheckLv12);
RT_REGISTER(DialogRedCheckLv13);
RT_REGISTER(DialogRedCheckLv14);
RT_REGISTER(DialogBlueCheckLv11);
RT_REGISTER(EnemyDialog);

}  // namespace game
