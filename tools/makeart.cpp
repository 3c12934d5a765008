// Draws the program's pictures: banners, the school photograph, button glyphs, the calendar
// glyph and the program icon. Same code and fonts, same pictures.
//   makeart <output folder>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

const QColor Navy(0x1f, 0x3a, 0x6e);
const QColor Sky(0x2d, 0x7f, 0xc9);
const QColor Leaf(0x2e, 0x9e, 0x4f);
const QColor Sun(0xf5, 0xb8, 0x2e);
const QColor Brick(0xd9, 0x4f, 0x3d);

// Sizes are in pixels, not points, so the text keeps its proportion to the drawing whatever the
// screen's resolution.
QFont font(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// A new QImage holds undefined pixels, so it must be filled before anything is painted. The
// default fill is transparent, as the glyphs and icons need; pictures with a background pass their
// own colour or paint over it all.
QImage canvas(int w, int h, const QColor &fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

// The product mark: a rounded blue tile with an open book and "20".
void drawLogo(QPainter &p, const QRectF &r)
{
    // Paired with the restore at the end, so the caller's pen, brush, font and hints survive the
    // call.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Sky);
    g.setColorAt(1, Navy);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    const qreal radius = r.width() * 0.2;
    p.drawRoundedRect(r, radius, radius);

    // The tile is laid out on a grid 16 units wide, so the mark scales with the rectangle: the
    // 108-pixel tile of the banners has a unit of 6.75 pixels, the 16-pixel icon a unit of 1. The
    // rectangle is expected to be square.
    const qreal u = r.width() / 16.0;
    const QPointF c(r.center().x(), r.top() + 7 * u);
    QPainterPath left, right;
    left.moveTo(c.x(), c.y() - 3 * u);
    left.cubicTo(c.x() - 2 * u, c.y() - 4.5 * u, c.x() - 4.5 * u, c.y() - 4.5 * u, c.x() - 6 * u,
                 c.y() - 3.5 * u);
    left.lineTo(c.x() - 6 * u, c.y() + 3.5 * u);
    left.cubicTo(c.x() - 4.5 * u, c.y() + 2.5 * u, c.x() - 2 * u, c.y() + 2.5 * u, c.x(),
                 c.y() + 4 * u);
    left.closeSubpath();
    // Mirrors the left page about the spine. The scale acts on a point first and the translation
    // after it, so x becomes 2 * c.x() - x. Points on the spine stay in place and the two pages
    // meet there.
    right = QTransform().translate(2 * c.x(), 0).scale(-1, 1).map(left);
    p.setBrush(Qt::white);
    p.drawPath(left);
    p.setBrush(QColor(0xe8, 0xf1, 0xfb));
    p.drawPath(right);
    // The spine hides the seam between the pages. The floor of one pixel matters for the 16-pixel
    // icon, where 0.6 of a unit would be too thin to see well.
    p.setPen(QPen(Sun, std::max<qreal>(1, u * 0.6), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), c.y() - 3 * u), QPointF(c.x(), c.y() + 4 * u));

    // The number is left out where it would be too small to read: at 48 pixels its font is 12
    // pixels high, at 32 it would be 8. Of the icon sizes, 32 and 16 therefore show only the book.
    if (r.width() >= 40) {
        p.setPen(Qt::white);
        p.setFont(font(int(4.2 * u)));
        p.drawText(QRectF(r.left(), r.top() + 11.2 * u, r.width(), 4.5 * u), Qt::AlignCenter,
                   QStringLiteral("20"));
    }
    p.restore();
}

void drawBars(QPainter &p, int width, int height)
{
    const QColor bars[] = {Brick, Sun, Leaf, Sky};
    const int barHeight = 10;
    // The extra pixel covers what integer division drops. At a width of 1958 the bars start at 0,
    // 489, 979 and 1468; 489 pixels each would leave gaps at columns 978 and 1957, while 490 reach
    // the next bar and the right edge.
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(i * width / 4, height - barHeight, width / 4 + 1, barHeight), bars[i]);
}

