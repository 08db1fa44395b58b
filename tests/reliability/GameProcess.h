#pragma once
// The game executable started as a child process, its stderr read as it comes.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace reliability {

class GameProcess {
public:
    // Starts the game with these arguments; `infoLog` echoes info lines on stderr.
    explicit GameProcess(const std::vector<std::string>& args, bool infoLog = false);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Reads stderr until the time has passed or the process closed it.
    void ReadFor(std::chrono::microseconds time);
    // Reads stderr until a line holding `text` came (true), the time passed or stderr closed.
    bool ReadUntil(const std::string& text, std::chrono::microseconds limit);
    void Kill(int signal);
    // Reads the rest of stderr and reaps the process; its wait status.
    int Wait();

    // Complete lines read so far (a line cut by a kill is left out).
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Stdout() const;

private:
    // One read of stderr; false (and closed) at its end.
    bool ReadSome();
    void Take(const char* data, size_t n);

    pid_t pid_ = -1;
    int err_ = -1;
    std::string outPath_;
    std::string partial_;
    std::vector<std::string> lines_;
};

// Runs to the end; the exit status, or -1 when killed by a signal.
int RunGame(const std::vector<std::string>& args, std::vector<std::string>* errLines = nullptr,
            std::string* out = nullptr);

// A fresh folder under the temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace reliability
