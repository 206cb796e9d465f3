#include "game/flow/progress.h"

#include <algorithm>

#include "game/flow/celebration.h"
#include "game/quads/hud.h"
#include "runtime/engine.h"

namespace quads {

int savedScene() { return rt::engine().prefs().getInt(kSavedScene, 0); }

void completeLevel(int& currentscene, int& prevscene, rt::Ref<rt::Object>* redplayer, rt::Ref<rt::Object>& Currentlv,
                   rt::Ref<rt::Object>& LvCompleted) {
    auto& prefs = rt::engine().prefs();
    currentscene = rt::engine().buildIndex();
    prevscene = savedScene();
    const int keep = std::max(prevscene, currentscene);
    // The counting exits repeat this every frame; the file is only written when it changes.
    if (!prefs.hasKey(kSavedScene) || prevscene != keep) prefs.setInt(kSavedScene, keep);
    if (redplayer) (*redplayer)->hide();
    Currentlv->hide();
    LvCompleted->show();
    celebrate(*LvCompleted);
    setBlur(true);
}

}  // namespace quads
