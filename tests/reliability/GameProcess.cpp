/*
 * Runs the game as a child process whose stderr arrives through a pipe and whose stdout goes to a
 * temporary file. The constructor forks and starts the executable, the reading calls turn the
 * pipe's bytes into complete lines, and Wait drains the pipe before it reaps the child. A value of
 * -1 in err_ means the pipe is closed, and in pid_ that the child is already reaped. RunGame goes
 * through the whole sequence in one call.
 */
#include "GameProcess.h"

#include "engine/core/Files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace reliability {

namespace fs = std::filesystem;

GameProcess::GameProcess(const std::vector<std::string>& args, bool infoLog) {
    static int serial = 0;
    outPath_ = (fs::temp_directory_path() / ("herocity-child-" + std::to_string(getpid()) + "-" +
                                             std::to_string(serial++) + ".out"))
                   .string();
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the game; the copy that dup2 makes on descriptor 2
    // does not carry the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) dup2(out, 1);
        dup2(fds[1], 2);
        setenv("HEROCITY_LOG", infoLog ? "info" : "warning", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A killed child has no leak check to run; a finished one keeps it.
        if (infoLog) setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        std::string game = HEROCITY_GAME;
        argv.push_back(game.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(game.c_str(), argv.data());
        // Reached only when execv failed; _exit leaves without running the exit handlers copied
        // from the test process.
        _exit(127);
    }
    // Without this the parent itself would hold a write end, and read would never report the end
    // of the stream.
    close(fds[1]);
    err_ = fds[0];
}

GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) close(err_);
    std::error_code ec;
    fs::remove(outPath_, ec);
}

// Bytes can stop in the middle of a line: "ab\ncd" yields "ab" and keeps "cd", and a following
// "e\n" completes "cde".
void GameProcess::Take(const char* data, size_t n) {
    partial_.append(data, n);
    size_t start = 0;
    for (size_t nl; (nl = partial_.find('\n', start)) != std::string::npos; start = nl + 1)
        lines_.push_back(partial_.substr(start, nl - start));
    partial_.erase(0, start);
}

void GameProcess::ReadFor(std::chrono::microseconds time) {
    auto until = std::chrono::steady_clock::now() + time;
    while (err_ >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() < 0) break;
        pollfd p{err_, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        // The wait is cut to whole milliseconds, so in the last fraction poll returns at once and
        // the loop turns until the time is really over.
        if (ready <= 0) {
            if (ready == 0 && std::chrono::steady_clock::now() >= until) break;
            continue;
        }
        ReadSome();
    }
}

bool GameProcess::ReadUntil(const std::string& text, std::chrono::microseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    // The index keeps lines from being searched twice within a call. It starts at 0, so text read
    // by an earlier call also counts.
    for (size_t seen = 0;; ) {
        for (; seen < lines_.size(); ++seen)
            if (lines_[seen].find(text) != std::string::npos) return true;
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
        if (err_ < 0 || left.count() <= 0) return false;
        ReadFor(std::min(left, std::chrono::microseconds(std::chrono::milliseconds(5))));
    }
}

bool GameProcess::ReadSome() {
    char buf[4096];
    ssize_t n = read(err_, buf, sizeof buf);
    if (n <= 0) {
        close(err_);
        err_ = -1;
        return false;
    }
    Take(buf, static_cast<size_t>(n));
    return true;
}

void GameProcess::Kill(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

// Draining comes first because a child blocked on a full pipe would never exit. Clearing pid_
// keeps Kill and the destructor off a process id that the system may have given away again.
int GameProcess::Wait() {
    while (err_ >= 0 && ReadSome()) {
    }
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

std::string GameProcess::Stdout() const {
    return engine::Files::ReadAllText(outPath_).value_or("");
}

int RunGame(const std::vector<std::string>& args, std::vector<std::string>* errLines, std::string* out) {
    GameProcess game(args);
    int status = game.Wait();
    if (errLines) *errLines = game.Lines();
    if (out) *out = game.Stdout();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TempFolder::TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "herocity-rel-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so tmpl holds the real name afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    path_ = tmpl;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace reliability
