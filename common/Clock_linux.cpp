#include "common/Clock_p.h"

#include <time.h>

qint64 SystemBootClockMs()
{
    // CLOCK_MONOTONIC stops while the machine sleeps; CLOCK_BOOTTIME does not.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}
