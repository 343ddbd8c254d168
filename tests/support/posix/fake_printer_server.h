#pragma once
// A printer server at a socket in a test's scratch folder, for the printer
// system the program asks (CUPS_SERVER names the socket): it takes every
// connection, reads what comes, and answers each one late, with no printers,
// or closes it unanswered after a while, or does neither. Its own thread,
// plain sockets: it answers while the test waits for a process without an
// event loop.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

class FakePrinterServer {
public:
    // answerAfter < 0: never answers. reached: a file made at the first
    // connection. closeInstead: at answerAfter the connection is closed
    // without an answer.
    FakePrinterServer(const QString& socketPath, std::chrono::milliseconds answerAfter, const QString& reached,
                      bool closeInstead = false)
        : answerAfter_(answerAfter), closeInstead_(closeInstead), reached_(QFile::encodeName(reached)) {
        const QByteArray path = QFile::encodeName(socketPath);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= qsizetype(sizeof(address.sun_path))) return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 16) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
            closeAll();
            return;
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~FakePrinterServer() {
        if (thread_.joinable()) {
            const char c = 0;
            (void)!::write(stop_[1], &c, 1);
            thread_.join();
        }
        closeAll();
    }
    FakePrinterServer(const FakePrinterServer&) = delete;
    FakePrinterServer& operator=(const FakePrinterServer&) = delete;

    bool listening() const { return thread_.joinable(); }
    int connections() const { return connections_; }
    // The connections the server answered or closed itself.
    int replies() const { return replies_; }

private:
    struct Client {
        int fd;
        std::chrono::steady_clock::time_point answerAt;
    };

    // What a server with no printer says to any request, then closes.
    static QByteArray noPrinters() {
        QByteArray ipp;
        ipp += QByteArray::fromHex("0200" "0406" "00000001" "01");  // IPP 2.0, client-error-not-found, id 1
        auto attribute = [&ipp](char tag, const QByteArray& name, const QByteArray& value) {
            ipp += tag;
            ipp += char(name.size() >> 8);
            ipp += char(name.size() & 0xff);
            ipp += name;
            ipp += char(value.size() >> 8);
            ipp += char(value.size() & 0xff);
            ipp += value;
        };
        attribute(0x47, "attributes-charset", "utf-8");
        attribute(0x48, "attributes-natural-language", "en");
        ipp += char(0x03);
        return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp;
    }

    void serve() {
        using Clock = std::chrono::steady_clock;
        std::vector<Client> clients;
        for (;;) {
            std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            int wait = -1;
            for (const Client& c : clients) {
                fds.push_back({c.fd, POLLIN, 0});
                if (answerAfter_.count() >= 0) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.answerAt - Clock::now());
                    const int ms = int(std::max<long long>(0, left.count()));
                    wait = wait < 0 ? ms : std::min(wait, ms);
                }
            }
            if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) break;
            if (fds[0].revents) break;
            if (fds[1].revents & POLLIN) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    clients.push_back({fd, Clock::now() + answerAfter_});
                    if (connections_++ == 0) QFile(QString::fromLocal8Bit(reached_)).open(QIODevice::WriteOnly);
                }
            }
            // What each client sends is read and dropped; one that hangs up goes.
            for (size_t i = 2; i < fds.size(); ++i) {
                if (!fds[i].revents) continue;
                char buffer[4096];
                if (::read(fds[i].fd, buffer, sizeof buffer) <= 0) forget(clients, fds[i].fd);
            }
            if (answerAfter_.count() < 0) continue;
            for (size_t i = 0; i < clients.size();) {
                if (clients[i].answerAt > Clock::now()) {
                    ++i;
                    continue;
                }
                if (!closeInstead_) {
                    const QByteArray answer = noPrinters();
                    (void)!::write(clients[i].fd, answer.constData(), size_t(answer.size()));
                }
                ++replies_;
                ::close(clients[i].fd);
                clients.erase(clients.begin() + long(i));
            }
        }
        for (const Client& c : clients) ::close(c.fd);
    }
    static void forget(std::vector<Client>& clients, int fd) {
        for (auto it = clients.begin(); it != clients.end(); ++it)
            if (it->fd == fd) {
                ::close(fd);
                clients.erase(it);
                return;
            }
    }
    void closeAll() {
        for (int* fd : {&listener_, &stop_[0], &stop_[1]})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    std::chrono::milliseconds answerAfter_;
    bool closeInstead_;
    QByteArray reached_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::atomic<int> connections_{0};
    std::atomic<int> replies_{0};
    std::thread thread_;
};
