/*
 * Reads the command line into a RunOptions in one pass from left to right, and works out how many
 * frames a bounded run lasts. An empty result from ParseRunOptions means success, and a text is
 * the error to show. Options read before an error have already been written, so the struct is only
 * complete after success.
 */
#include "engine/app/RunOptions.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace engine {

namespace {
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    // Both branches accept a number only if it uses up the whole text, so "12x" fails. std::stod
    // reports bad or out-of-range text by throwing, which becomes false here, and the isfinite
    // test turns away "inf" and "nan".
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            double v = std::stod(s, &used);
            if (used != s.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        // For the unsigned seed, from_chars takes no minus sign, so "-1" is refused instead of
        // wrapping to a huge number.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

std::optional<int64_t> RunOptions::FrameBudget() const {
    // A frame count wins over seconds when both are given. Otherwise 2.5 seconds at a step of 1/60
    // make 150 frames, rounded so that a tiny division error cannot drop one.
    if (frames >= 0) return frames;
    if (seconds >= 0) return static_cast<int64_t>(std::llround(seconds / frameStep));
    return std::nullopt;
}

std::string RunOptionsUsage() {
    return "usage: herocity [--headless] [--seed N] [--scene NAME] [--seconds S | --frames N]\n"
           "                [--autoplay] [--screenshot FILE.png] [--data-dir DIR] [--size WxH]\n"
           "                [--fullscreen] [--wall-clock]\n";
}

std::optional<std::string> ParseRunOptions(const std::vector<std::string>& args, RunOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            // Moving i on keeps the value from being read as the next option. If nothing follows,
            // v stays empty and the error shows ''.
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--wall-clock") {
            o.wallClock = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return fmt::format("--seed needs a whole number, got '{}'", v);
            // Lets the game tell a chosen seed from the default, even when the numbers are equal.
            o.seedGiven = true;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return std::string("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--seconds") {
            // Negative values must be refused, since a negative number in the struct means that no
            // limit was set.
            if (!value(v) || !ParseNumber(v, o.seconds) || o.seconds < 0)
                return fmt::format("--seconds needs a number of seconds >= 0, got '{}'", v);
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
                return fmt::format("--frames needs a whole number >= 0, got '{}'", v);
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return std::string("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return std::string("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--size") {
            if (!value(v)) return std::string("--size needs WIDTHxHEIGHT");
            auto x = v.find('x');
            // The text is split at the first 'x' and both halves must be whole numbers, so
            // "1280x720x2" fails on its second half.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64)
                return fmt::format("--size needs WIDTHxHEIGHT (at least 64x64), got '{}'", v);
        } else {
            return fmt::format("unknown option '{}'", a);
        }
    }
    return std::nullopt;
}

}  // namespace engine
