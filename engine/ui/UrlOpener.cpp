/*
 * Checks an address, records it, and hands it to the desktop's opener when there is a render
 * backend. True means recorded or started, not that a page appeared.
 */
#include "engine/ui/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

#include <spawn.h>

extern char** environ;

namespace engine {

namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> list;
    return list;
}

bool Acceptable(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    // Read as unsigned, so UTF-8 bytes above 0x7f pass instead of comparing as negative. Spaces
    // and embedded zero bytes are refused, so c_str() later passes the whole address.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}
}  // namespace

bool OpenURL(const std::string& url) {
    if (!Acceptable(url)) {
        Log::Error("Not opening '{}': only http and https addresses are opened", url);
        return false;
    }
    // Recorded before the launch, so an address stays listed even if the opener fails to start.
    Opened().push_back(url);
    if (!RenderSystem::Backend()) {
        Log::Info("Open URL: {}", url);
        return true;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Error("No browser could be started for {}", url);
        return false;
    }
    // Not waited for: some openers stay until the browser closes.
    return true;
}

const std::vector<std::string>& OpenedURLs() { return Opened(); }
void ClearOpenedURLs() { Opened().clear(); }

}  // namespace engine
