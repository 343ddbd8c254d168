// The bench's driver: starts every sample as a fresh process and times it
// from outside (fork to exit, and wait4's CPU time and peak memory), the
// children's own clock readings aligned with the fork. Program and floors
// run interleaved, in alternating order; the table gives medians with the
// 25th–75th percentiles, and the 1-minute load average over the samples.
//   bench_run BIN_DIR ROUNDS
// Needs QT_QPA_PLATFORM unset and DISPLAY set for the X rows.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

long long monoNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

double load1() {
    std::ifstream f("/proc/loadavg");
    double l = -1;
    f >> l;
    return l;
}
std::string loadNow() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

int failures = 0;  // samples left out of the table

struct Run {
    bool ok = false;
    long long forkNs = 0;
    double exitMs = 0;   // fork to exit
    double cpuMs = 0;    // user + system, all threads
    double maxRssKiB = 0;
    std::map<std::string, double> values;  // what the child printed
    double load = 0;
    // A child's CLOCK_MONOTONIC reading, in ms after the fork.
    double since(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? -1 : (it->second - forkNs) / 1e6;
    }
};

Run spawn(const std::vector<std::string>& args, const std::string& platform,
          const std::vector<std::pair<std::string, std::string>>& env = {}) {
    Run r;
    r.load = load1();
    int pipefd[2];
    if (pipe(pipefd) != 0) return r;
    r.forkNs = monoNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        close(pipefd[1]);
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    std::string text;
    char buf[4096];
    pollfd p{pipefd[0], POLLIN, 0};
    const long long deadline = r.forkNs + 180LL * 1000000000LL;
    while (true) {
        const int left = static_cast<int>(std::max(0LL, (deadline - monoNs()) / 1000000));
        if (left == 0 || poll(&p, 1, left) <= 0) {
            kill(pid, SIGKILL);
            std::fprintf(stderr, "%s timed out\n", args[1].c_str());
            break;
        }
        const ssize_t n = read(pipefd[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, n);
    }
    close(pipefd[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    r.exitMs = (monoNs() - r.forkNs) / 1e6;
    r.cpuMs = ru.ru_utime.tv_sec * 1e3 + ru.ru_utime.tv_usec / 1e3 + ru.ru_stime.tv_sec * 1e3 +
              ru.ru_stime.tv_usec / 1e3;
    r.maxRssKiB = ru.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.ok) {
        ++failures;
        std::fprintf(stderr, "%s %s failed (status %d)\n", args[0].c_str(), args[1].c_str(), status);
    }
    std::istringstream in(text);
    std::string key;
    double v;
    while (in >> key >> v) r.values[key] = v;
    return r;
}

struct Cell {
    std::vector<double> v, load;
    void add(double x, double l) {
        if (x < 0) return;
        v.push_back(x);
        load.push_back(l);
    }
};
std::map<std::string, Cell> cells;
void add(const std::string& key, double x, double load) { cells[key].add(x, load); }

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * (v.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double f = pos - i;
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

std::string cell(const std::string& key, int digits = 1, double scale = 1) {
    auto it = cells.find(key);
    if (it == cells.end() || it->second.v.empty()) return "– | –";
    const auto& c = it->second;
    char s[160];
    std::snprintf(s, sizeof s, "%.*f (%.*f–%.*f) | %.1f", digits, quantile(c.v, 0.5) * scale, digits,
                  quantile(c.v, 0.25) * scale, digits, quantile(c.v, 0.75) * scale, quantile(c.load, 0.5));
    return s;
}

void row(const std::string& what, const std::string& value, const std::string& goal = "") {
    std::printf("| %s | %s | %s |\n", what.c_str(), value.c_str(), goal.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_run BIN_DIR ROUNDS\n");
        return 2;
    }
    const std::string bin = argv[1];
    const int rounds = std::max(1, std::atoi(argv[2]));
    const std::string program = bin + "/vardenel_bench", bareWindow = bin + "/bare_window",
                      bareDialog = bin + "/bare_print_dialog", raw = bin + "/raw_replay";
    namespace fs = std::filesystem;
    const fs::path tmp = fs::temp_directory_path() / ("vardenel-bench-" + std::to_string(getpid()));
    const std::string data = (tmp / "data").string(), pdfs = (tmp / "pdf").string(), ops = (tmp / "ops.txt").string();
    fs::create_directories(data);
    fs::create_directories(pdfs);
    fs::create_directories(tmp / "config");
    // Where the printer dialog proposes the PDFs: the user's documents folder.
    std::ofstream((tmp / "config" / "user-dirs.dirs").string()) << "XDG_DOCUMENTS_DIR=\"" << pdfs << "\"\n";
    const std::vector<std::pair<std::string, std::string>> sessionEnv{{"XDG_CONFIG_HOME", (tmp / "config").string()}};

    const bool x = getenv("DISPLAY") && *getenv("DISPLAY");
    std::printf("machine: %u logical CPUs; load average (1, 5, 15 min) at the start: %s\n",
                std::thread::hardware_concurrency(), loadNow().c_str());
    Run job = spawn({program, "make-job", data}, "offscreen");
    Run rec = spawn({program, "record-ops", data, ops}, "offscreen");
    if (!job.ok || !rec.ok) return 1;
    std::printf("full job: %.0f stored cases in nine items\n", job.values["cases"]);
    std::fflush(stdout);

    std::vector<std::string> platforms{"offscreen"};
    if (x) platforms.push_back("xcb");
    for (int r = 0; r < rounds; ++r) {
        for (const std::string& pf : platforms) {
            const std::string t = pf == "xcb" ? "x." : "off.";
            // Side by side, in alternating order.
            Run a, b;
            if (r % 2) {
                b = spawn({bareWindow, "-"}, pf);
                a = spawn({program, "start", data}, pf);
            } else {
                a = spawn({program, "start", data}, pf);
                b = spawn({bareWindow, "-"}, pf);
            }
            if (a.ok && b.ok) {
                const double l = (a.load + b.load) / 2;
                const double ap = a.since("painted"), bp = b.since("painted");
                const double ai = a.since("idle"), bi = b.since("idle");
                add(t + "paint.program", ap, l);
                add(t + "paint.bare", bp, l);
                if (ap > 0 && bp > 0) add(t + "paint.ratio", ap / bp, l);
                add(t + "idle.program", ai, l);
                add(t + "idle.bare", bi, l);
                if (ai > 0 && bi > 0) add(t + "idle.ratio", ai / bi, l);
                add(t + "cpu.program", a.values["idle_cpu_ms"], l);
                add(t + "cpu.bare", b.values["idle_cpu_ms"], l);
                add(t + "cpu.ratio", a.values["idle_cpu_ms"] / b.values["idle_cpu_ms"], l);
                add(t + "exit.program", a.exitMs, l);
                add(t + "exit.bare", b.exitMs, l);
                add(t + "rss.program", a.maxRssKiB, l);
                add(t + "rss.bare", b.maxRssKiB, l);
            }
            Run d = spawn({bareDialog, "-"}, pf);
            if (d.ok) add(t + "dialog.bare", d.values["dialog_ms"], d.load);
            Run s = spawn({program, "session", data, r % 2 ? "dialog-first" : "show-first"}, pf, sessionEnv);
            Run q = spawn({raw, ops, pdfs}, pf);
            if (s.ok) {
                for (const auto& [k, v] : s.values)
                    if (k != "painted" && k != "idle") add(t + k, v, s.load);
                add(t + "session_rss", s.maxRssKiB, s.load);
            }
            if (q.ok)
                for (const auto& [k, v] : q.values) add(t + k, v, q.load);
            if (s.ok && q.ok) {
                add(t + "print.ratio", s.values["print_ms"] / q.values["raw_ms"], (s.load + q.load) / 2);
                for (int i = 0; i < 9; ++i) {
                    const std::string k = std::to_string(i);
                    add(t + "print.ratio_" + k, s.values["print_ms_" + k] / q.values["raw_ms_" + k], s.load);
                }
            }
        }
        std::fprintf(stderr, "round %d of %d done\n", r + 1, rounds);
    }

    std::printf("\nmedian (25th–75th percentile) of %d interleaved rounds, each sample a fresh process;\n"
                "start times from fork to the window's first paint and to the process really idle\n"
                "(event loop blocked, no thread busy for 250 ms); sessions idle %d ms on the start screen\n"
                "and 400 ms on an item's window before its first \"表示\" and printer dialog and before each print-all;\n"
                "the first printer dialog and the first \"表示\" come first in every other session;\n"
                "load: median 1-minute load average when the samples started\n\n",
                rounds, 600);
    std::printf("| measurement | median (25th–75th) | load | goal |\n|---|---|---|---|\n");
    for (const std::string& pf : platforms) {
        const std::string t = pf == "xcb" ? "x." : "off.";
        const std::string on = pf == "xcb" ? " (X)" : " (offscreen)";
        row("start to first paint: program / bare window" + on, cell(t + "paint.ratio", 2), "≤ 1.10");
        row("start to idle: program / bare window" + on, cell(t + "idle.ratio", 2), "≤ 1.20");
        row("start to idle, CPU time: program / bare window" + on, cell(t + "cpu.ratio", 2));
        row("start to first paint, program, ms" + on, cell(t + "paint.program"));
        row("start to first paint, bare window, ms" + on, cell(t + "paint.bare"));
        row("start to idle, program, ms" + on, cell(t + "idle.program"));
        row("start to idle, bare window, ms" + on, cell(t + "idle.bare"));
        row("start, fork to exit, program, ms" + on, cell(t + "exit.program"));
        row("start, fork to exit, bare window, ms" + on, cell(t + "exit.bare"));
        row("pick of the full job, ms" + on, cell(t + "pick_ms"), "≤ 20");
        row("\"計　算\" into the picked job, ms" + on, cell(t + "enter_ms"));
        row("first \"表示\" to painted, ms" + on, cell(t + "show_first_ms"), "≤ 40");
        row("later \"表示\" to painted, ms" + on, cell(t + "show_later_ms"));
        row("first printer dialog to painted, ms" + on, cell(t + "dialog_first_ms"), "≤ 40");
        row("bare QPrintDialog to painted, ms" + on, cell(t + "dialog.bare"));
        row("print-all, nine items through the dialog / raw QPainter on QPdfWriter" + on,
            cell(t + "print.ratio", 2), "≤ 1.20");
        row("print-all through the dialog, ms" + on, cell(t + "print_ms"));
        row("raw replay of the same pages, ms" + on, cell(t + "raw_ms"));
        for (int i = 0; i < 9; ++i)
            row("print-all / raw, item " + std::to_string(i + 1) + on, cell(t + "print.ratio_" + std::to_string(i), 2));
    }
    const std::string t = x ? "x." : "off.";
    const std::string on = x ? " (X)" : " (offscreen)";
    const double bare = quantile(cells[t + "rss.bare"].v, 0.5);
    auto mem = [&](const std::string& what, const std::string& key, const std::string& goal = "") {
        const double v = quantile(cells[key].v, 0.5);
        char s[120];
        std::snprintf(s, sizeof s, "%.1f MiB (+%.1f) | %.1f", v / 1024, (v - bare) / 1024,
                      quantile(cells[key].load, 0.5));
        row(what, s, goal);
    };
    char s[80];
    std::snprintf(s, sizeof s, "%.1f MiB | ", bare / 1024);
    row("peak memory: bare window" + on, s);
    mem("peak memory: program started" + on, t + "rss.program");
    mem("peak memory: full job open" + on, t + "open_peak_kib", "≤ +15");
    mem("peak memory: after print-all" + on, t + "session_rss", "≤ +20");
    for (const char* item : {"purlin", "girt", "stud", "windbeam", "deckplate", "brace", "stair", "foldedplate",
                             "secondarybeam"})
        row(std::string("recalculation per stored case: ") + item + ", µs", cell("off.calc_" + std::string(item) + "_us"));
    if (failures) std::printf("\n%d samples failed and are left out (see the messages above)\n", failures);
    std::printf("\nload average (1, 5, 15 min) at the end: %s\n", loadNow().c_str());
    fs::remove_all(tmp);
    return 0;
}
