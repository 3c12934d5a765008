#pragma once

#include "platform/firebird/fbengine.h"
#include "platform/firebird/fbentrypoints.h"
#include "platform/firebird/fberror.h"

#include <QString>
#include <QStringList>

#include <ibase.h>

#include <memory>

namespace fb {

// The Firebird client library, loaded at run time with every entry point the program uses
// resolved once. A loaded library stays loaded until the process ends.
class ClientLibrary
{
public:
    // The library of that engine, trying candidatePaths() in order; the current working
    // folder is never searched, and no other engine is ever taken instead. A copy in a
    // folder of ours is told that its engine's files are there too (engineRoot()).
    static std::shared_ptr<const ClientLibrary> load(const QString &programFolder,
                                                     Engine engine = Engine::Firebird3);
    // Shuts down the engine of every library loaded; each stays loaded, of no more use.
    static void shutdownLoaded();
    static QStringList candidateNames(Engine engine = Engine::Firebird3);
    // Where a folder of ours keeps the engine's library: Firebird 3's beside the program,
    // Firebird 2.5's with all its files in a subfolder of its own, "firebird-2.5" (the two
    // engines' files have the same names).
    static QString libraryFolder(const QString &programFolder, Engine engine);
    // Each of candidateNames() that the library folder of programFolder holds, in that order,
    // then those of the executable's own folder when that is another, then every name
    // bare, for the system's own search.
    static QStringList candidatePaths(const QString &programFolder,
                                      Engine engine = Engine::Firebird3);

    // The folder with the engine's own files (firebird.conf, plugins, messages) that goes
    // with a client library in folder: for Firebird 3 its subfolder "firebird", else the
    // folder itself; empty when neither has them. Firebird 2.5's are beside its library.
    static QString engineRoot(const QString &folder, Engine engine = Engine::Firebird3);

    // The bytes by which the engine finds a file or folder: on Windows as nameInCodePage()
    // gives them (empty when nothing names it safely); elsewhere the file system's own
    // encoding.
    static QByteArray engineFileName(const QString &path);

    const QString &fileName() const { return m_fileName; }
    Engine engine() const { return m_engine; }

    // Throws Error with the library's text when the status vector holds an error, naming
    // the step that failed ("attaching", "executing").
    void check(const ISC_STATUS *status, const char *step) const;

#define FB_ENTRY(name) decltype(&::name) name = nullptr;
    FB_ENTRY_POINTS(FB_ENTRY)
#undef FB_ENTRY

private:
    explicit ClientLibrary(void *handle, QString fileName, Engine engine);
    void *resolve(const char *name) const;

    void *m_handle;
    QString m_fileName;
    Engine m_engine;
};

} // namespace fb
