#pragma once
// Whole-file text reading and writing at absolute paths.
#include <optional>
#include <stdexcept>
#include <string>

namespace Game::Character::Utils {

class IO {
public:
    // Raised when a file exists but cannot be read, or cannot be written.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // None when no file exists at the path (an empty file gives an empty text); a UTF-8 byte-order
    // mark is dropped. Throws Error when the file exists but cannot be read.
    static std::optional<std::string> ReadTextFile(const std::string& absolutPath);
    // Creates or replaces the file with the text as UTF-8 without a byte-order mark. Throws Error
    // on failure (missing folder, no access).
    static void WriteTextFile(const std::string& absolutPath, const std::string& content);
};

}  // namespace Game::Character::Utils
