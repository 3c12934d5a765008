/*
 * Draws a pixmap scaled to the widget, working from three copies: the picture given, the one to
 * show, and a smooth one at the painted size. Setters that alter the pixels go through rebuild,
 * which drops the smooth copy; paintEvent has a new one made when the sizes differ.
 */
#include "picturebox.h"

#include <QBitmap>
#include <QPainter>
#include <QTimer>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    rebuild();
}

void PictureBox::setProportional(bool on)
{
    // Only the target size can change, which paintEvent notices by itself, so no rebuild is
    // needed.
    m_proportional = on;
    update();
}

void PictureBox::setTransparent(bool on)
{
    m_transparent = on;
    rebuild();
}

void PictureBox::rebuild()
{
    m_shown = m_picture;
    if (m_transparent && !m_picture.isNull()) {
        QImage image = m_picture.toImage();
        const QColor key = image.pixelColor(0, image.height() - 1);
        m_shown.setMask(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    }
    m_scaled = {};
    update();
}

QRect PictureBox::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    if (!m_proportional)
        return rect();
    // A 200 by 100 picture in a 100 by 100 widget gives 100 by 50.
    const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint(0, 0), size);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_shown.isNull())
        return;
    const QRect target = pictureRect();
    QPainter painter(this);
    if (m_scaled.size() == target.size()) {
        painter.drawPixmap(target.topLeft(), m_scaled);
        return;
    }
    // A new size: a quick picture now, so that nothing waits for it, and the smooth one,
    // scaled once for this size, right after.
    painter.drawPixmap(target, m_shown);
    QTimer::singleShot(0, this, [this] {
        // The widget may have been resized since, and several paints may have queued this: the
        // first to run scales, the others find the size right.
        const QRect now = pictureRect();
        if (!m_shown.isNull() && m_scaled.size() != now.size()) {
            m_scaled = m_shown.scaled(now.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            update();
        }
    });
}
