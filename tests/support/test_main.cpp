#include <QApplication>

#include "items/framework/form_builder.h"
#include "print_by_two_paths.h"
#include "print_on_small_disk.h"
#include "support/print_until_killed.h"
#include "support/test_main.h"

int main(int argc, char** argv) {
    // A lookup of a control no form has fails the test that asked, by name.
    SetUnknownControlHandler([](const QString& name) { ADD_FAILURE() << "no control named " << name.toStdString(); });
    return RunTestProgram<QApplication>(argc, argv, []() -> std::optional<int> {
        if (const std::optional<int> status = PrintUntilKilled()) return status;
        if (const std::optional<int> status = PrintKilledAtStep()) return status;
        if (const std::optional<int> status = PrintByTwoPaths()) return status;
        return PrintOnSmallDisk();
    });
}
