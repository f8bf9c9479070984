// How long the built game takes to start: to its first headless shot, and (where there
// is a display) to the first frame shown in a window, on the software and OpenGL
// renderers. Each start is a fresh process; medians over the runs are printed.
//
//   start_bench [--runs N] [--game PATH] [--json]
//
// The wall time runs from starting the process to the shot written or to the first
// frame presented (headless, the whole process to its end is given too); "in game" is
// the game's own figure from main() (--timings).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double wallMs = 0;     // from starting the process to its first picture
    double gameMs = 0;     // the game's own figure for its first picture, from main()
    double processMs = 0;  // headless: the whole process, to its end
};

struct Run {
    pid_t pid = -1;
    int err = -1;  // the read end of the game's stderr
};

// Starts the game with its stderr on a pipe and `env` added to the environment.
std::optional<Run> spawnGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const auto& e : env) envStore.push_back(e);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    Run r;
    int rc = posix_spawn(&r.pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::cerr << "start_bench: cannot start " << argv[0] << ": " << std::strerror(rc) << "\n";
        return std::nullopt;
    }
    r.err = fds[0];
    return r;
}

// The figure after `key` in the game's timings line ("..., first shot 95.0 ms").
std::optional<double> figure(const std::string& text, const std::string& key) {
    auto line = text.find("timings:");
    if (line == std::string::npos) return std::nullopt;
    auto at = text.find(key + " ", line);
    if (at == std::string::npos) return std::nullopt;
    return std::atof(text.c_str() + at + key.size() + 1);
}

// Reads the game's stderr until its timings line (or its end); false on a timeout.
bool readUntilTimings(int fd, std::string& text, Clock::time_point deadline, Clock::time_point* seen) {
    char buf[4096];
    while (true) {
        auto nl = text.find("timings:");
        if (nl != std::string::npos && text.find('\n', nl) != std::string::npos) {
            if (seen) *seen = Clock::now();
            return true;
        }
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) return false;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return true;  // the game ended
        text.append(buf, static_cast<size_t>(n));
    }
}

std::optional<Sample> headlessOnce(const std::string& game, const std::string& script) {
    auto t0 = Clock::now();
    auto run = spawnGame({game, "--headless", "--script", script, "--seed", "1", "--timings"}, {});
    if (!run) return std::nullopt;
    std::string text;
    Clock::time_point seen = t0;
    readUntilTimings(run->err, text, t0 + std::chrono::seconds(30), &seen);
    char buf[4096];
    while (read(run->err, buf, sizeof buf) > 0) {
    }
    int status = 0;
    waitpid(run->pid, &status, 0);
    auto t1 = Clock::now();
    close(run->err);
    auto ms = figure(text, "first shot");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ms) {
        std::cerr << "start_bench: the headless run failed:\n" << text;
        return std::nullopt;
    }
    auto since = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - t0).count(); };
    return Sample{since(seen), *ms, since(t1)};
}

std::optional<Sample> windowOnce(const std::string& game, const std::string& renderer) {
    auto t0 = Clock::now();
    auto run = spawnGame({game, "--timings"}, {"SDL_RENDER_DRIVER=" + renderer});
    if (!run) return std::nullopt;
    std::string text;
    Clock::time_point seen;
    bool ok = readUntilTimings(run->err, text, t0 + std::chrono::seconds(30), &seen);
    kill(run->pid, ok ? SIGTERM : SIGKILL);  // SDL turns SIGTERM into a quit
    int status = 0;
    waitpid(run->pid, &status, 0);
    close(run->err);
    auto ms = figure(text, "first frame");
    if (!ok || !ms) {
        std::cerr << "start_bench: no first frame from the " << renderer << " renderer:\n" << text;
        return std::nullopt;
    }
    return Sample{std::chrono::duration<double, std::milli>(seen - t0).count(), *ms};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(const std::string& what, const std::vector<Sample>& s, bool json) {
    if (s.empty()) return;
    std::vector<double> wall, game, process;
    for (const auto& x : s) {
        wall.push_back(x.wallMs);
        game.push_back(x.gameMs);
        process.push_back(x.processMs);
    }
    char line[320];
    if (json)
        std::snprintf(line, sizeof line,
                      "{\"measure\": \"%s\", \"runs\": %zu, \"wall_ms\": %.1f, \"game_ms\": %.1f, \"process_ms\": %.1f}",
                      what.c_str(), s.size(), median(wall), median(game), median(process));
    else {
        char whole[64] = "";
        if (median(process) > 0) std::snprintf(whole, sizeof whole, ", the whole process %.1f ms", median(process));
        std::snprintf(line, sizeof line, "%-28s median %6.1f ms wall, %6.1f ms in game (%zu runs; %.1f..%.1f wall)%s",
                      what.c_str(), median(wall), median(game), s.size(), *std::min_element(wall.begin(), wall.end()),
                      *std::max_element(wall.begin(), wall.end()), whole);
    }
    std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::string game = KALOVRA_GAME;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (a == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (a == "--json") {
            json = true;
        } else {
            std::cerr << "usage: start_bench [--runs N] [--game PATH] [--json]\n";
            return 2;
        }
    }
    if (runs < 1) runs = 1;

    namespace fs = std::filesystem;
    char dirTemplate[] = "/tmp/kalovra_start_XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::cerr << "start_bench: cannot make a scratch folder in /tmp\n";
        return 1;
    }
    const fs::path dir = dirTemplate;
    const std::string script = (dir / "first.txt").string();
    std::ofstream(script) << "shot " << (dir / "first.png").string() << "\n";

    bool failed = false;
    // Up to `runs` samples; the first failure ends the series.
    auto series = [&](auto once) {
        std::vector<Sample> out;
        for (int i = 0; i < runs && !failed; ++i) {
            auto s = once();
            if (s)
                out.push_back(*s);
            else
                failed = true;
        }
        return out;
    };
    report("first headless shot", series([&] { return headlessOnce(game, script); }), json);
    std::error_code ec;
    fs::remove_all(dir, ec);

    if (!std::getenv("DISPLAY")) {
        if (!json) std::cout << "(no display for the window measures: run under xvfb-run -a)\n";
        return failed ? 1 : 0;
    }
    for (const char* renderer : {"software", "opengl"})
        report(std::string("first window frame, ") + renderer, series([&] { return windowOnce(game, renderer); }),
               json);
    return failed ? 1 : 0;
}
