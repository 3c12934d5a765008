#include "controls.h"

#include <QLabel>
#include <QLineEdit>

ByteLimit::ByteLimit(int maxBytes, QObject *parent) : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State ByteLimit::validate(QString &input, int &) const
{
    // Capitals may take more bytes than the letters typed ("ß" becomes "SS").
    return input.toUpper().toUtf8().size() > m_maxBytes ? Invalid : Acceptable;
}

namespace {

void toUpperCase(QLineEdit *edit, const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(std::min<int>(cursor, upper.size()));
}

} // namespace

void keepUpperCase(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit](const QString &text) { toUpperCase(edit, text); });
}

void upperCaseTyping(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit](const QString &text) { toUpperCase(edit, text); });
}

void keepLabelsClear(QWidget *root)
{
    constexpr int gap = 2;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QWidget *buddy = label->buddy();
        if (!buddy || buddy->parentWidget() != label->parentWidget() || buddy->x() <= label->x())
            continue;
        const int overflow = label->x() + label->width() + gap - buddy->x();
        if (overflow > 0)
            label->move(std::max(0, label->x() - overflow), label->y());
    }
}

void announceWithLabels(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (!buddy)
            continue;
        buddy->setAccessibleName(label->text());
        if (QWidget *proxy = buddy->focusProxy())
            proxy->setAccessibleName(label->text());
    }
}
