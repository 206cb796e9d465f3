/*
 * Loads test.json and runs 60 frames of 1/60 s, expecting one second.
 */
#include <gtest/gtest.h>

#include "runtime/engine.h"

TEST(Engine, LoadsTheTestScene) {
    rt::Engine engine;
    ASSERT_TRUE(engine.loadFile("test.json"));
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    EXPECT_NEAR(engine.time(), 1.0, 1e-9);
}
