#pragma once

#include <QString>

// A per-user lock named after the module: on Windows the named mutex of that
// name in the session's namespace, elsewhere a locked file in the user's
// runtime directory. The kernel releases it when the process ends, also when
// it is killed, so a later start never finds a stale lock.
class SingleInstanceGuard
{
public:
    // Takes the lock; `directory` empty means the user's runtime directory (on
    // Windows a non-empty one makes a mutex of its own, for tests).
    explicit SingleInstanceGuard(const QString &name, const QString &directory = {});
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True when another process of this user holds the lock. Any other failure
    // (no directory, no file) leaves the program running without a guard.
    bool AlreadyRunning() const { return m_alreadyRunning; }
    QString LockPath() const { return m_path; }

    // Keeps the lock past this object, to the end of the process: a program
    // still closing (windows gone, libraries unloading) keeps refusing new
    // starts until it has gone.
    void HoldUntilExit();

private:
#ifdef Q_OS_WIN
    void *m_mutex = nullptr;
#else
    int m_fd = -1;
#endif
    bool m_alreadyRunning = false;
    QString m_path;
};
