#pragma once
// What every bench child shares, the program and the bare Qt floors alike:
// it links only Qt. The child writes "key value" lines on stdout; times are
// CLOCK_MONOTONIC nanoseconds, so the driver that forked it can subtract its
// own fork time.
//
// - ProbeApplication: a QApplication that notes when a top-level window has
//   finished a paint (its paint events and the flush that follows them).
// - IdleWatch: reports the moment the process went really idle after the
//   first paint: the event loop blocked and no thread using the processor
//   (deferred work on other threads included), then ends the program.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace probe {

inline long long monoNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
inline double msBetween(long long a, long long b) { return (b - a) / 1e6; }

// A line of /proc/self/status, in KiB.
inline long statusKiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k)) return line.mid(k.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}
// Peak resident memory of this process so far, and resident memory now.
inline long peakKiB() { return statusKiB("VmHWM:"); }
inline long residentKiB() { return statusKiB("VmRSS:"); }

inline void out(const char* key, double value) {
    std::printf("%s %.4f\n", key, value);
    std::fflush(stdout);
}
inline void outNs(const char* key, long long ns) {
    std::printf("%s %lld\n", key, ns);
    std::fflush(stdout);
}

class ProbeApplication : public QApplication {
public:
    using PaintedFn = std::function<void(QWidget* window, long long whenNs)>;
    ProbeApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Runs after each outermost event during which a window was painted.
    void onPainted(PaintedFn fn) { painted_.push_back(std::move(fn)); }

    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint && receiver->isWidgetType())
            windows_.insert(static_cast<QWidget*>(receiver)->window());
        const bool r = QApplication::notify(receiver, event);
        // A window's paints and their flush run inside its expose or update
        // request (nested event loops of modal dialogs included).
        if ((type == QEvent::Expose || type == QEvent::UpdateRequest) && !windows_.empty()) {
            const long long now = monoNs();
            const std::set<QWidget*> done = std::move(windows_);
            windows_.clear();
            const auto fns = painted_;
            for (QWidget* w : done)
                for (const auto& fn : fns) fn(w, now);
        }
        return r;
    }

private:
    std::set<QWidget*> windows_;
    std::vector<PaintedFn> painted_;
};

inline ProbeApplication* app() { return static_cast<ProbeApplication*>(QCoreApplication::instance()); }

// Prints "painted <ns>" once, when w's window first finished a paint, then
// runs then (from the event loop).
inline void reportFirstPaint(QWidget* w, std::function<void()> then = {}) {
    auto done = std::make_shared<bool>(false);
    app()->onPainted([w, done, then](QWidget* window, long long ns) {
        if (*done || window != w->window()) return;
        *done = true;
        outNs("painted", ns);
        out("painted_cpu_ms", processCpuMs());
        if (then) QMetaObject::invokeMethod(qApp, then, Qt::QueuedConnection);
    });
}

// Watches the whole process from a thread of its own and tells when it went
// really idle: the main thread blocked in its event loop and no thread using
// the processor for quietMs (longer than any deferred timer the program sets,
// so that deferred work counts). The watcher's own polling is left out; a
// wake-up of the main thread costing under 0.5 ms of processor in a 5 ms poll
// (a text cursor's blink) does not count as work.
class IdleWatch {
public:
    explicit IdleWatch(int quietMs = 300) : quietNs_(quietMs * 1000000LL) {
        auto* d = QAbstractEventDispatcher::instance();
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [this] {
            blockedSince_ = monoNs();
            blocked_ = true;
        }, Qt::DirectConnection);
        QObject::connect(d, &QAbstractEventDispatcher::awake, d, [this] { blocked_ = false; },
                         Qt::DirectConnection);
        thread_ = std::thread([this] { run(); });
    }
    ~IdleWatch() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Runs the event loop until the process is idle; the moment the quiet began.
    long long wait() {
        QEventLoop loop;
        long long at = 0;
        arm([&](long long quietFrom) {
            at = quietFrom;
            loop.quit();
        });
        loop.exec();
        return at;
    }

    // Once idle: prints "idle <ns>" (the start of the quiet), the process CPU
    // time then and the peak and resident memory, then runs then (or quits the application).
    void report(std::function<void()> then = {}) {
        arm([then](long long quietFrom) {
            outNs("idle", quietFrom);
            out("idle_cpu_ms", processCpuMs());
            out("idle_peak_kib", peakKiB());
            out("idle_rss_kib", residentKiB());
            if (then) then();
            else QCoreApplication::exit(0);
        });
    }

private:
    // done runs on the main thread.
    void arm(std::function<void(long long)> done) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = std::move(done);
            armed_ = true;
        }
        wake_.notify_all();
    }

    void run() {
        constexpr long long kPollNs = 5000000;
        // The process's CPU time less this thread's own polling.
        auto others = [] { return processCpuMs() - threadCpuMs(); };
        while (true) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || armed_; });
                if (stop_) return;
            }
            double lastCpu = others();
            long long last = monoNs(), busyAt = last, quietFrom = last;
            while (true) {
                std::this_thread::sleep_for(std::chrono::nanoseconds(kPollNs));
                if (stop_) return;
                const double cpu = others();
                const long long now = monoNs();
                if (cpu - lastCpu > 0.5) {
                    busyAt = now;
                    // Work that ended with the main thread blocking ended then.
                    const long long blocked = blockedSince_;
                    quietFrom = blocked_ && blocked > last ? blocked : now;
                }
                lastCpu = cpu;
                last = now;
                if (!blocked_ || now - busyAt < quietNs_) continue;
                std::function<void(long long)> done;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    armed_ = false;
                    done = std::move(done_);
                }
                QMetaObject::invokeMethod(qApp, [done, quietFrom] { done(quietFrom); }, Qt::QueuedConnection);
                break;
            }
        }
    }

    const long long quietNs_;
    std::atomic<bool> blocked_{false};
    std::atomic<long long> blockedSince_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool armed_ = false;
    std::atomic<bool> stop_{false};
    std::function<void(long long)> done_;
    std::thread thread_;
};

}  // namespace probe
