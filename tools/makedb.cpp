// Creates the sample database:  makedb [--ods11] <database file> [password]
// An existing file is left alone, so a teacher's data is never overwritten. With --ods11
// the file is made by the Firebird 2.5 engine, as the schools' older files were.
// makedb --ddl prints the configuration table's CREATE TABLE, for databases made by other
// tools.

#include "tools/sampledb.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--ddl") == 0) {
        std::printf("%s;\n", qPrintable(sampledb::configTableDdl()));
        return 0;
    }
    if (argc >= 2 && qstrcmp(argv[1], "--ods11") == 0) {
        sampledb::useEngine(fb::Engine::Firebird25);
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: makedb [--ods11] <database file> [password]\n");
        return 2;
    }
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (QFileInfo::exists(path)) {
        std::printf("%s already exists; left as it is\n", qPrintable(path));
        return 0;
    }
    try {
        sampledb::createSample(path, argc == 3 ? QByteArray(argv[2]) : QByteArray());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    std::printf("created %s\n", qPrintable(path));
    return 0;
}
