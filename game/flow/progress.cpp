#include "game/flow/progress.h"

#include <algorithm>

#include "game/flow/assists.h"
#include "game/flow/celebration.h"
#include "game/flow/hud.h"
#include "runtime/engine.h"

namespace quads {

// A saved value past any build index (a damaged or edited file) reads as the highest one, so
// "the level after it" never overflows; a negative one as nothing saved.
int savedScene() { return std::clamp(rt::engine().prefs().getInt(kSavedScene, 0), 0, kMaxSavedScene); }

void completeLevel(int& currentscene, int& prevscene, rt::Ref<rt::Object>* redplayer, rt::Ref<rt::Object>& Currentlv,
                   rt::Ref<rt::Object>& LvCompleted) {
    auto& prefs = rt::engine().prefs();
    currentscene = rt::engine().buildIndex();
    prevscene = savedScene();
    const int keep = std::max(prevscene, currentscene);
    // The counting exits repeat this every frame; the file is only written when it changes.
    if (!prefs.hasKey(kSavedScene) || prevscene != keep) prefs.setInt(kSavedScene, keep);
    markFinish(prefs, currentscene);
    if (redplayer) (*redplayer)->hide();
    Currentlv->hide();
    LvCompleted->show();
    celebrate(*LvCompleted);
    setBlur(true);
}

}  // namespace quads
