#include "common/Clock.h"

#include <QTest>

#include <time.h>

namespace {

qint64 KernelMs(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

} // namespace

// The clock sessions are measured on: the kernel's clock that keeps counting
// while the machine is suspended, as the service's clock does.
class tst_Clock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bootClockCountsSuspendedTime();
};

void tst_Clock::bootClockCountsSuspendedTime()
{
    // CLOCK_MONOTONIC stops during a suspend and CLOCK_BOOTTIME does not; the
    // boot clock must read the latter, within the same millisecond.
    const qint64 before = KernelMs(CLOCK_BOOTTIME);
    const qint64 reading = BootClockMs();
    const qint64 after = KernelMs(CLOCK_BOOTTIME);
    QVERIFY2(
        before <= reading && reading <= after,
        qPrintable(QStringLiteral("boot clock %1 ms, CLOCK_BOOTTIME %2 to %3 ms").arg(reading).arg(before).arg(after)));
}

QTEST_GUILESS_MAIN(tst_Clock)
#include "tst_clock.moc"
