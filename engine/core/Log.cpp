/*
 * Sends each message to every live capture and, if its level is high enough, to stderr. One mutex
 * guards the capture list, the echo level and the quiet flag, so messages from several threads are
 * written one at a time. It is not recursive: code that holds it must not log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<LogCapture*> g_captures;
bool g_quiet = false;

// Only the exact lower-case words are recognized; other values mean Warning.
LogLevel InitialEcho() {
    const char* v = std::getenv("HEROCITY_LOG");
    if (v && std::strcmp(v, "info") == 0) return LogLevel::Info;
    if (v && std::strcmp(v, "error") == 0) return LogLevel::Error;
    return LogLevel::Warning;
}
LogLevel g_echo = InitialEcho();

const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_mutex);
    for (LogCapture* c : g_captures) c->entries_.push_back({level, std::string(text)});
    // Quiet and the echo level affect stderr only, and captures still receive the entry. The
    // levels compare in declaration order, Info lowest.
    if (!g_quiet && level >= g_echo) {
        // A string_view need not end in a null byte, so its length is passed.
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_echo = level;
}

bool Log::Enabled(LogLevel level) {
    std::lock_guard lock(g_mutex);
    return !g_captures.empty() || (!g_quiet && level >= g_echo);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(g_mutex);
    g_quiet = quiet;
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    g_captures.push_back(this);
}

// Unregisters under the lock, so no Write can still be adding to this capture once its entries are
// destroyed.
LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    std::erase(g_captures, this);
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

}  // namespace engine
