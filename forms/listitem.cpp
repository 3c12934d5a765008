/*
 * Matches a text to a list item in two passes: an exact comparison first, then a folded one in
 * which the first item that fits wins.
 */
#include "listitem.h"

namespace {

QString folded(const QString &text)
{
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing && !c.isSpace())
            out += c.toCaseFolded();
    return out;
}

bool sameNumber(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const int x = a.toInt(&okA, 10), y = b.toInt(&okB, 10);
    return okA && okB && x == y;
}

} // namespace

int listItemNamed(const QStringList &items, const QString &text)
{
    if (const int exact = int(items.indexOf(text)); exact >= 0)
        return exact;
    const QString wanted = folded(text);
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < items.size(); ++i) {
        const QString item = folded(items[i]);
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        // "4-Cuarto" folds to "4-cuarto", with its dash at 1: "04" matches as the number 4,
        // "cuarto" as what follows the dash. An item that starts with a dash matches only whole.
        if (wanted == item ||
            (dash > 0 && (sameNumber(wanted, item.left(dash)) || wanted == item.mid(dash + 1))))
            return i;
    }
    return -1;
}
