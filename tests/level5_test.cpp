// Level 5 (scene 8) played by its recorded scripts: the solution reaches the exit, each limit it teaches holds.
#include "level_scripts.h"

TEST(Level5, TheSolutionDropsTheLogAndBringsBothQuadsAcrossThePool) {
    levelscripts::expectSolution(8, "level5");
}

TEST(Level5, RedReachesNeitherLedgeNorPerchNobodyCrossesWithoutTheLogAndTheCrackGivesWay) {
    EXPECT_EQ(levelscripts::expectFailScripts(8, "level5"), 5);
}
