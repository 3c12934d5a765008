#include "picturebox.h"

#include <QBitmap>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    rebuild();
}

void PictureBox::setProportional(bool on)
{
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
    const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint(0, 0), size);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_shown.isNull())
        return;
    // Scaled once per size, not smooth-scaled again on every paint.
    const QRect target = pictureRect();
    if (m_scaled.size() != target.size())
        m_scaled = m_shown.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), m_scaled);
}
