#include "support/hold_job_lock.h"

#include <iostream>
#include <string>

#include "job/job_lock.h"

// Takes the job's lock for another process and says "locked" or "refused" on standard output.
int HoldJobLock(const QString& jobFile) {
    JobLock lock;
    if (lock.acquire(jobFile).result != JobLock::Result::Locked) {
        std::cout << "refused" << std::endl;
        return 1;
    }
    std::cout << "locked" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        // After "leave", the loop keeps reading, so the process lives on until its input ends.
        if (line == "leave") {
            lock.release();
            std::cout << "left" << std::endl;
        }
    }
    return 0;
}
