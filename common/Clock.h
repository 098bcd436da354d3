#pragma once

#include <QtGlobal>

#include <functional>

// The current local date and time as a date value (days since 1899-12-30).
// Everything that measures session time asks this one seam.
double Now();

// Replaces the clock; an empty function restores the system clock. For tests.
void SetClock(std::function<double()> clock);

// Milliseconds of real time from an arbitrary start, the time the machine
// spent suspended included. The clock only moves forward and cannot be set:
// a step of the wall clock (end of daylight saving, a time-server correction)
// does not move it, and a night of sleep moves it by the night, as the
// service's own clock runs on. Session time is measured on it.
qint64 BootClockMs();

// Replaces the boot clock; an empty function restores the system's. For tests.
void SetBootClock(std::function<qint64()> clock);

// Both clocks read at one moment: when a request left, for instance.
struct ClockReading
{
    double Now = 0; // Now()
    qint64 BootMs = 0; // BootClockMs()

    static ClockReading Take() { return {::Now(), BootClockMs()}; }
};
