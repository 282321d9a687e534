#include "ProgramWindows.h"

ProgramWindows &windows()
{
    static ProgramWindows instance;
    return instance;
}
