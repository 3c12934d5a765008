/*
 * Builds the application object first, then exits with runProgram's code.
 */
#include "app/startup.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    return runProgram(app);
}