QImage mainBanner()
{
    const int w = 1958, h = 146;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.55, QColor(0xea, 0xf3, 0xfc));
    g.setColorAt(1, QColor(0xc9, 0xe0, 0xf6));
    // Must cover the whole canvas, which starts out transparent: the banner is later saved without
    // an alpha channel.
    p.fillRect(img.rect(), g);
    drawLogo(p, QRectF(22, 12, 108, 108));
    p.setPen(Navy);
    p.setFont(font(60));
    p.drawText(QRect(152, 8, 900, 76), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("KUVENTA-20"));
    p.setPen(Sky);
    p.setFont(font(26, false));
    p.drawText(QRect(156, 80, 900, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ternuvial · Control escolar del grupo"));
    drawBars(p, w, h);
    return img;
}

// Draws the figure with its top left corner at the given point. Each offset and size is multiplied
// by s, so a new part must do the same to scale with the rest. Parts are painted from back to
// front: the board first, the arm over it last.
void drawTeacher(QPainter &p, const QPointF &at, qreal s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Board behind her.
    p.setBrush(QColor(0x2f, 0x5d, 0x3a));
    p.drawRoundedRect(QRectF(at.x() + 40 * s, at.y() + 6 * s, 120 * s, 70 * s), 6 * s, 6 * s);
    p.setPen(QPen(Qt::white, 2.5 * s));
    p.setFont(font(int(26 * s)));
    p.drawText(QRectF(at.x() + 60 * s, at.y() + 10 * s, 100 * s, 60 * s), Qt::AlignCenter,
               QStringLiteral("1+2=3"));
    p.setPen(Qt::NoPen);
    // Body, head and hair.
    p.setBrush(Brick);
    QPainterPath dress;
    dress.moveTo(at.x() + 18 * s, at.y() + 60 * s);
    dress.lineTo(at.x() + 42 * s, at.y() + 60 * s);
    dress.lineTo(at.x() + 52 * s, at.y() + 128 * s);
    dress.lineTo(at.x() + 8 * s, at.y() + 128 * s);
    dress.closeSubpath();
    p.drawPath(dress);
    p.setBrush(QColor(0xf1, 0xc2, 0x9a));
    p.drawEllipse(QPointF(at.x() + 30 * s, at.y() + 42 * s), 15 * s, 16 * s);
    p.setBrush(QColor(0x4a, 0x2c, 0x1d));
    // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock, so this
    // is the upper half of the ellipse. It goes over the head drawn just before and leaves the
    // face showing.
    p.drawChord(QRectF(at.x() + 14 * s, at.y() + 24 * s, 32 * s, 30 * s), 0, 180 * 16);
    // Arm pointing at the board.
    p.setPen(QPen(QColor(0xf1, 0xc2, 0x9a), 6 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(at.x() + 40 * s, at.y() + 70 * s),
               QPointF(at.x() + 62 * s, at.y() + 48 * s));
    p.restore();
}

QImage studentBanner()
{
    const int w = 1958, h = 146;
    QImage img = canvas(w, h, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient field(640, 0, w, 0);
    field.setColorAt(0, Sky);
    field.setColorAt(1, Navy);
    QPainterPath blue;
    // The panel's left edge slants from x 680 at the top to 620 at the bottom. The teacher must
    // fit to the left of it: drawn at 440 with scale 1, her board ends at x 600.
    blue.moveTo(680, 0);
    blue.lineTo(w, 0);
    blue.lineTo(w, h);
    blue.lineTo(620, h);
    blue.closeSubpath();
    p.fillPath(blue, field);
    drawLogo(p, QRectF(22, 12, 108, 108));
    p.setPen(Navy);
    p.setFont(font(40));
    p.drawText(QRect(148, 20, 400, 56), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("KUVENTA-20"));
    drawTeacher(p, QPointF(440, 12), 1.0);
    p.setPen(Qt::white);
    p.setFont(font(32));
    // Starts to the right of the slanted edge and leaves 20 pixels at the right end, so the text
    // is centred within the blue.
    p.drawText(QRect(700, 0, w - 720, h), Qt::AlignCenter,
               QStringLiteral("Para maestras y maestros de preescolar, primaria y secundaria"));
    return img;
}

// White stands for "see-through": the program keys on the bottom-left pixel.
QImage schoolPhoto()
{
    const int w = 276, h = 183;
    QImage img = canvas(w, h, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Ground, tree and building.
    p.setBrush(QColor(0x8c, 0xc6, 0x5a));
    // The ground starts at x 6 and ends at y 176 of 183, so the bottom-left pixel stays white.
    // Nothing may be drawn over that corner, as the program takes its see-through colour from
    // there.
    p.drawRoundedRect(QRectF(6, 160, 264, 16), 8, 8);
    p.setBrush(QColor(0x7a, 0x4e, 0x2b));
    p.drawRect(QRectF(236, 118, 8, 44));
    p.setBrush(Leaf);
    p.drawEllipse(QPointF(240, 104), 24, 30);
    p.setBrush(QColor(0xf2, 0xe3, 0xc2));
    // The building is symmetric about x 128: walls, roof, clock, windows and door share that
    // centre. The roof comes after the walls and covers their top edge.
    p.drawRect(QRectF(30, 76, 196, 86));
    p.setBrush(Brick);
    QPolygonF roof({QPointF(20, 80), QPointF(128, 28), QPointF(236, 80)});
    p.drawPolygon(roof);
    p.setBrush(QColor(0xf2, 0xe3, 0xc2));
    // The larger disc in the wall's colour leaves a rim 3 pixels wide around the dark clock face.
    p.drawEllipse(QPointF(128, 60), 12, 12);
    p.setBrush(Navy);
    p.drawEllipse(QPointF(128, 60), 9, 9);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(128, 60), QPointF(128, 53));
    p.drawLine(QPointF(128, 60), QPointF(133, 62));
    p.setPen(Qt::NoPen);
    // Windows and door.
    p.setBrush(QColor(0x9f, 0xd0, 0xf2));
    for (int x : {44, 80, 152, 188})
        for (int y : {92, 124})
            p.drawRect(QRectF(x, y, 24, 20));
    p.setBrush(QColor(0x7a, 0x4e, 0x2b));
    p.drawRect(QRectF(114, 112, 28, 50));
    // Flag pole with the flag's three colours.
    p.setBrush(QColor(0x66, 0x66, 0x66));
    p.drawRect(QRectF(14, 20, 3, 142));
    p.fillRect(QRectF(17, 22, 12, 18), QColor(0x00, 0x68, 0x47));
    // Off-white on purpose, since pure white would turn see-through. The three stripes are 12
    // pixels wide and join edge to edge from x 17, where the pole ends.
    p.fillRect(QRectF(29, 22, 12, 18), QColor(0xfa, 0xfa, 0xf0));
    p.fillRect(QRectF(41, 22, 12, 18), QColor(0xce, 0x11, 0x26));
    return img;
}

QImage flagGlyph()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 4), QPointF(7, 29));
    QPainterPath flag;
    // The cloth starts at x 8, within the pole's stroke, which reaches 8.25, so no gap shows
    // between them. The lower edge is drawn back from right to left to close the shape.
    flag.moveTo(8, 5);
    flag.cubicTo(14, 2, 18, 9, 27, 5);
    flag.lineTo(27, 17);
    flag.cubicTo(18, 21, 14, 14, 8, 17);
    flag.closeSubpath();
    p.setPen(QPen(QColor(0x1f, 0x7a, 0x3a), 1));
    p.setBrush(Leaf);
    p.drawPath(flag);
    return img;
}

