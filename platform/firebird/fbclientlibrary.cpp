#include "fbclientlibrary.h"
#include "platform/firebird/fbenvironment.h"
#include "platform/firebird/fbfilename.h"

#include "platform/files/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace fb {

namespace {

#ifdef Q_OS_WIN
using environment::ansi;
#endif

void closeLibrary(void *handle)
{
#ifdef Q_OS_WIN
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

// The library, or nothing with why it did not load in 'why'.
void *openLibrary(const QString &path, std::string &why)
{
#ifdef Q_OS_WIN
    // An empty DLL directory takes the current folder out of the search order.
    static const bool noCurrentFolder = SetDllDirectoryW(L"");
    Q_UNUSED(noCurrentFolder);
    // A library in a folder of its own finds the libraries it imports beside itself.
    const QString native = QDir::toNativeSeparators(path);
    void *handle = LoadLibraryExW(reinterpret_cast<const wchar_t *>(native.utf16()), nullptr,
                                  QDir::isAbsolutePath(path) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (!handle)
        why = native.toStdString() + ": Windows error " + std::to_string(GetLastError());
    return handle;
#else
    // A plain name makes dlopen search the system's places only, never the working folder.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        why = dlerror();
    return handle;
#endif
}

// The client library shuts the engine down on SIGINT and SIGTERM behind the program's back,
// leaving it on a dead attachment; the program ends on those signals by itself instead.
int refuseShutdownOnSignal(const int reason, const int, void *)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

QByteArray ClientLibrary::engineFileName(const QString &path)
{
#ifdef Q_OS_WIN
    // The engine opens files and reads its folders from the environment in the ANSI code
    // page; short (8.3) names have no letters outside it.
    return nameInCodePage(QDir::toNativeSeparators(path), ansi, [](const QString &native) {
        std::wstring shortName(MAX_PATH, L'\0');
        const DWORD length =
            GetShortPathNameW(native.toStdWString().c_str(), shortName.data(), MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return QString();
        return QString::fromWCharArray(shortName.data(), int(length));
    });
#else
    return QFile::encodeName(path);
#endif
}

QString ClientLibrary::engineRoot(const QString &libraryFolder, const Engine engine)
{
    if (libraryFolder.isEmpty())
        return {};
    const QDir folder(libraryFolder);
    QStringList roots{folder.path()};
    if (engine == Engine::Firebird3)
        roots.prepend(folder.filePath(QStringLiteral("firebird")));
    for (const QString &root : std::as_const(roots))
        if (QFile::exists(QDir(root).filePath(QStringLiteral("firebird.conf"))))
            return QDir::cleanPath(QDir(root).absolutePath());
    return {};
}

QStringList ClientLibrary::candidateNames(const Engine engine)
{
    // The names each engine's library has had, newest first. The embedded engine of 2.5
    // comes first for its files; Firebird 3 has only its client.
#ifdef Q_OS_WIN
    if (engine == Engine::Firebird25)
        return {QStringLiteral("fbembed.dll"), QStringLiteral("gds32.dll")};
    return {QStringLiteral("fbclient.dll")};
#else
    if (engine == Engine::Firebird25)
        return {QStringLiteral("libfbembed.so.2.5"), QStringLiteral("libgds.so.0")};
    return {QStringLiteral("libfbclient.so.2")};
#endif
}

QString ClientLibrary::libraryFolder(const QString &programFolder, const Engine engine)
{
    if (programFolder.isEmpty() || engine == Engine::Firebird3)
        return programFolder;
    return QDir(programFolder).filePath(QStringLiteral("firebird-2.5"));
}

QStringList ClientLibrary::candidatePaths(const QString &programFolder, const Engine engine)
{
    // Every name in the program's own folder before any through the system's search: an
    // older engine on the system's path cannot open the program's database. The
    // executable's folder holds the engines of programs and tools that keep their data
    // elsewhere.
    QStringList folders;
    if (!programFolder.isEmpty())
        folders << QDir(programFolder).absolutePath();
    if (const QString own = files::programFolder(); !own.isEmpty())
        if (const QString path = QDir(own).absolutePath(); !folders.contains(path))
            folders << path;
    QStringList paths;
    for (const QString &folder : std::as_const(folders))
        for (const QString &name : candidateNames(engine))
            if (const QString path = QDir(libraryFolder(folder, engine)).filePath(name);
                QFile::exists(path))
                paths << path;
    return paths + candidateNames(engine);
}

namespace {
QMutex loadedMutex;
QHash<QString, std::shared_ptr<const ClientLibrary>> loadedLibraries;
} // namespace

void ClientLibrary::shutdownLoaded()
{
    QMutexLocker lock(&loadedMutex);
    for (const auto &lib : std::as_const(loadedLibraries))
        lib->fb_shutdown(0, fb_shutrsn_app_stopped);
}

std::shared_ptr<const ClientLibrary> ClientLibrary::load(const QString &programFolder,
                                                         const Engine engine)
{
    QMutexLocker lock(&loadedMutex);
    auto &loaded = loadedLibraries;
    const QString key = programFolder + QLatin1Char('\n') + QLatin1String(engineName(engine));
    if (auto it = loaded.constFind(key); it != loaded.cend())
        return *it;

    environment::useOwnLockFolder();
    std::string tried;
    for (const QString &path : candidatePaths(programFolder, engine)) {
        environment::useRootFor(path, engine);
        std::string why;
        void *handle = openLibrary(path, why);
        std::shared_ptr<const ClientLibrary> lib;
        try {
            if (handle)
                lib.reset(new ClientLibrary(handle, path, engine));
        } catch (const Error &e) {
            // Not the client library we need (an entry point missing): the next one.
            closeLibrary(handle);
            why = e.what();
        }
        if (!lib) {
            tried += (tried.empty() ? "" : "; ") + why;
            continue;
        }
        ISC_STATUS_ARRAY status;
        lib->fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr);
        lib->check(status, "loading");
        loaded.insert(key, lib);
        return lib;
    }
    throw Error(std::string("the ") + engineName(engine) +
                " engine, the one for this file, could not be loaded (" + tried + ")");
}

ClientLibrary::ClientLibrary(void *handle, QString fileName, const Engine engine)
    : m_handle(handle), m_fileName(std::move(fileName)), m_engine(engine)
{
#define FB_RESOLVE(name) name = reinterpret_cast<decltype(name)>(resolve(#name));
    FB_ENTRY_POINTS(FB_RESOLVE)
#undef FB_RESOLVE
}

void *ClientLibrary::resolve(const char *name) const
{
#ifdef Q_OS_WIN
    void *p = reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
    void *p = dlsym(m_handle, name);
#endif
    if (!p)
        throw Error("the Firebird client library " + m_fileName.toStdString() +
                    " has no entry point " + name);
    return p;
}

} // namespace fb
