#pragma once

#include <QString>
#include <QStringList>

// Which item of a list like "4-Cuarto" a text names: the item itself, or, ignoring case,
// accents and blanks, its whole text, its number ("4", "04") or its word ("cuarto").
// -1 when it names none.
int listItemNamed(const QStringList &items, const QString &text);
