#pragma once
// On Linux the printer system is asked at a socket (CUPS); Windows asks its
// own spooler, which a test cannot stand in for: this server never listens,
// and the tests that need it are skipped.
#include <QString>

#include <chrono>

class FakePrinterServer {
public:
    FakePrinterServer(const QString&, std::chrono::milliseconds, const QString&, bool = false) {}
    FakePrinterServer(const FakePrinterServer&) = delete;
    FakePrinterServer& operator=(const FakePrinterServer&) = delete;
    bool listening() const { return false; }
    int connections() const { return 0; }
    int replies() const { return 0; }
};
