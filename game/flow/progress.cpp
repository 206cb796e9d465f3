#include "game/flow/progress.h"

#include <algorithm>

#include "game/flow/assists.h"
#include "game/flow/bests.h"
#include "game/flow/replays.h"
#include "game/flow/celebration.h"
#include "game/flow/hud.h"
#include "runtime/engine.h"

namespace game {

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
    // A replay being watched keeps nothing: it is the player's run, not a new one.
    const bool watched = watching(rt::engine());
    if (!watched) markFinish(prefs, currentscene);
    if (redplayer) (*redplayer)->hide();
    Currentlv->hide();
    LvCompleted->show();
    if (celebrated(*LvCompleted)) {
        setBlur(true);
        return;
    }
    const Tally tally = tallyOf(*LvCompleted);
    NewBest news;
    // A scene outside the plan (a designer's file) has no level to keep records for.
    if (!watched && currentscene >= 0) {
        news = recordFinish(prefs, currentscene, tally.seconds, tally.taken, assisted(prefs));
        keepFinishedRun(rt::engine(), tally.seconds, news.time);
    }
    celebrate(*LvCompleted, tally, readBest(prefs, currentscene), news);
    setBlur(true);
}

}  // namespace game
