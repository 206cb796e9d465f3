// A scene can open only the project's own web addresses, and an address reaches the
// system's handler whole, as one argument.
#include <gtest/gtest.h>

#include "runtime/engine.h"

namespace {

// Both pointers are borrowed. The strings behind store and withOption are named variables so that
// they outlive the table.
struct Case {
    const char* asked;
    const char* opened;  // null when refused
};

}  // namespace

TEST(Links, OnlyTheProjectsAddressesOpen) {
    rt::Engine engine;  // levels/project.json names store, privacy and privacy-ads
    auto* web = &engine.web();
    const std::string store = engine.settings().links.at("store");
    const std::string withOption = store + " --new-window";
    const Case cases[] = {
        {"store", store.c_str()},
        {store.c_str(), store.c_str()},                       // a listed address by itself
        {"https://elsewhere.example.com/", nullptr},          // a web address that is not listed
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"; rm -rf /", nullptr},
        {"$(reboot)", nullptr},
        {"", nullptr},
        {"STORE", nullptr},
        {withOption.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        web->opened.clear();
        engine.frame(1.0 / 60);  // one click a frame
        engine.log().take();
        const bool ok = engine.openURL(c.asked);
        EXPECT_EQ(ok, c.opened != nullptr);
        if (c.opened) {
            ASSERT_EQ(web->opened.size(), 1u);
            EXPECT_EQ(web->opened[0], c.opened);
        } else {
            EXPECT_TRUE(web->opened.empty());
            const auto lines = engine.log().take();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("Refused to open"), std::string::npos);
        }
    }
}

TEST(Links, OneLinkAFrameAndAFewAMinute) {
    rt::Engine engine;
    auto& opened = engine.web().opened;
    // A click wired to many calls opens one tab.
    for (int i = 0; i < 300; ++i) engine.openURL("store");
    EXPECT_EQ(opened.size(), 1u);
    // Clicks in later frames open until the minute's allowance is spent...
    for (int i = 0; i < 10; ++i) {
        engine.frame(1.0);
        engine.openURL("privacy");
    }
    EXPECT_EQ(opened.size(), static_cast<size_t>(rt::Engine::kLinksPerMinute));
    // ...and again once the minute has passed.
    for (int i = 0; i < 60; ++i) engine.frame(1.0);
    EXPECT_TRUE(engine.openURL("store"));
    size_t refusals = 0;
    for (auto& l : engine.log().all()) refusals += l.find("Refused to open") != std::string::npos;
    EXPECT_EQ(refusals, 2u) << "one line for each run of refusals";
}

// Being listed is not enough: the entry must also have the shape of a web address. The first one
// has the right scheme but contains quotes, and the mail entry is refused both by name and by its
// full text.
TEST(Links, ListedAddressesThatAreNotWebAddressesStayShut) {
    rt::Settings s = rt::Settings::defaults();
    s.links["shell"] = "https://a.example.org/x';reboot;'";
    s.links["mail"] = "mailto:someone@example.org";
    s.links["ok"] = "http://a.example.org/page?q=1&r=2";
    EXPECT_FALSE(s.allowedAddress("shell"));
    EXPECT_FALSE(s.allowedAddress("mail"));
    EXPECT_FALSE(s.allowedAddress("mailto:someone@example.org"));
    // A refusal becomes an empty string here, so it fails the comparison instead of reading an
    // empty optional.
    EXPECT_EQ(s.allowedAddress("ok").value_or(""), "http://a.example.org/page?q=1&r=2");
}

// The scheme must be http or https in lower case and at the very start, with a host after it.
// Spaces, control characters, quotes, backquotes and backslashes are refused even in the path.
TEST(Links, WebAddressShape) {
    const std::pair<const char*, bool> cases[] = {
        {"https://quadrescue.example.org/store", true},
        {"http://a.example.org", true},
        {"https://a.example.org/p?x=1&y=2#top", true},
        {"HTTPS://a.example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"ftp://a.example.org", false},
        {"https://a.example.org/a b", false},
        {"https://a.example.org/\n", false},
        {"https://a.example.org/\"", false},
        {"https://a.example.org/'", false},
        {"https://a.example.org/`id`", false},
        {"https://a.example.org/\\", false},
        {"https://a.example.org/\x7f", false},
        {" https://a.example.org", false},
    };
    for (auto& [address, ok] : cases) EXPECT_EQ(rt::isWebAddress(address), ok) << address;
    // Plain letters only, so it is the length, 22 + 3000 characters, that gets this one refused.
    EXPECT_FALSE(rt::isWebAddress("https://a.example.org/" + std::string(3000, 'a')));
}
