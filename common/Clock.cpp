#include "common/Clock.h"

#include "common/Clock_p.h"
#include "common/DateHelpers.h"

#include <QDateTime>

namespace {
std::function<double()> &clockFunction()
{
    static std::function<double()> f;
    return f;
}

std::function<qint64()> &bootClockFunction()
{
    static std::function<qint64()> f;
    return f;
}
} // namespace

double Now()
{
    if (const auto &f = clockFunction())
        return f();
    return DateTimeToValue(QDateTime::currentDateTime());
}

void SetClock(std::function<double()> clock)
{
    clockFunction() = std::move(clock);
}

qint64 BootClockMs()
{
    if (const auto &f = bootClockFunction())
        return f();
    return SystemBootClockMs();
}

void SetBootClock(std::function<qint64()> clock)
{
    bootClockFunction() = std::move(clock);
}