QImage monitorGlyph()
{
    QImage img = canvas(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.5));
    p.setBrush(QColor(0x44, 0x44, 0x4a));
    p.drawRoundedRect(QRectF(1.5, 2.5, 21, 15), 2, 2);
    QLinearGradient g(0, 4, 0, 16);
    g.setColorAt(0, QColor(0x7c, 0xc4, 0xf5));
    g.setColorAt(1, Sky);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(3.5, 4.5, 17, 11));
    p.setBrush(QColor(0x55, 0x55, 0x55));
    p.drawRect(QRectF(10, 18, 4, 3));
    p.drawRoundedRect(QRectF(6, 20.5, 12, 2.5), 1, 1);
    return img;
}

QImage torchGlyph()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRadialGradient glow(QPointF(16, 10), 9);
    glow.setColorAt(0, QColor(0xff, 0xf3, 0xa0));
    glow.setColorAt(0.5, Sun);
    glow.setColorAt(1, QColor(0xe8, 0x5d, 0x1c));
    QPainterPath flame;
    flame.moveTo(16, 1);
    flame.cubicTo(22, 7, 23, 12, 16, 17);
    // Ends on the point where the flame began, so the outline is closed without a further call.
    flame.cubicTo(9, 12, 10, 7, 16, 1);
    p.setBrush(glow);
    p.drawPath(flame);
    p.setBrush(QColor(0x8a, 0x5a, 0x2e));
    QPolygonF handle({QPointF(11, 17), QPointF(21, 17), QPointF(18, 31), QPointF(14, 31)});
    p.drawPolygon(handle);
    p.setBrush(QColor(0xb0, 0xb0, 0xb8));
    // Painted last, from y 16 to 19, to cover the joint at y 17 where the flame meets the handle.
    p.drawRect(QRectF(10.5, 16, 11, 3));
    return img;
}

QImage infoGlyph()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre of the light lies up and to the left of the disc's own centre at 16, 16, which
    // makes the disc look round. Past the radius of 20 the last colour goes on.
    QRadialGradient g(QPointF(12, 10), 20);
    g.setColorAt(0, QColor(0x6a, 0xb4, 0xf0));
    g.setColorAt(1, QColor(0x15, 0x5f, 0xb8));
    p.setPen(QPen(QColor(0x0f, 0x4a, 0x90), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9), 2.5, 2.5);
    p.drawRoundedRect(QRectF(13.5, 13, 5, 13), 1.5, 1.5);
    return img;
}

