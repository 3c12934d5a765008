#include "controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

void fitButtonCaptions(QWidget *root)
{
    constexpr int minimumPixels = 9;
    constexpr int glyphGap = 3;
    constexpr int margins = 10; // frame and padding on both sides
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        const int room = button->width() - margins -
                         (button->icon().isNull() ? 0 : button->iconSize().width() + glyphGap);
        QFont font = button->font();
        int pixels = QFontInfo(font).pixelSize();
        while (pixels > minimumPixels &&
               QFontMetrics(font).horizontalAdvance(button->text()) > room) {
            font.setPixelSize(--pixels);
        }
        if (font != button->font())
            button->setFont(font);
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
