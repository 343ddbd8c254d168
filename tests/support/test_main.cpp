#include <QApplication>

#include "support/test_main.h"

int main(int argc, char** argv) { return RunTestProgram<QApplication>(argc, argv); }
