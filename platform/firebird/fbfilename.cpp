#include "fbfilename.h"

namespace fb {

QByteArray nameInCodePage(const QString &nativePath, const Spelling &spell,
                          const ShortName &shortName)
{
    if (const QByteArray spelled = spell(nativePath); !spelled.isEmpty())
        return spelled;
    if (const QString name = shortName(nativePath); !name.isEmpty())
        return spell(name);
    const qsizetype slash = nativePath.lastIndexOf(QLatin1Char('\\'));
    if (slash <= 0)
        return {};
    const QString folder = nativePath.left(slash);
    const QByteArray file = spell(nativePath.mid(slash + 1));
    QByteArray named = spell(folder);
    if (named.isEmpty())
        if (const QString name = shortName(folder); !name.isEmpty())
            named = spell(name);
    if (named.isEmpty() || file.isEmpty())
        return {};
    return named + '\\' + file;
}

} // namespace fb
