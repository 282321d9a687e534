#pragma once

// The program block: application, splash screen, the nine windows, the message loop, the end.
int runProgram(int argc, char **argv);
