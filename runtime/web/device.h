#pragma once
// The browser as the game's device: navigator.vibrate for vibration, and web pages in a new tab.
#include <string>

#include "runtime/platform.h"

namespace rt::web {

class BrowserDevice : public Device {
public:
    bool hasVibrator() override;
    void vibrate(int milliseconds) override;
};

// Opens http and https addresses in a new tab that gets no handle on the game's page.
class BrowserWebOpener : public WebOpener {
public:
    bool open(const std::string& address) override;
};

// Only whole http(s) addresses with no characters a page address never needs.
bool isWebAddress(const std::string& address);

}  // namespace rt::web
