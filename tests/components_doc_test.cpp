// docs/components.md is written from the components as built; it must say what the code does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "harness.h"

TEST(ComponentsDoc, IsWhatTheGamesSchemaSays) {
    std::ifstream in(std::string(QUADS_SOURCE_DIR) + "/docs/components.md");
    std::stringstream file;
    file << in.rdbuf();
    int code = 0;
    // The game's own command: the tests register stand-in components of their own.
    const std::string written = test::runCommand(QUADS_APP " schema --markdown", code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(file.str() == written) << "docs/components.md is stale: ./quads schema --markdown > docs/components.md";
}
