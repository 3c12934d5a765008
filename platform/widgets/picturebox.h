#pragma once

#include <QPixmap>
#include <QWidget>

// A picture that fills its widget, either stretched to it or scaled with its proportions
// kept and anchored at the top left. Optionally the colour of its bottom-left pixel is
// see-through.
class PictureBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(bool proportional READ proportional WRITE setProportional)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)

public:
    explicit PictureBox(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    bool proportional() const { return m_proportional; }
    void setProportional(bool on);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);

    // Where the picture lands inside the widget.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QPixmap m_picture;
    QPixmap m_shown;  // m_picture with the see-through colour applied
    QPixmap m_scaled; // m_shown at the size last painted, smooth-scaled once
    bool m_proportional = false;
    bool m_transparent = false;
};
