#include "common/Clock_p.h"

#include <windows.h>

qint64 SystemBootClockMs()
{
    // Counts while the machine sleeps, unlike QueryUnbiasedInterruptTime,
    // and cannot be set.
    return qint64(GetTickCount64());
}
