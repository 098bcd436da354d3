#pragma once

#include <QtGlobal>

// The system's boot clock behind BootClockMs(): milliseconds since the
// machine started, suspended time included. One source file per platform
// supplies it (Clock_linux.cpp).
qint64 SystemBootClockMs();
