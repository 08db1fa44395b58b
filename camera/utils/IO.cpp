/*
 * Wraps the engine's file calls so that a missing file is an ordinary empty result, while a failed
 * read or write raises Error.
 */
#include "camera/utils/IO.h"

#include "engine/core/Files.h"

namespace Game::Character::Utils {

std::optional<std::string> IO::ReadTextFile(const std::string& absolutPath) {
    // Checked first, so that an empty result below means a failed read.
    if (!engine::Files::Exists(absolutPath)) return std::nullopt;
    std::optional<std::string> text = engine::Files::ReadAllText(absolutPath);
    if (!text) throw Error("cannot read " + absolutPath);
    return text;
}

void IO::WriteTextFile(const std::string& absolutPath, const std::string& content) {
    if (!engine::Files::WriteAllText(absolutPath, content)) throw Error("cannot write " + absolutPath);
}

}  // namespace Game::Character::Utils
