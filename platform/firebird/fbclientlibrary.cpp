#include "fbclientlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryFile>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fb {

namespace {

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

// The lock table and the monitoring area, 1 MiB each when the engine starts, with room to
// grow: reserved for a moment, so that a full disk is found before the engine maps its
// files there.
constexpr qint64 RoomForLocks = 4 << 20;

#ifdef Q_OS_WIN
// The text in the ANSI code page; empty when that code page lacks one of its letters.
QByteArray ansi(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return QString::fromLocal8Bit(bytes) == text ? bytes : QByteArray();
}

bool hasRoomForLocks(const QString &folder)
{
    // Windows allocates what a file is extended to: the extension fails on a full disk.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".room-XXXXXX")));
    return probe.open() && probe.resize(RoomForLocks);
}

#else
bool hasRoomForLocks(const QByteArray &folder)
{
    QByteArray probe = folder + "/.room-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    const int failed = ::posix_fallocate(fd, 0, RoomForLocks);
    ::close(fd);
    ::unlink(probe.constData());
    return failed == 0;
}
#endif

// The engine's default lock folder (/tmp/firebird, C:\ProgramData\firebird) is shared by
// every account, and the first account to use it keeps the others out. Two programs still
// never open one file at once: the engine also locks the database file itself. Set before
// the library loads.
void useOwnLockFolder()
{
    if (const QByteArray named = qgetenv("FIREBIRD_LOCK"); !named.isEmpty()) {
        // Named by whoever started the program, and as deadly to the engine when full. One
        // it cannot make or write is left to the engine's own message.
#ifdef Q_OS_WIN
        const QString folder = QString::fromLocal8Bit(named);
        const QString &probe = folder;
#else
        const QString folder = QFile::decodeName(named);
        const QByteArray &probe = named;
#endif
        if (QDir().mkpath(folder) && QFileInfo(folder).isWritable() && !hasRoomForLocks(probe))
            throw Error("no room for the engine's lock files in " + named.toStdString());
        return;
    }
#ifdef Q_OS_WIN
    const QString folder = ClientLibrary::lockFolder(
        qEnvironmentVariable("LOCALAPPDATA").toUtf8(), QDir::tempPath(), 0);
    // Not by a short name: the engine checks its mapped files by their long names. Without
    // a name it can take, the engine keeps its own folder.
    if (const QByteArray value = ansi(QDir::toNativeSeparators(folder)); !value.isEmpty())
        qputenv("FIREBIRD_LOCK", value);
#else
    const QString folder =
        ClientLibrary::lockFolder(qgetenv("XDG_RUNTIME_DIR"), QDir::tempPath(), ::getuid());
    if (!folder.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
#endif
}

// The machine's own FIREBIRD, as the process started with it, for a library the system's
// search finds: an engine of ours named in it before must not become another's root.
std::optional<QByteArray> machineRoot()
{
    static const std::optional<QByteArray> value =
        qEnvironmentVariableIsSet("FIREBIRD") ? std::optional(qgetenv("FIREBIRD")) : std::nullopt;
    return value;
}

void setRoot(const std::optional<QByteArray> &value)
{
    // Never set twice to the same: once other threads run, changing the environment is
    // unsafe. Only a process that loads both engines, the tests', changes it once more.
    if (!value) {
        if (qEnvironmentVariableIsSet("FIREBIRD"))
            qunsetenv("FIREBIRD");
    } else if (!qEnvironmentVariableIsSet("FIREBIRD") || qgetenv("FIREBIRD") != *value) {
        qputenv("FIREBIRD", *value);
    }
}

// A copy of our own must not take its engine and configuration from an installed server's
// folder, whatever the machine's FIREBIRD says; a library of the system's takes the
// machine's. Set before the library loads.
void useRootFor(const QString &library, const Engine engine)
{
    machineRoot();
    const QString root = QDir::isAbsolutePath(library)
                             ? ClientLibrary::engineRoot(QFileInfo(library).path(), engine)
                             : QString();
    if (root.isEmpty()) {
        setRoot(machineRoot());
        return;
    }
    // A folder the engine cannot be told of: the client library then takes its own folder,
    // the program's, as the root.
    const QByteArray value = ClientLibrary::engineFileName(root);
    setRoot(value.isEmpty() ? std::nullopt : std::optional(value));
}

} // namespace

QByteArray ClientLibrary::engineFileName(const QString &path)
{
#ifdef Q_OS_WIN
    // The engine opens files and reads its folders from the environment in the ANSI code
    // page. A path with letters that code page lacks goes by its short (8.3) name, which
    // has none.
    const QString native = QDir::toNativeSeparators(path);
    if (const QByteArray bytes = ansi(native); !bytes.isEmpty())
        return bytes;
    std::wstring shortName(MAX_PATH, L'\0');
    const DWORD length = GetShortPathNameW(native.toStdWString().c_str(), shortName.data(),
                                           MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return ansi(QString::fromWCharArray(shortName.data(), int(length)));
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

QString ClientLibrary::lockFolder(const QByteArray &runtimeDir, const QString &tempDir,
                                  const unsigned uid)
{
#ifdef Q_OS_WIN
    // Under the user's own profile, which only the account and the administrators may open.
    Q_UNUSED(uid);
    const QString local = QString::fromUtf8(runtimeDir);
    QStringList places;
    if (!local.isEmpty() && QDir::isAbsolutePath(local))
        places << QDir(local).filePath(QStringLiteral("firebird"));
    places << QDir(tempDir).filePath(QStringLiteral("firebird"));
    QString full;
    for (const QString &path : places) {
        if (!QDir().mkpath(path))
            continue;
        if (hasRoomForLocks(path))
            return path;
        full = path;
    }
    if (full.isEmpty())
        return {};
    throw Error("no room for the engine's lock files in " + full.toStdString());
#else
    const QString runtime = QFile::decodeName(runtimeDir);
    QStringList places;
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        places << QDir(runtime).filePath(QStringLiteral("firebird"));
    places << QDir(tempDir).filePath(QStringLiteral("firebird-%1").arg(uid));
    QString full;
    for (const QString &path : places) {
        const QByteArray native = QFile::encodeName(path);
        ::mkdir(native.constData(), 0700);
        // A place that cannot be had (a session folder that is gone, or another account's
        // that su kept) is no threat: the next one serves.
        struct stat info;
        if (::lstat(native.constData(), &info) != 0) {
            if (errno == ENOENT || errno == EACCES || errno == ENOTDIR)
                continue;
            return {};
        }
        // A shared place: anything already there that is not this account's own private
        // folder (another's, a link, open to others) could be used to spoil our locks.
        if (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 077) != 0)
            return {};
        if (hasRoomForLocks(native))
            return path;
        full = path;
    }
    if (full.isEmpty())
        return {};
    throw Error("no room for the engine's lock files in " + QFile::encodeName(full).toStdString());
#endif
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
    if (QCoreApplication::instance())
        if (const QString own = QDir(QCoreApplication::applicationDirPath()).absolutePath();
            !folders.contains(own))
            folders << own;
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

    useOwnLockFolder();
    std::string tried;
    for (const QString &path : candidatePaths(programFolder, engine)) {
        useRootFor(path, engine);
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
        lib->check(status);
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

void ClientLibrary::check(const ISC_STATUS *status) const
{
    if (!(status[0] == 1 && status[1] != 0))
        return;
    std::string text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.empty())
            text += '\n';
        text += buffer;
    }
    std::vector<long> codes;
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS type = *p++;
        if (type == isc_arg_gds)
            codes.push_back(long(*p));
        // Interpreted strings carry a length before the pointer.
        p += type == isc_arg_cstring ? 2 : 1;
    }
    throw Error(text.empty() ? "Firebird error" : text, status[1], isc_sqlcode(status),
                std::move(codes));
}

bool Error::connectionLost() const
{
    for (long code : m_codes)
        switch (code) {
        case isc_shutdown:
        case isc_att_shutdown:
        case isc_network_error:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_bad_db_handle: return true;
        default: break;
        }
    return false;
}

} // namespace fb
