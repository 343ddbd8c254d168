/*
 * Runs the shared test program under a QGuiApplication.
 */
#include <QGuiApplication>

#include "support/test_main.h"

int main(int argc, char** argv) { return RunTestProgram<QGuiApplication>(argc, argv); }
