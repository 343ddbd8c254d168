// The bench's driver: starts every sample as a fresh process, from its fork,
// the children's own clock readings aligned with the fork; all children get
// the same environment. Program and floors run interleaved, in alternating
// order; the table gives medians with the 25th–75th percentiles, and the
// 1-minute load average over the samples.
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

// Reads the same clock the children use through probe::monoNs, so a child's printed reading minus
// forkNs is its time since the fork.
long long monoNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The first field of /proc/loadavg, the 1-minute load average, noted as each sample starts.
double load1() {
    std::ifstream f("/proc/loadavg");
    double l = -1;
    f >> l;
    return l;
}
// All three load averages as text, for the lines printed before and after the table.
std::string loadNow() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Raised by spawn for every child that was killed or exited non-zero; the count is printed under
// the table.
int failures = 0;  // samples left out of the table

// One child's sample: forkNs in the driver's clock, the wait4 figures, and every "key value" pair
// the child printed.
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

// Forks and execs one child with its stdout piped back, reads all it prints within 180 s of the
// fork, then reaps it for its resource use; env is applied after QT_QPA_PLATFORM, so an entry
// there would override the platform.
Run spawn(const std::vector<std::string>& args, const std::string& platform,
          const std::vector<std::pair<std::string, std::string>>& env = {}) {
    Run r;
    r.load = load1();
    int pipefd[2];
    if (pipe(pipefd) != 0) return r;
    r.forkNs = monoNs();
    const pid_t pid = fork();
    // In the child, stdout becomes the pipe's write end; execv searches no PATH, so args[0] must
    // be a path, and 127 is the exit status if it cannot start.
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
    // The parent's copy of the write end must close, or read would never see end of file after the
    // child exits.
    close(pipefd[1]);
    std::string text;
    char buf[4096];
    pollfd p{pipefd[0], POLLIN, 0};
    // A single deadline from the fork covers the whole run, not each read.
    const long long deadline = r.forkNs + 180LL * 1000000000LL;
    while (true) {
        // The remaining time in ms is poll's timeout; when it reaches 0 or poll fails, the child
        // is killed and wait4 below still reaps it, so it ends as a failure.
        const int left = static_cast<int>(std::max(0LL, (deadline - monoNs()) / 1000000));
        if (left == 0 || poll(&p, 1, left) <= 0) {
            kill(pid, SIGKILL);
            std::fprintf(stderr, "%s timed out\n", args[1].c_str());
            break;
        }
        const ssize_t n = read(pipefd[0], buf, sizeof buf);
        // End of file, after every writer has closed, or a read error ends the output.
        if (n <= 0) break;
        text.append(buf, n);
    }
    close(pipefd[0]);
    int status = 0;
    rusage ru{};
    // wait4 blocks until this child ends and fills rusage for it alone, so cpuMs sums user and
    // system time over all its threads and ru_maxrss is its peak in KiB.
    wait4(pid, &status, 0, &ru);
    r.exitMs = (monoNs() - r.forkNs) / 1e6;
    r.cpuMs = ru.ru_utime.tv_sec * 1e3 + ru.ru_utime.tv_usec / 1e3 + ru.ru_stime.tv_sec * 1e3 +
              ru.ru_stime.tv_usec / 1e3;
    r.maxRssKiB = ru.ru_maxrss;
    // Only a normal exit with status 0 counts as ok; a failed child's output is still parsed
    // below, but callers keep its values only when ok.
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

// Samples and the load at their start, kept in step; negative samples, the -1 of since and sumOf,
// are dropped with their load.
struct Cell {
    std::vector<double> v, load;
    void add(double x, double l) {
        if (x < 0) return;
        v.push_back(x);
        load.push_back(l);
    }
};
// Keyed by the platform prefix ("off." or "x.", "floor." after it for the floors) and the
// measurement name.
std::map<std::string, Cell> cells;
void add(const std::string& key, double x, double load) { cells[key].add(x, load); }

// Linear interpolation between sorted neighbours: for {10, 20, 30, 40}, q = 0.25 gives pos 0.75,
// so 10 × 0.25 + 20 × 0.75 = 17.5, and q = 0.5 gives 25; an empty vector gives 0. v is a copy, so
// sorting it leaves the Cell's pairing with load intact.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * (v.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double f = pos - i;
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

// Fills two table columns at once, "median (25th–75th) | load"; scale multiplies the values only,
// and a key with no samples shows a dash in both columns.
std::string cell(const std::string& key, int digits = 1, double scale = 1) {
    auto it = cells.find(key);
    if (it == cells.end() || it->second.v.empty()) return "– | –";
    const auto& c = it->second;
    char s[160];
    std::snprintf(s, sizeof s, "%.*f (%.*f–%.*f) | %.1f", digits, quantile(c.v, 0.5) * scale, digits,
                  quantile(c.v, 0.25) * scale, digits, quantile(c.v, 0.75) * scale, quantile(c.load, 0.5));
    return s;
}

// The median and quartiles alone, for two figures in one cell.
std::string value(const std::string& key) {
    auto it = cells.find(key);
    if (it == cells.end() || it->second.v.empty()) return "–";
    char s[120];
    std::snprintf(s, sizeof s, "%.1f (%.1f–%.1f)", quantile(it->second.v, 0.5), quantile(it->second.v, 0.25),
                  quantile(it->second.v, 0.75));
    return s;
}
// cells[key] inserts an empty Cell for an unknown key, whose median load prints as 0.0.
std::string load(const std::string& key) {
    char s[40];
    std::snprintf(s, sizeof s, "%.1f", quantile(cells[key].load, 0.5));
    return s;
}

// One three-column table row; value may itself carry " | " to fill the load column.
void row(const std::string& what, const std::string& value, const std::string& goal = "") {
    std::printf("| %s | %s | %s |\n", what.c_str(), value.c_str(), goal.c_str());
}

// The sum of prefix0 to prefix8, one figure per item of the nine-item job; if any is missing the
// whole sum is -1, which Cell::add drops.
double sumOf(const Run& r, const std::string& prefix) {
    double all = 0;
    for (int i = 0; i < 9; ++i) {
        auto it = r.values.find(prefix + std::to_string(i));
        if (it == r.values.end()) return -1;
        all += it->second;
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_run BIN_DIR ROUNDS\n");
        return 2;
    }
    const std::string bin = argv[1];
    // A ROUNDS that atoi reads as 0 or less still runs one round.
    const int rounds = std::max(1, std::atoi(argv[2]));
    const std::string program = bin + "/vardenel_bench", bareWindow = bin + "/bare_window",
                      barePrint = bin + "/bare_print";
    namespace fs = std::filesystem;
    // A folder unique to this driver's pid holds the job data, the recorded page calls, the PDFs
    // and the XDG config; it is removed at the end.
    const fs::path tmp = fs::temp_directory_path() / ("vardenel-bench-" + std::to_string(getpid()));
    const std::string data = (tmp / "data").string(), pdfs = (tmp / "pdf").string(), ops = (tmp / "ops.txt").string();
    fs::create_directories(data);
    fs::create_directories(pdfs);
    fs::create_directories(tmp / "config");
    // Where the printer dialog proposes the PDFs: the user's documents folder.
    // Every child, program and floor, runs in this same environment.
    std::ofstream((tmp / "config" / "user-dirs.dirs").string()) << "XDG_DOCUMENTS_DIR=\"" << pdfs << "\"\n";
    const std::vector<std::pair<std::string, std::string>> env{{"XDG_CONFIG_HOME", (tmp / "config").string()}};

    // An unset or empty DISPLAY leaves the X rows out entirely.
    const bool x = getenv("DISPLAY") && *getenv("DISPLAY");
    std::printf("machine: %u logical CPUs; load average (1, 5, 15 min) at the start: %s\n",
                std::thread::hardware_concurrency(), loadNow().c_str());
    // Made once, offscreen, before any round: the job data, then the page calls that bare_print
    // replays from ops; if either fails nothing is measured.
    Run job = spawn({program, "make-job", data}, "offscreen", env);
    Run rec = spawn({program, "record-ops", data, ops}, "offscreen", env);
    if (!job.ok || !rec.ok) return 1;
    // A job whose child printed no "cases" shows 0 here.
    std::printf("full job: %.0f stored cases in nine items\n", job.values["cases"]);
    std::fflush(stdout);

    std::vector<std::string> platforms{"offscreen"};
    if (x) platforms.push_back("xcb");
    // Each round runs, per platform, a start pair and a session pair, then one pair of own-files
    // runs offscreen only.
    for (int r = 0; r < rounds; ++r) {
        for (const std::string& pf : platforms) {
            const std::string t = pf == "xcb" ? "x." : "off.";
            // Side by side, in alternating order.
            Run a, b;
            // Odd rounds start the floor first and even rounds the program, so each goes first in
            // half the rounds.
            if (r % 2) {
                b = spawn({bareWindow, "-"}, pf, env);
                a = spawn({program, "start", data}, pf, env);
            } else {
                a = spawn({program, "start", data}, pf, env);
                b = spawn({bareWindow, "-"}, pf, env);
            }
            // A pair is kept only when both children succeeded; its load is the mean of their two
            // starting loads.
            if (a.ok && b.ok) {
                const double l = (a.load + b.load) / 2;
                const double ap = a.since("painted"), bp = b.since("painted");
                const double ai = a.since("idle"), bi = b.since("idle");
                add(t + "paint.program", ap, l);
                add(t + "paint.bare", bp, l);
                // A ratio needs both readings, since since returns -1 when a key is missing.
                if (ap > 0 && bp > 0) add(t + "paint.ratio", ap / bp, l);
                add(t + "idle.program", ai, l);
                add(t + "idle.bare", bi, l);
                if (ai > 0 && bi > 0) add(t + "idle.ratio", ai / bi, l);
                add(t + "cpu.program", a.values["idle_cpu_ms"], l);
                add(t + "cpu.bare", b.values["idle_cpu_ms"], l);
                add(t + "cpu.ratio", a.values["idle_cpu_ms"] / b.values["idle_cpu_ms"], l);
                add(t + "peak.program", a.values["idle_peak_kib"], l);
                add(t + "peak.bare", b.values["idle_peak_kib"], l);
                add(t + "peak.open", a.values["open_peak_kib"], l);
                add(t + "rss.program", a.values["idle_rss_kib"], l);
                add(t + "rss.bare", b.values["idle_rss_kib"], l);
                add(t + "rss.open", a.values["open_rss_kib"], l);
            }
            // The first printer dialog comes first in every other session.
            const bool dialogFirst = r % 2;
            Run s, q;
            const std::vector<std::string> sessionArgs{program, "session", data, dialogFirst ? "dialog-first" : "show-first"};
            if (r % 2) {
                q = spawn({barePrint, ops, pdfs}, pf, env);
                s = spawn(sessionArgs, pf, env);
            } else {
                s = spawn(sessionArgs, pf, env);
                q = spawn({barePrint, ops, pdfs}, pf, env);
            }
            // Every key a session prints becomes a cell under the platform prefix, and every floor
            // key gets "floor." added, which is where the rows below find floor.dialog_first_ms
            // and floor.print_ms.
            if (s.ok)
                for (const auto& [k, v] : s.values) add(t + k, v, s.load);
            if (q.ok)
                for (const auto& [k, v] : q.values) add(t + "floor." + k, v, q.load);
            if (s.ok && q.ok) {
                const double l = (s.load + q.load) / 2;
                add(t + "print.ratio", s.values["print_ms"] / q.values["print_ms"], l);
                const double sd = sumOf(s, "dialog_ms_"), qd = sumOf(q, "dialog_ms_");
                const double sp = sumOf(s, "pages_ms_"), qp = sumOf(q, "pages_ms_");
                add(t + "print.dialogs", sd, l);
                add(t + "floor.print.dialogs", qd, l);
                add(t + "print.pages", sp, l);
                add(t + "floor.print.pages", qp, l);
                // The tail is what the sums leave: for example print_ms 900 with dialogs 300 and
                // pages 450 leaves 150 ms.
                add(t + "print.tail", s.values["print_ms"] - sd - sp, l);
                add(t + "floor.print.tail", q.values["print_ms"] - qd - qp, l);
                if (dialogFirst && s.values.count("dialog_first_ms"))
                    add(t + "dialog.ratio", s.values["dialog_first_ms"] / q.values["dialog_first_ms"], l);
                // One ratio per item, matching print_ms_0 to print_ms_8 from both children.
                for (int i = 0; i < 9; ++i) {
                    const std::string k = std::to_string(i);
                    add(t + "print.ratio_" + k, s.values["print_ms_" + k] / q.values["print_ms_" + k], l);
                }
            }
        }
        // What the program knows of a job's files: a folder of one job and
        // one of 500, in alternating order, each in a fresh folder.
        {
            // Both folders carry the round number and are created empty each round, so no round
            // sees another's files.
            const std::string one = (tmp / ("own1-" + std::to_string(r))).string(),
                              many = (tmp / ("own500-" + std::to_string(r))).string();
            fs::create_directories(one);
            fs::create_directories(many);
            Run a, b;
            if (r % 2) {
                b = spawn({program, "own-files", many, "500"}, "offscreen", env);
                a = spawn({program, "own-files", one, "1"}, "offscreen", env);
            } else {
                a = spawn({program, "own-files", one, "1"}, "offscreen", env);
                b = spawn({program, "own-files", many, "500"}, "offscreen", env);
            }
            if (a.ok && b.ok) {
                const double l = (a.load + b.load) / 2;
                add("own.read.one", a.values["own_read_us"], l);
                add("own.read.many", b.values["own_read_us"], l);
                add("own.store.one", a.values["own_store_us"], l);
                add("own.store.many", b.values["own_store_us"], l);
                // Many over one: 110 µs for 500 jobs against 100 µs for one gives 1.10, the goal's
                // limit.
                add("own.read.ratio", b.values["own_read_us"] / a.values["own_read_us"], l);
                add("own.store.ratio", b.values["own_store_us"] / a.values["own_store_us"], l);
            }
            fs::remove_all(one);
            fs::remove_all(many);
        }
        std::fprintf(stderr, "round %d of %d done\n", r + 1, rounds);
    }

    // States how to read every figure below.
    std::printf("\nmedian (25th–75th percentile) of %d interleaved rounds, each sample a fresh process, the\n"
                "program and its floor in alternating order, all with the program's memory settings and\n"
                "environment; start times from fork to the window's first paint and to the process really\n"
                "idle (event loop blocked, no thread busy for 300 ms: deferred work included); every click\n"
                "as soon as the window it needs has painted; a print from the click until idle again;\n"
                "memory: resident, and the peak so far, read when idle after the step;\n"
                "load: median 1-minute load average when the samples started\n\n",
                rounds);
    // The goal column is text only; nothing in the driver compares a median with it.
    std::printf("| measurement | median (25th–75th) | load | goal |\n|---|---|---|---|\n");
    for (const std::string& pf : platforms) {
        const std::string t = pf == "xcb" ? "x." : "off.";
        const std::string on = pf == "xcb" ? " (X)" : " (offscreen)";
        // Ratios print with two decimals, times in ms with one.
        row("start to first paint: program / bare window" + on, cell(t + "paint.ratio", 2), "≤ 1.10");
        row("start to idle: program / bare window" + on, cell(t + "idle.ratio", 2), "≤ 1.20");
        row("start to idle, CPU time: program / bare window" + on, cell(t + "cpu.ratio", 2));
        row("start to first paint, program, ms" + on, cell(t + "paint.program"));
        row("start to first paint, bare window, ms" + on, cell(t + "paint.bare"));
        row("start to idle, program, ms" + on, cell(t + "idle.program"));
        row("start to idle, bare window, ms" + on, cell(t + "idle.bare"));
        row("pick of the full job to painted, ms" + on, cell(t + "pick_ms"), "≤ 20");
        row("pick of the full job to idle, ms" + on, cell(t + "pick_idle_ms"), "≤ 20");
        row("\"計　算\" into the picked job, to the click's return, ms" + on, cell(t + "enter_ms"));
        row("first \"表示\" right after entering, to painted, ms" + on, cell(t + "show_first_ms"), "≤ 40");
        row("later \"表示\" to painted, ms" + on, cell(t + "show_later_ms"));
        row("first printer dialog right after entering / bare dialog made at the click" + on,
            cell(t + "dialog.ratio", 2), "≤ 1.20");
        row("first printer dialog right after entering, to painted, ms" + on, cell(t + "dialog_first_ms"));
        row("bare QPrintDialog made at the click, to painted, ms" + on, cell(t + "floor.dialog_first_ms"));
        row("printer dialog after a \"表示\", to painted, ms" + on, cell(t + "dialog_later_ms"));
        row("print-all, nine items through the dialog / bare dialogs and raw replay" + on,
            cell(t + "print.ratio", 2), "≤ 1.20");
        row("print-all, program, ms" + on, cell(t + "print_ms"));
        row("print-all, floor, ms" + on, cell(t + "floor.print_ms"));
        row("  of which clicks to dialogs painted, program / floor, ms" + on,
            value(t + "print.dialogs") + " / " + value(t + "floor.print.dialogs") + " | " + load(t + "print.dialogs"));
        row("  of which dialogs accepted to files written, program / floor, ms" + on,
            value(t + "print.pages") + " / " + value(t + "floor.print.pages") + " | " + load(t + "print.pages"));
        row("  of which the rest (dialogs closing, repaints, deferred work), program / floor, ms" + on,
            value(t + "print.tail") + " / " + value(t + "floor.print.tail") + " | " + load(t + "print.tail"));
        for (int i = 0; i < 9; ++i)
            row("print / floor, item " + std::to_string(i + 1) + on, cell(t + "print.ratio_" + std::to_string(i), 2));
    }
    // Memory rows take the bare window's median as the baseline: a program median of 61440 KiB
    // against 51200 KiB bare prints "60.0 MiB (+10.0)".
    for (const std::string& pf : platforms) {
        const std::string t = pf == "xcb" ? "x." : "off.";
        const std::string on = pf == "xcb" ? " (X)" : " (offscreen)";
        for (const char* kind : {"rss", "peak"}) {
            const std::string k = kind;
            const std::string what = k == "rss" ? "memory resident when idle: " : "peak memory, read when idle: ";
            // A missing cell is inserted empty and reads as 0 here.
            const double bare = quantile(cells[t + k + ".bare"].v, 0.5);
            auto mem = [&](const std::string& m, const std::string& key, const std::string& goal = "") {
                const double v = quantile(cells[key].v, 0.5);
                char c[120];
                std::snprintf(c, sizeof c, "%.1f MiB (+%.1f) | %.1f", v / 1024, (v - bare) / 1024,
                              quantile(cells[key].load, 0.5));
                row(what + m + on, c, goal);
            };
            char c[80];
            std::snprintf(c, sizeof c, "%.1f MiB | ", bare / 1024);
            row(what + "bare window" + on, c);
            mem("program started", t + k + ".program");
            mem("full job open", t + k + ".open", k == "rss" ? "≤ +15" : "");
            // The session printed print_rss_kib and print_peak_kib itself, so they sit under the
            // platform prefix as printed, and the floor's under "floor.".
            mem("after print-all", t + (k == "rss" ? "print_rss_kib" : "print_peak_kib"), k == "rss" ? "≤ +20" : "");
            mem("print floor after print-all", t + (k == "rss" ? "floor.print_rss_kib" : "floor.print_peak_kib"));
        }
    }
    // These per-case recalculation times are read from offscreen samples only.
    for (const char* item : {"purlin", "girt", "stud", "windbeam", "deckplate", "brace", "stair", "foldedplate",
                             "secondarybeam"})
        row(std::string("recalculation per stored case: ") + item + ", µs", cell("off.calc_" + std::string(item) + "_us"));
    row("read of a job's file known as the program's own: 500 jobs × 4 versions / one job", cell("own.read.ratio", 2),
        "≤ 1.10");
    row("  read, one job / 500 jobs, µs", value("own.read.one") + " / " + value("own.read.many") + " | " + load("own.read.one"));
    row("store of a case whose bytes read both ways: 500 jobs × 4 versions / one job", cell("own.store.ratio", 2),
        "≤ 1.10");
    row("  store, one job / 500 jobs, µs",
        value("own.store.one") + " / " + value("own.store.many") + " | " + load("own.store.one"));
    // Any failed samples are named on stderr as they happen; this line only counts them.
    if (failures) std::printf("\n%d samples failed and are left out (see the messages above)\n", failures);
    std::printf("\nload average (1, 5, 15 min) at the end: %s\n", loadNow().c_str());
    // Removes the job data, the PDFs and the ops file with everything else under the folder.
    fs::remove_all(tmp);
    return 0;
}
