#include "programfolder.h"

#ifdef Q_OS_WIN
#include <QFileInfo>

#include <string>
#include <windows.h>
#else
#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace files {

namespace {

#ifdef Q_OS_WIN
QString findProgramFolder()
{
    // Asked of Windows, not of Qt, which knows it only once the application object exists.
    std::wstring exe(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, exe.data(), DWORD(exe.size()));
    if (length == 0 || length >= exe.size())
        return {};
    return QFileInfo(QString::fromWCharArray(exe.data(), int(length))).absolutePath();
}
#else
// A name for the folder whose name is these bytes: the name itself when it is text, else
// one through a handle held open for the life of the process; empty when the folder cannot
// be opened.
QString reachableFolder(const QByteArray &nativeName)
{
    const QString name = QFile::decodeName(nativeName);
    if (QFile::encodeName(name) == nativeName)
        return name;
    // The kernel's link to an open folder leads to it by its bytes, for Qt, the engine and
    // the dynamic loader alike. The handle is never closed: the name must stay good.
    const int fd = ::open(nativeName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

QString findProgramFolder()
{
    QByteArray exe(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), size_t(exe.size()));
    if (length <= 0 || length >= exe.size())
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    exe.truncate(length);
    const qsizetype slash = exe.lastIndexOf('/');
    if (slash < 0)
        return {};
    return reachableFolder(slash == 0 ? QByteArray("/") : exe.left(slash));
}
#endif

} // namespace

QString programFolder()
{
    static const QString folder = findProgramFolder();
    return folder;
}

} // namespace files
