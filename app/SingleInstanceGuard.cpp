#include "app/SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>

SingleInstanceGuard::SingleInstanceGuard(const QString &name, const QString &directory)
{
    if (name.isEmpty())
        return;
    QString mutexName = name;
    if (!directory.isEmpty())
        mutexName += u'_'
            + QString::fromLatin1(QCryptographicHash::hash(directory.toUtf8(), QCryptographicHash::Sha1).toHex());
    m_path = mutexName;
    m_mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(mutexName.utf16()));
    if (m_mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        m_alreadyRunning = true;
        CloseHandle(m_mutex);
        m_mutex = nullptr;
    }
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_mutex)
        CloseHandle(m_mutex);
}

void SingleInstanceGuard::HoldUntilExit()
{
    m_mutex = nullptr; // the system closes it with the process
}

#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstanceGuard::SingleInstanceGuard(const QString &name, const QString &directory)
{
    const QString dir
        = directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : directory;
    if (dir.isEmpty() || name.isEmpty())
        return;
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(name + QStringLiteral(".lock"));
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_alreadyRunning = (errno == EWOULDBLOCK);
        ::close(m_fd);
        m_fd = -1;
    }
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    // The lock file stays; removing it would race with a starting process.
    if (m_fd >= 0)
        ::close(m_fd);
}

void SingleInstanceGuard::HoldUntilExit()
{
    m_fd = -1; // the kernel closes it with the process
}
#endif
