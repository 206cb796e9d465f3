// Level 4 (scene 7) played by its recorded scripts: the solution reaches the exit, each limit it teaches holds.
#include "level_scripts.h"

TEST(Level4, TheSolutionDropsTheSpikesOnTheTriAndBringsBothQuadsOut) {
    levelscripts::expectSolution(7, "level4");
}

TEST(Level4, VioletPressesNothingTheTriTakesQuadsTheTrenchIsNotJumpedAndTheMistIsFree) {
    EXPECT_EQ(levelscripts::expectFailScripts(7, "level4"), 5);
}
