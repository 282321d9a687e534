/*
 * Hands the command line to runProgram, whose result is the exit status.
 */
#include "app/Program.h"

int main(int argc, char **argv)
{
    return runProgram(argc, argv);
}