QImage calendarGlyph()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(Qt::white);
    // The half-pixel coordinates put the one-pixel outline exactly on whole pixels, which keeps it
    // sharp at this small size. The red header is filled just inside it.
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.fillRect(QRectF(2, 3, 12, 3), Brick);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x55, 0x55));
    for (int y : {8, 11})
        for (int x : {4, 7, 10})
            p.drawRect(QRectF(x, y, 2, 2));
    p.fillRect(QRectF(4, 1, 1.5, 3), QColor(0x33, 0x33, 0x33));
    p.fillRect(QRectF(10.5, 1, 1.5, 3), QColor(0x33, 0x33, 0x33));
    return img;
}

// Each size is drawn anew rather than scaled down, so drawLogo can choose its line width and leave
// out the number for that size.
QImage icon(int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    drawLogo(p, QRectF(0, 0, size, size));
    return img;
}

QByteArray png(const QImage &img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// The banners are painted before the school name shows. Without an alpha channel they
// decode straight into the form the screen takes, and a PNG of them reads faster than a
// bitmap of the same picture, which the resources would also store compressed.
QByteArray opaquePng(const QImage &img)
{
    // Dropping the alpha channel is right only for pictures painted opaque all over. The school
    // picture, glyphs and icons go through png() and keep theirs.
    return png(img.convertToFormat(QImage::Format_RGB888));
}

// A Windows icon file whose images are PNG streams, largest first.
QByteArray icoFile(const QList<QImage> &images)
{
    QByteArray out;
    // Both helpers write the low byte first, as the icon format requires: 0x1234 becomes 34 12.
    // u32 is built from two u16 calls, the low half first.
    auto u16 = [&out](int v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto u32 = [&u16](qint64 v) {
        u16(int(v & 0xffff));
        u16(int((v >> 16) & 0xffff));
    };
    // The file header: a reserved zero, type 1 for an icon, and the number of images.
    u16(0);
    u16(1);
    u16(int(images.size()));
    // The images are encoded before the directory is written, because each entry states the size
    // and position of its data.
    QList<QByteArray> data;
    for (const QImage &img : images)
        data << png(img);
    // The data starts after the 6-byte header and one 16-byte entry for each image, so with six
    // images the first stream is at byte 102. Each later one follows directly on the one before.
    qint64 offset = 6 + 16 * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const int s = images[i].width();
        // Width and height have one byte each, and 256 is written as 0. The width is used for
        // both, so the images must be square. The two zeros are the palette size and a reserved
        // byte.
        out.append(char(s >= 256 ? 0 : s)).append(char(s >= 256 ? 0 : s)).append('\0').append('\0');
        u16(1);
        u16(32);
        u32(data[i].size());
        u32(offset);
        offset += data[i].size();
    }
    // Must follow the order of the directory entries, or their offsets point at the wrong image.
    for (const QByteArray &d : data)
        out += d;
    return out;
}

bool save(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "makeart: cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Needed before any text is drawn, as Qt's fonts depend on it. It also takes Qt's own options
    // out of argc, so the count below sees only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeart <output folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents. If that fails, the first save reports
    // it.
    dir.mkpath(QStringLiteral("."));
    // The chain stops at the first file that can't be written, and the pictures after it are not
    // even drawn.
    bool ok =
        save(dir, "banner.png", opaquePng(mainBanner())) &&
        save(dir, "banner_alumnos.png", opaquePng(studentBanner())) &&
        save(dir, "school.png", png(schoolPhoto())) && save(dir, "flag.png", png(flagGlyph())) &&
        save(dir, "monitor.png", png(monitorGlyph())) &&
        save(dir, "torch.png", png(torchGlyph())) && save(dir, "info.png", png(infoGlyph())) &&
        save(dir, "calendar.png", png(calendarGlyph()));
    QList<QImage> icons;
    for (int s : {256, 128, 64, 48, 32, 16}) {
        icons << icon(s);
        // After a failure the icons are still drawn, but ok is tested first, so nothing more is
        // saved. The list keeps the order from 256 down to 16, which becomes the order in the icon
        // file.
        ok = ok && save(dir, QStringLiteral("icon_%1.png").arg(s), png(icons.last()));
    }
    ok = ok && save(dir, "KUVENTA20Lite.ico", icoFile(icons));
    return ok ? 0 : 1;
}
