#include "fbengine.h"
#include "platform/firebird/fberror.h"

#include <QFile>

namespace fb {

namespace {

// The header page: a page header of 16 bytes (its type first), then the page size and the
// structure's major version, little-endian on every machine the engines run on. The minor
// version follows the implementation fields, which Firebird 3 laid out anew.
constexpr int HeaderPageType = 1;
constexpr int MajorOffset = 18;
constexpr int MinorOffsetBefore12 = 62;
constexpr int MinorOffsetFrom12 = 64;
constexpr int FirebirdMark = 0x8000;

int word(const QByteArray &bytes, int offset)
{
    return static_cast<unsigned char>(bytes[offset]) |
           static_cast<unsigned char>(bytes[offset + 1]) << 8;
}

const char *madeBy(const OnDiskStructure &ods)
{
    if (!ods.firebird)
        return "InterBase";
    switch (ods.major) {
    case 10: return "Firebird 1.x";
    case 11: return ods.minor >= 2 ? "Firebird 2.5" : ods.minor == 1 ? "Firebird 2.1" : "Firebird 2.0";
    case 12: return "Firebird 3";
    case 13: return "Firebird 4 or 5";
    default: return ods.major > 13 ? "a Firebird newer than 5" : "an unknown engine";
    }
}

} // namespace

QString OnDiskStructure::text() const
{
    return QStringLiteral("%1.%2 (%3)").arg(major).arg(minor).arg(QLatin1String(madeBy(*this)));
}

std::optional<OnDiskStructure> readOnDiskStructure(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(MinorOffsetFrom12 + 2);
    if (header.size() < MinorOffsetFrom12 + 2 || header[0] != HeaderPageType)
        return std::nullopt;
    const int version = word(header, MajorOffset);
    OnDiskStructure ods;
    ods.firebird = (version & FirebirdMark) != 0;
    ods.major = version & ~FirebirdMark;
    ods.minor = word(header, ods.firebird && ods.major >= 12 ? MinorOffsetFrom12
                                                             : MinorOffsetBefore12);
    return ods;
}

Engine engineFor(const QString &path)
{
    const auto ods = readOnDiskStructure(path);
    if (!ods)
        return Engine::Firebird3;
    // What Firebird 2.5 opens: InterBase's structures 8 to 10, and Firebird's 10 and 11.
    if (ods->firebird ? ods->major == 10 || ods->major == 11 : ods->major >= 8 && ods->major <= 10)
        return Engine::Firebird25;
    if (ods->firebird && ods->major == 12)
        return Engine::Firebird3;
    throw Error("the file has on-disk structure " + ods->text().toStdString() +
                ", which no engine of this program opens (it carries Firebird 2.5 for 10 and "
                "11, files of Firebird 1.5 to 2.5, and Firebird 3 for 12)");
}

const char *engineName(const Engine engine)
{
    return engine == Engine::Firebird25 ? "Firebird 2.5" : "Firebird 3";
}

} // namespace fb
