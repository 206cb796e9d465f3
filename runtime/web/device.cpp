/*
 * Passes vibration and page-opening requests to the browser through inline JavaScript, recording
 * each request before deciding whether the browser is asked.
 */
#include "runtime/web/device.h"

#include <emscripten.h>

namespace rt::web {

bool BrowserDevice::hasVibrator() {
    return EM_ASM_INT({ return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0; }) != 0;
}

void BrowserDevice::vibrate(int milliseconds) {
    vibrations.push_back(milliseconds);
    if (milliseconds <= 0 || !hasVibrator()) return;
    EM_ASM({ try { navigator.vibrate($0); } catch (e) {} }, milliseconds);
}

bool isWebAddress(const std::string& a) {
    const bool scheme = a.rfind("https://", 0) == 0 || a.rfind("http://", 0) == 0;
    if (!scheme || a.size() > 2048) return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up count as above 0x7e and are refused.
    for (unsigned char c : a)
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
    return true;
}

bool BrowserWebOpener::open(const std::string& address) {
    opened.push_back(address);
    if (!isWebAddress(address)) return false;
    // The address is handed over as a string value, never spliced into script text.
    return EM_ASM_INT({
        try {
            // With noopener, window.open returns null even on success, so only an exception counts
            // as failure.
            var w = window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
            return 1;
        } catch (e) { return 0; }
    }, address.c_str()) != 0;
}

}  // namespace rt::web
