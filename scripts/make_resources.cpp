// Draws the bundled pictures and icons of resources/ and writes the generated skin and content
// files. Run through scripts/make_resources; its output is committed, so the build needs no Qt
// painting step. Every icon is drawn on a 24-unit grid and scaled to its file's size.

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&, const QColor&)>;

// Colours shared by the icons and pictures. Each icon's colour is chosen in icon_files() and
// passed to its draw function.
const QColor blue(0x1E, 0x90, 0xFF);
const QColor green(0x19, 0xBE, 0x6B);
const QColor red(0xF5, 0x48, 0x4D);
const QColor grey(0x90, 0x93, 0x99);
const QColor pink(0xFB, 0x72, 0x99);
const QColor orange(0xFF, 0x99, 0x00);

// Root folder of every written file. main sets it from the only argument before anything is
// written, and write_bytes puts each relative path under it.
QString out_dir;

// Family asked for by picture_font for all text in the pictures. If it is not installed, Qt
// substitutes another family and the text's look changes.
const char* const font_family = "WenQuanYi Micro Hei";

// Callers pass paths such as Skin/Image/Icon/Music/Playing.gif without making folders, because the
// parent folders are created first. A failed open or a short write ends the whole run with status
// 1, so a failed run never returns 0.
void write_bytes(const QString& relative, const QByteArray& bytes)
{
    const QString path = out_dir + "/" + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Encodes in memory rather than to a file, so write_home_content can write these bytes and hash
// the very same bytes. The md5 in each content answer then matches the file on disk.
QByteArray png_bytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void save_png(const QString& relative, const QImage& image)
{
    write_bytes(relative, png_bytes(image));
}

QPen stroke(const QColor& color, double width = 2.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Paints on a transparent premultiplied image and converts to straight ARGB before it is saved.
QImage render_icon(int size, const Draw& draw, const QColor& color)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid to the pixel size, and pen widths scale with it. A 16-pixel icon uses
    // 16 / 24 ≈ 0.67, so a 2-unit stroke lands at about 1.33 pixels.
    painter.scale(size / 24.0, size / 24.0);
    draw(painter, color);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// --- Glyphs on the 24-unit grid -------------------------------------------------------------

// An open stroke through three points (check marks, chevrons, arrows), never filled.
void stroke_corner(QPainter& p, const QColor& c, double width, QPointF from, QPointF corner,
                   QPointF to)
{
    p.setPen(stroke(c, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(corner);
    path.lineTo(to);
    p.drawPath(path);
}

// Fits a check into the s-by-s box at (x, y). It starts halfway down the left edge, dips to 38%
// across and 86% down, and ends near the top right. For draw_check_only's (5, 6, 14) the points
// are (5, 13), (10.32, 18.04) and (19, 7.4).
void check_mark(QPainter& p, const QColor& c, double x, double y, double s, double width = 2.0)
{
    stroke_corner(p, c, width, {x, y + s * 0.5}, {x + s * 0.38, y + s * 0.86},
                  {x + s, y + s * 0.1});
}

// Both diagonals of the s-by-s square at (x, y). Round caps make each end reach half the width
// past the square.
void cross_mark(QPainter& p, const QColor& c, double x, double y, double s, double width = 2.0)
{
    p.setPen(stroke(c, width));
    p.drawLine(QPointF(x, y), QPointF(x + s, y + s));
    p.drawLine(QPointF(x + s, y), QPointF(x, y + s));
}

// The open tray shared by the three download glyphs. It leaves its pen and empty brush set on the
// painter, and draw_download and its siblings draw their arrows with that state, so it must be
// called first.
void download_tray(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(4, 15);
    tray.lineTo(4, 20);
    tray.lineTo(20, 20);
    tray.lineTo(20, 15);
    p.drawPath(tray);
}

// A lighter outline shows behind a filled box that carries a white check. lighter(150) makes the
// outline 50% brighter than c.
void draw_check_all(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c.lighter(150)));
    p.setBrush(Qt::NoBrush);
    QPainterPath back;
    back.moveTo(8, 4);
    back.lineTo(20, 4);
    back.lineTo(20, 16);
    p.drawPath(back);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3, 8, 13, 13), 3, 3);
    check_mark(p, Qt::white, 5.8, 11.2, 7.4, 1.8);
}

void draw_invert(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    const QRectF box(4, 4, 16, 16);
    p.drawRoundedRect(box, 3, 3);
    // The filled part is the triangle below the diagonal from (4, 20) to (20, 4). It is cut to the
    // rounded box, so its corner at (20, 20) keeps the box's radius instead of sticking out
    // square.
    QPainterPath half;
    half.moveTo(4, 20);
    half.lineTo(20, 4);
    half.lineTo(20, 20);
    half.closeSubpath();
    QPainterPath rounded;
    rounded.addRoundedRect(box, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(rounded.intersected(half));
}

void draw_cancel_box(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
    cross_mark(p, c, 9, 9, 6);
}

void draw_download(QPainter& p, const QColor& c)
{
    // The shaft and head below use the pen download_tray left. The head's point meets the shaft's
    // end at (12, 15).
    download_tray(p, c);
    p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
    QPainterPath head;
    head.moveTo(7, 10);
    head.lineTo(12, 15);
    head.lineTo(17, 10);
    p.drawPath(head);
}

// The arrow moves 2 units left to make room for a badge at the top right.
void draw_download_selected(QPainter& p, const QColor& c)
{
    download_tray(p, c);
    p.drawLine(QPointF(10, 3.5), QPointF(10, 14));
    QPainterPath head;
    head.moveTo(6, 10);
    head.lineTo(10, 14);
    head.lineTo(14, 10);
    p.drawPath(head);
    // The badge is always green, whatever c is. Its white 1.5 ring separates it from the arrow
    // underneath.
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(green);
    p.drawEllipse(QPointF(17.5, 7.5), 5.2, 5.2);
    check_mark(p, Qt::white, 15, 5.5, 5, 1.6);
}

// Two stacked chevrons replace the shaft. The lower one sits 6 units below the upper.
void draw_download_all(QPainter& p, const QColor& c)
{
    download_tray(p, c);
    QPainterPath first;
    first.moveTo(7, 4);
    first.lineTo(12, 9);
    first.lineTo(17, 4);
    QPainterPath second;
    second.moveTo(7, 10);
    second.lineTo(12, 15);
    second.lineTo(17, 10);
    p.drawPath(first);
    p.drawPath(second);
}

void draw_home(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath roof;
    roof.moveTo(3, 11.5);
    roof.lineTo(12, 3.5);
    roof.lineTo(21, 11.5);
    p.drawPath(roof);
    QPainterPath house;
    house.moveTo(5.5, 9.5);
    house.lineTo(5.5, 20);
    house.lineTo(18.5, 20);
    house.lineTo(18.5, 9.5);
    p.drawPath(house);
    // The door is drawn with the same pen as the walls and has no brush.
    p.drawRoundedRect(QRectF(10, 14, 4, 6), 1, 1);
}

// The left and right chevrons mirror each other about x = 12. draw_last_page shifts the right
// chevron 3 units left and adds a bar at x = 18.
void draw_chevron_left(QPainter& p, const QColor& c)
{
    stroke_corner(p, c, 2.2, {15, 5}, {8, 12}, {15, 19});
}

void draw_chevron_right(QPainter& p, const QColor& c)
{
    stroke_corner(p, c, 2.2, {9, 5}, {16, 12}, {9, 19});
}

void draw_last_page(QPainter& p, const QColor& c)
{
    stroke_corner(p, c, 2.2, {6, 5}, {13, 12}, {6, 19});
    p.drawLine(QPointF(18, 5), QPointF(18, 19));
}

// Points right, size units tall and 0.95 × size wide, with 0.55 × size of its width right of the
// centre given. For draw_play's (12, 12) and 14 the points are (6.4, 5), (19.7, 12) and (6.4, 19).
// The thin round-joined pen in the fill colour softens the corners. Pen and brush stay set to c
// afterwards.
void play_triangle(QPainter& p, const QColor& c, const QPointF& centre, double size)
{
    QPainterPath path;
    path.moveTo(centre.x() - size * 0.4, centre.y() - size * 0.5);
    path.lineTo(centre.x() + size * 0.55, centre.y());
    path.lineTo(centre.x() - size * 0.4, centre.y() + size * 0.5);
    path.closeSubpath();
    p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPath(path);
}

void draw_watch(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 4.5, 18, 13), 3, 3);
    p.drawLine(QPointF(8, 20.5), QPointF(16, 20.5));
    play_triangle(p, c, QPointF(12, 11), 5.5);
}

// A head circle above two cubic curves that form the shoulders and meet at (12, 13.5).
void draw_person(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 8), 4, 4);
    QPainterPath body;
    body.moveTo(4.5, 20.5);
    body.cubicTo(4.5, 15.5, 8, 13.5, 12, 13.5);
    body.cubicTo(16, 13.5, 19.5, 15.5, 19.5, 20.5);
    p.drawPath(body);
}

// A lens of radius 6.5 with a handle toward the lower right, and a small play triangle inside the
// lens.
void draw_parse(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    p.drawLine(QPointF(15.3, 15.3), QPointF(20.5, 20.5));
    play_triangle(p, c, QPointF(10.6, 10.5), 5);
}

void draw_picture(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 4, 18, 16), 3, 3);
    QPainterPath hills;
    hills.moveTo(4, 18);
    hills.lineTo(9.5, 12);
    hills.lineTo(13, 15.5);
    hills.lineTo(15.5, 13);
    hills.lineTo(20, 17.5);
    p.drawPath(hills);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(15.5, 8.5), 1.8, 1.8);
}

void draw_barrage(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3, 4, 18, 13), 3, 3);
    QPainterPath tail;
    tail.moveTo(7, 16);
    tail.lineTo(7, 21);
    tail.lineTo(12, 16.5);
    // Merged into one outline: the tail starts at y 16, inside the bubble whose bottom is at 17.
    // Drawing the two shapes separately would leave the bubble's bottom edge across the tail's
    // root.
    p.drawPath(bubble.united(tail));
    p.drawLine(QPointF(7, 8.5), QPointF(17, 8.5));
    p.drawLine(QPointF(7, 12.5), QPointF(13, 12.5));
}

// Stems first, then a beam 3 units wide across their tops, then the two filled heads at the stems'
// feet with the pen off.
void draw_music(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(9, 17), QPointF(9, 6.5));
    p.drawLine(QPointF(19, 15), QPointF(19, 4.5));
    p.setPen(stroke(c, 3));
    p.drawLine(QPointF(9, 6), QPointF(19, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(6.6, 17.6), 3, 2.4);
    p.drawEllipse(QPointF(16.6, 15.6), 3, 2.4);
}

void draw_more(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. This arc
    // starts at 60° and runs 290°, leaving a gap from 350° round to 60° at the upper right, where
    // the arrowhead is drawn.
    p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(15.5, 2.5);
    head.lineTo(16.5, 6.2);
    head.lineTo(12.8, 7.4);
    p.drawPath(head);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Three dots, 3.5 units apart, across the circle's middle.
    for (double x : {8.5, 12.0, 15.5})
        p.drawEllipse(QPointF(x, 12), 1.2, 1.2);
}

// Four cubic curves through the corners (2.5, 12) and (21.5, 12) and through the top (12, 5) and
// bottom (12, 19), closing into an almond.
QPainterPath eye_outline()
{
    QPainterPath eye;
    eye.moveTo(2.5, 12);
    eye.cubicTo(5.5, 6.5, 9, 5, 12, 5);
    eye.cubicTo(15, 5, 18.5, 6.5, 21.5, 12);
    eye.cubicTo(18.5, 17.5, 15, 19, 12, 19);
    eye.cubicTo(9, 19, 5.5, 17.5, 2.5, 12);
    return eye;
}

void draw_eye(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawPath(eye_outline());
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
}

void draw_eye_off(QPainter& p, const QColor& c)
{
    draw_eye(p, c);
    p.setPen(stroke(c));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

void draw_monitor_check(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 4, 19, 13), 2.5, 2.5);
    p.drawLine(QPointF(12, 17), QPointF(12, 20.5));
    p.drawLine(QPointF(8, 20.5), QPointF(16, 20.5));
    check_mark(p, c, 8.5, 7.3, 7);
}

// One path outlines the whole folder. The tab rises from (9, 5) to (11, 7.5), and each quadTo
// rounds a corner with a 1-unit radius.
void draw_folder(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath folder;
    folder.moveTo(3, 18.5);
    folder.lineTo(3, 6);
    folder.quadTo(3, 5, 4, 5);
    folder.lineTo(9, 5);
    folder.lineTo(11, 7.5);
    folder.lineTo(20, 7.5);
    folder.quadTo(21, 7.5, 21, 8.5);
    folder.lineTo(21, 18.5);
    folder.quadTo(21, 19.5, 20, 19.5);
    folder.lineTo(4, 19.5);
    folder.quadTo(3, 19.5, 3, 18.5);
    p.drawPath(folder);
    // The line at y 11 marks off the front flap.
    p.drawLine(QPointF(3, 11), QPointF(21, 11));
}

void draw_trash(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(3.5, 6.5), QPointF(20.5, 6.5));
    QPainterPath lid;
    lid.moveTo(9, 6.5);
    lid.lineTo(9, 3.5);
    lid.lineTo(15, 3.5);
    lid.lineTo(15, 6.5);
    p.drawPath(lid);
    QPainterPath can;
    can.moveTo(5.5, 6.5);
    can.lineTo(6.8, 20.5);
    can.lineTo(17.2, 20.5);
    can.lineTo(18.5, 6.5);
    p.drawPath(can);
    p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
    p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
}

// A circle of radius 8.5 with the hour hand at twelve and a short hand toward about four.
void draw_clock(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    QPainterPath hands;
    hands.moveTo(12, 7);
    hands.lineTo(12, 12);
    hands.lineTo(15.5, 14);
    p.drawPath(hands);
}

void draw_play_box(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 4.5, 18, 15), 3.5, 3.5);
    play_triangle(p, c, QPointF(12.3, 12), 6);
}

// A filled disc of radius 10.5 carrying a white mark. The disc takes c, which icon_files sets to
// green for success and red otherwise. The mark is 2.4 units wide rather than the default 2.
void draw_round_badge(QPainter& p, const QColor& fill, bool success)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    if (success)
        check_mark(p, Qt::white, 7, 7.6, 10, 2.4);
    else
        cross_mark(p, Qt::white, 8, 8, 8, 2.4);
}

// Here c fills the background square, and the crown and its base bar are drawn over it in white.
void draw_vip(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 6, 6);
    QPainterPath crown;
    crown.moveTo(5, 16.5);
    crown.lineTo(4.5, 8);
    crown.lineTo(8.5, 11);
    crown.lineTo(12, 5.5);
    crown.lineTo(15.5, 11);
    crown.lineTo(19.5, 8);
    crown.lineTo(19, 16.5);
    crown.closeSubpath();
    // The white pen matches the brush and rounds the crown's points.
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(crown);
    p.drawRoundedRect(QRectF(5, 17.5, 14, 2), 1, 1);
}

void draw_close(QPainter& p, const QColor& c)
{
    cross_mark(p, c, 6.5, 6.5, 11, 2.4);
}

void draw_pause(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(6, 4.5, 4, 15), 1.3, 1.3);
    p.drawRoundedRect(QRectF(14, 4.5, 4, 15), 1.3, 1.3);
}

void draw_play(QPainter& p, const QColor& c)
{
    play_triangle(p, c, QPointF(12, 12), 14);
}

// A bar at the left, with a triangle pointing left at it. The triangle's round-joined outline pen
// in c softens its corners.
void draw_previous(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(5, 5, 3, 14), 1.2, 1.2);
    QPainterPath path;
    path.moveTo(19, 5);
    path.lineTo(9.5, 12);
    path.lineTo(19, 19);
    path.closeSubpath();
    p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Mirrors draw_previous about x = 12. Translating by 24 and scaling x by -1 sends x to 24 - x, so
// the bar at 5–8 lands at 16–19. The mirror stays on the painter: render_icon makes a new painter
// for each icon, and paint_icon_at restores its state after each draw.
void draw_next(QPainter& p, const QColor& c)
{
    p.translate(24, 0);
    p.scale(-1, 1);
    draw_previous(p, c);
}

void draw_volume(QPainter& p, const QColor& c)
{
    QPainterPath speaker;
    speaker.moveTo(3.5, 9);
    speaker.lineTo(7.5, 9);
    speaker.lineTo(12.5, 4.5);
    speaker.lineTo(12.5, 19.5);
    speaker.lineTo(7.5, 15);
    speaker.lineTo(3.5, 15);
    speaker.closeSubpath();
    p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPath(speaker);
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    // Both arcs open to the right around three o'clock, one from -50° to 50° and one from -55° to
    // 55°. Their centres are (14, 12) and (15, 12).
    p.drawArc(QRectF(10, 8, 8, 8), -50 * 16, 100 * 16);
    p.drawArc(QRectF(8.5, 4.5, 13, 15), -55 * 16, 110 * 16);
}

// A thick chevron for the 12-pixel drop-down arrow.
void draw_arrow_down(QPainter& p, const QColor& c)
{
    stroke_corner(p, c, 2.6, {6, 9}, {12, 15}, {18, 9});
}

void draw_check_only(QPainter& p, const QColor& c)
{
    check_mark(p, c, 5, 6, 14, 3);
}

void draw_refresh(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c));
    p.setBrush(Qt::NoBrush);
    // Starts at 100° and runs 300° to 40°, leaving a 60° gap at the top right. The chevron tipped
    // at (12.8, 4.6) caps the arc's start near (10.7, 4.6).
    p.drawArc(QRectF(4.5, 4.5, 15, 15), 100 * 16, 300 * 16);
    QPainterPath head;
    head.moveTo(9.5, 1.8);
    head.lineTo(12.8, 4.6);
    head.lineTo(9.8, 7.6);
    p.drawPath(head);
}

// --- Icons ------------------------------------------------------------------------------------

struct IconFile
{
    // Relative to Skin/Image/Icon/ under the output folder. write_bytes makes any subfolders.
    const char* path;
    // Width and height in pixels. The 24-unit drawing is scaled by size / 24.
    int size;
    Draw draw;
    // Passed to draw as its main colour. Some glyphs also use fixed colours such as white or
    // green.
    QColor color;
};

// One glyph can serve several files at different sizes and colours: draw_folder appears at 24
// pixels in orange, 20 in blue and 16 in grey. The white entries are meant for coloured
// backgrounds. The two lambdas bind draw_round_badge's extra flag so it fits Draw's two-parameter
// form.
std::vector<IconFile> icon_files()
{
    const QColor list_grey(0x99, 0x9C, 0xA3);
    return {
        {"Video/Menu/CheckAll.png", 24, draw_check_all, blue},
        {"Video/Menu/Invert.png", 24, draw_invert, blue},
        {"Video/Menu/Cancel.png", 24, draw_cancel_box, grey},
        {"Video/Menu/Down.png", 24, draw_download, blue},
        {"Video/Menu/Current.png", 24, draw_download_selected, blue},
        {"Video/Menu/DownAll.png", 24, draw_download_all, blue},
        {"Search/Menu/Home.png", 24, draw_home, blue},
        {"Search/Menu/Page1.png", 24, draw_chevron_left, blue},
        {"Search/Menu/Page2.png", 24, draw_chevron_right, blue},
        {"Search/Menu/Back.png", 24, draw_last_page, blue},
        {"Search/Menu/Watch.png", 24, draw_watch, pink},
        {"Search/Menu/Author.png", 24, draw_person, pink},
        {"Search/Menu/Parsing.png", 24, draw_parse, blue},
        {"Search/Menu/Cover.png", 24, draw_picture, green},
        {"Search/Menu/Barrage.png", 24, draw_barrage, orange},
        {"Search/List/Play.png", 16, draw_play_box, list_grey},
        {"Search/List/Time.png", 16, draw_clock, list_grey},
        {"Search/List/Author.png", 16, draw_person, list_grey},
        {"Music/Menu/Music.png", 24, draw_music, pink},
        {"Music/Menu/Down.png", 24, draw_download, blue},
        {"Music/Menu/Page2.png", 24, draw_more, blue},
        {"Music/Player/Previous.png", 24, draw_previous, QColor(0x60, 0x62, 0x66)},
        {"Music/Player/Next.png", 24, draw_next, QColor(0x60, 0x62, 0x66)},
        {"Music/Player/Play.png", 24, draw_play, Qt::white},
        {"Music/Player/Pause.png", 24, draw_pause, Qt::white},
        {"Music/Player/Volume.png", 24, draw_volume, QColor(0x60, 0x62, 0x66)},
        {"Wallpaper/Menu/Preview.png", 24, draw_eye, blue},
        {"Wallpaper/Menu/Cancel.png", 24, draw_eye_off, grey},
        {"Wallpaper/Menu/Down.png", 24, draw_download, blue},
        {"Wallpaper/Menu/Employ.png", 24, draw_monitor_check, green},
        {"Wallpaper/Menu/Open.png", 24, draw_folder, orange},
        {"Wallpaper/Menu/Page1.png", 24, draw_chevron_left, blue},
        {"Wallpaper/Menu/Page2.png", 24, draw_chevron_right, blue},
        {"Tips/True.png", 32, [](QPainter& p, const QColor& c) { draw_round_badge(p, c, true); },
         green},
        {"Tips/Erro.png", 32, [](QPainter& p, const QColor& c) { draw_round_badge(p, c, false); },
         red},
        {"History list/Opne.png", 20, draw_folder, blue},
        {"History list/Delete.png", 20, draw_trash, red},
        {"Download/Delete.png", 16, draw_close, grey},
        {"Download/Open.png", 16, draw_folder, grey},
        {"Download/Pause.png", 16, draw_pause, grey},
        {"Download/Resume.png", 16, draw_play, grey},
        {"Choice/Checked.png", 12, draw_check_only, Qt::white},
        {"Common/ArrowDown.png", 12, draw_arrow_down, QColor(0x90, 0x93, 0x99)},
        {"Common/Refresh.png", 24, draw_refresh, blue},
        {"User_VIP.png", 24, draw_vip, pink},
    };
}

void write_icons()
{
    // Each entry is rendered afresh on its own image, so no painter state carries from one icon to
    // the next.
    for (const IconFile& icon : icon_files())
        save_png(QString("Skin/Image/Icon/") + icon.path,
                 render_icon(icon.size, icon.draw, icon.color));
}

// --- Pictures ---------------------------------------------------------------------------------

QFont picture_font(int pixels, bool bold)
{
    // Uses a pixel size rather than a point size, so the text's height in the image does not
    // depend on the screen's resolution.
    QFont font(font_family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Runs diagonally from the top-left corner to the bottom-right corner. The pictures create their
// images without a fill, and this fillRect covers every pixel, so it must come before anything
// else is drawn.
void paint_gradient(QPainter& p, const QRect& rect, const QColor& from, const QColor& to)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.fillRect(rect, gradient);
}

// Nine soft white glows, placed by a linear congruential sequence. Each step is seed × 1103515245
// + 12345, wrapping modulo 2^32, and the bits above the lowest eight pick each value. The same
// seed always gives the same scatter.
void paint_bubbles(QPainter& p, const QRect& rect, unsigned seed)
{
    p.setPen(Qt::NoPen);
    // Each pass takes three steps. x and y fall between 0 and 0.999 of the width and height, and
    // the radius between 12 and 81.
    for (int i = 0; i < 9; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = rect.width() * ((seed >> 8) % 1000) / 1000.0;
        seed = seed * 1103515245u + 12345u;
        const double y = rect.height() * ((seed >> 8) % 1000) / 1000.0;
        seed = seed * 1103515245u + 12345u;
        // Each glow fades from alpha 46 at its centre to 0 at its rim.
        const double r = 12 + (seed >> 8) % 70;
        QRadialGradient glow(QPointF(x, y), r);
        glow.setColorAt(0, QColor(255, 255, 255, 46));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

// Draws a 24-unit glyph into box by moving the origin to the box's corner and scaling by its size
// / 24. save and restore keep the glyph's pen, brush and transform, draw_next's mirror among them,
// out of the picture's later drawing.
void paint_icon_at(QPainter& p, const Draw& draw, const QColor& color, const QRectF& box)
{
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
    draw(p, color);
    p.restore();
}

// Designed on a 128-unit grid, as the icons are on 24 units.
QImage make_logo(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // size / 128 sets the scale, so make_logo(192) draws at 1.5 times.
    p.scale(size / 128.0, size / 128.0);
    QLinearGradient gradient(0, 0, 128, 128);
    gradient.setColorAt(0, QColor(0x3A, 0xA8, 0xFF));
    gradient.setColorAt(1, QColor(0x5B, 0x4B, 0xE0));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 28, 28);
    // A "T" whose stem ends in a play triangle.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(28, 30, 72, 16), 8, 8);
    p.drawRoundedRect(QRectF(56, 30, 16, 52), 8, 8);
    QPainterPath play;
    play.moveTo(52, 78);
    play.lineTo(80, 92);
    play.lineTo(52, 106);
    play.closeSubpath();
    // The thick round-joined white pen rounds the triangle's corners and grows it by 3 units on
    // each side.
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(play);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage make_version_picture()
{
    const QRect rect(0, 0, 690, 300);
    // Created without a fill. paint_gradient covers all 690 × 300 pixels first, so no
    // uninitialised pixel is left.
    QImage image(rect.size(), QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint_gradient(p, rect, QColor(0x1E, 0x90, 0xFF), QColor(0x6A, 0x4C, 0xE0));
    paint_bubbles(p, rect, 7);
    // Soft waves along the bottom edge.
    for (int wave = 0; wave < 3; ++wave) {
        QPainterPath path;
        // Wave 0 starts at y 235 with alpha 26, wave 1 at 253 with alpha 40, and wave 2 at 271
        // with alpha 54. Each lower layer is drawn over the ones above, so the bottom edge grows
        // more opaque.
        const double base = 235 + wave * 18;
        path.moveTo(0, base);
        path.cubicTo(180, base - 40 + wave * 10, 420, base + 40 - wave * 12, 690, base - 22);
        path.lineTo(690, 300);
        path.lineTo(0, 300);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 26 + wave * 14));
        p.drawPath(path);
    }
    // The logo is rendered at 192 pixels and drawn into a 96-pixel box, half its size.
    p.drawImage(QRect(60, 64, 96, 96), make_logo(192));
    p.setPen(Qt::white);
    p.setFont(picture_font(56, true));
    p.drawText(QRect(184, 58, 440, 70), Qt::AlignLeft | Qt::AlignVCenter, "Tarnel");
    p.setFont(picture_font(22, false));
    p.setPen(QColor(255, 255, 255, 225));
    p.drawText(QRect(188, 126, 460, 36), Qt::AlignLeft | Qt::AlignVCenter,
               "视频 · 音乐 · 壁纸 · 下载  一站式工具箱");
    // The chips sit 58 apart, starting at x 188: 188, 246, 304 and 362. Each 44-unit chip, inset
    // by 10 on every side, leaves a 24-unit box, so paint_icon_at draws the glyph at scale 1.
    const std::vector<Draw> features = {draw_watch, draw_music, draw_picture, draw_download};
    for (std::size_t i = 0; i < features.size(); ++i) {
        const QRectF chip(188 + i * 58.0, 182, 44, 44);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(chip, 12, 12);
        paint_icon_at(p, features[i], Qt::white, chip.adjusted(10, 10, -10, -10));
    }
    p.end();
    return image;
}

// One carousel picture. Its file name also seeds the bubbles, and its words also serve as the
// content answer's title.
struct Banner
{
    const char* file;
    const char* headline;
    const char* subtitle;
    QColor from;
    QColor to;
    // Paints the right-hand art in the banner's 788 × 308 space, after the bubbles and before the
    // text.
    std::function<void(QPainter&)> illustration;
};

// A player window with a play button and a progress bar filled 128 of its 210 units, with a knob
// at the fill's end (498 + 128 = 626). A label chip overlaps the window's top-left corner.
void paint_player_art(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 44));
    p.drawRoundedRect(QRectF(478, 58, 250, 160), 18, 18);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(498, 76, 210, 104), 10, 10);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QPointF(603, 128), 30, 30);
    play_triangle(p, QColor(0x1E, 0x90, 0xFF), QPointF(606, 128), 24);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(498, 194, 210, 6), 3, 3);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(498, 194, 128, 6), 3, 3);
    p.drawEllipse(QPointF(626, 197), 7, 7);
    const QRectF chip(446, 40, 84, 38);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(chip, 19, 19);
    p.setPen(QColor(0x1E, 0x90, 0xFF));
    p.setFont(picture_font(18, true));
    p.drawText(chip, Qt::AlignCenter, "BV号");
}

// A record with a translucent rim, a dark disc, grooves, a coloured label and a spindle hole. Six
// level bars stand along the bottom left, and the music glyph sits in a 56-unit box at the top
// right.
void paint_music_art(QPainter& p)
{
    const QPointF centre(620, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawEllipse(centre, 98, 98);
    p.setBrush(QColor(0x3A, 0x1C, 0x32, 150));
    p.drawEllipse(centre, 80, 80);
    p.setBrush(Qt::NoBrush);
    // Grooves every 8 units from radius 30: six rings, at 30, 38, 46, 54, 62 and 70.
    for (int ring = 30; ring <= 74; ring += 8) {
        p.setPen(QPen(QColor(255, 255, 255, 28), 1.2));
        p.drawEllipse(centre, ring, ring);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC4, 0x9B));
    p.drawEllipse(centre, 24, 24);
    p.setBrush(QColor(0x3A, 0x1C, 0x32));
    p.drawEllipse(centre, 4, 4);
    p.setBrush(QColor(255, 255, 255, 90));
    const int heights[] = {40, 70, 52, 90, 60, 34};
    for (int i = 0; i < 6; ++i)
        p.drawRoundedRect(QRectF(446 + i * 16, 240 - heights[i], 10, heights[i]), 4, 4);
    paint_icon_at(p, draw_music, Qt::white, QRectF(684, 44, 56, 56));
}

// A framed landscape picture with a sun and two hills, and a short stand below the frame.
void paint_landscape_art(QPainter& p)
{
    const QRectF frame(468, 52, 268, 176);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(frame.adjusted(-10, -10, 10, 10), 16, 16);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(frame, 10, 10);
    // The clip keeps the sky, the sun and both hills inside the frame's rounded corners.
    p.setClipPath(clip);
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0, QColor(0xFF, 0xD8, 0x9B));
    sky.setColorAt(1, QColor(0xFF, 0x9A, 0x8B));
    p.fillRect(frame, sky);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(660, 104), 24, 24);
    QPainterPath far;
    far.moveTo(frame.left(), 190);
    far.lineTo(540, 118);
    far.lineTo(600, 170);
    far.lineTo(650, 130);
    far.lineTo(frame.right(), 186);
    far.lineTo(frame.right(), frame.bottom());
    far.lineTo(frame.left(), frame.bottom());
    far.closeSubpath();
    p.setBrush(QColor(0x2C, 0x7A, 0x7B));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(frame.left(), 214);
    near.quadTo(560, 168, 640, 206);
    near.quadTo(690, 226, frame.right(), 200);
    near.lineTo(frame.right(), frame.bottom());
    near.lineTo(frame.left(), frame.bottom());
    near.closeSubpath();
    p.setBrush(QColor(0x1B, 0x4F, 0x5A));
    p.drawPath(near);
    // Restoring lifts the clip before the stand is drawn below the frame.
    p.restore();
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(582, 238, 40, 10), 4, 4);
}

QImage make_banner(const Banner& banner)
{
    const QRect rect(0, 0, 788, 308);
    // Left unfilled, as in make_version_picture; paint_gradient covers it first.
    QImage image(rect.size(), QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint_gradient(p, rect, banner.from, banner.to);
    // Seeded by the hash of the file name, so each banner gets its own bubble scatter.
    paint_bubbles(p, rect, qHash(QString(banner.file)));
    banner.illustration(p);
    p.setPen(Qt::white);
    p.setFont(picture_font(40, true));
    p.drawText(QRect(52, 82, 420, 60), Qt::AlignLeft | Qt::AlignVCenter, banner.headline);
    p.setFont(picture_font(18, false));
    p.setPen(QColor(255, 255, 255, 225));
    // The subtitles break their two lines with a line feed, and word wrap also breaks any line
    // wider than 420 pixels.
    p.drawText(QRect(54, 146, 420, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               banner.subtitle);
    const QRectF button(54, 214, 132, 40);
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.5));
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawRoundedRect(button, 20, 20);
    p.setFont(picture_font(16, false));
    p.setPen(Qt::white);
    p.drawText(button, Qt::AlignCenter, "立即体验  ›");
    p.end();
    return image;
}

// One small home card, with its icon, caption and two gradient colours.
struct Card
{
    const char* file;
    const char* caption;
    Draw icon;
    QColor from;
    QColor to;
};

// Each 184 × 104 card is painted in the same order as the banners: gradient, bubbles, then
// content.
QImage make_card(const Card& card)
{
    const QRect rect(0, 0, 184, 104);
    QImage image(rect.size(), QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint_gradient(p, rect, card.from, card.to);
    paint_bubbles(p, rect, qHash(QString(card.file)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 48));
    p.drawRoundedRect(QRectF(18, 26, 52, 52), 14, 14);
    // The glyph is drawn white in a 32-unit box, a scale of 32 / 24 ≈ 1.33, centred in the 52-unit
    // tile.
    paint_icon_at(p, card.icon, Qt::white, QRectF(28, 36, 32, 32));
    p.setPen(Qt::white);
    p.setFont(picture_font(17, true));
    p.drawText(QRect(80, 30, 100, 26), Qt::AlignLeft | Qt::AlignVCenter, card.caption);
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(Qt::NoPen);
    // Two short bars under the caption, 64 and 44 units long, stand for lines of text.
    p.drawRoundedRect(QRectF(81, 62, 64, 5), 2.5, 2.5);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(QRectF(81, 71, 44, 5), 2.5, 2.5);
    p.end();
    return image;
}

// --- Content service answers ------------------------------------------------------------------

QString md5_upper(const QByteArray& bytes)
{
    // Upper-case hexadecimal MD5, 32 characters long, of exactly the bytes that were written.
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// Title-bar colour as the signed 32-bit number the service sends (ARGB bits).
qint64 signed_argb(QRgb argb)
{
    // The cast to qint32 reinterprets the 32 ARGB bits as signed: 0xFF303133 becomes -13618893.
    // Any colour whose alpha is 0x80 or more comes out negative. Widening to qint64 keeps that
    // value.
    return static_cast<qint32>(argb);
}

// imgurl is the picture's path below Content/, md5 hashes that picture's bytes, and color is the
// signed colour.
QJsonObject home_item(const QString& address, const QByteArray& picture, const QString& title,
                      const QString& url, QRgb color)
{
    QJsonObject item;
    item["imgurl"] = address;
    item["md5"] = md5_upper(picture);
    item["title"] = title;
    item["url"] = url;
    item["color"] = signed_argb(color);
    return item;
}

void write_json(const QString& relative, const QJsonArray& array)
{
    // Indented output keeps the committed answers readable line by line.
    write_bytes(relative, QJsonDocument(array).toJson(QJsonDocument::Indented));
}

void write_home_content()
{
    const std::vector<Banner> banners = {
        {"banner_video.png", "视频解析 · 一键下载",
         "粘贴视频链接或 AV/BV 号，选择画质与音质，\n下载后自动合成 MP4。",
         QColor(0x1E, 0x90, 0xFF), QColor(0x6A, 0x5A, 0xCD), paint_player_art},
        {"banner_music.png", "音乐搜索 · 在线试听",
         "十三个音乐平台一处搜索，\n边听边选，喜欢就下载。", QColor(0xFF, 0x6B, 0x8B),
         QColor(0xFF, 0xA0, 0x5A), paint_music_art},
        {"banner_wallpaper.png", "精选壁纸 · 实时预览",
         "按分类浏览高清壁纸，\n在桌面上先看效果再设定。", QColor(0x11, 0x99, 0x8E),
         QColor(0x4C, 0xC9, 0x7A), paint_landscape_art},
    };
    // Matched to banners and banner_colors by index, so all three must keep the same length and
    // order.
    const std::vector<const char*> banner_urls = {
        "https://www.bilibili.com/", "https://music.163.com/", "https://www.bing.com/images/"};
    // Each colour has alpha 0x99, so signed_argb makes every one negative: 0x991E90FF becomes
    // -1726050049.
    const std::vector<QRgb> banner_colors = {0x991E90FF, 0x99E0506E, 0x990E7C73};
    QJsonArray carousel;
    for (std::size_t i = 0; i < banners.size(); ++i) {
        // Encoded once; the same bytes become both the file and its md5.
        const QByteArray bytes = png_bytes(make_banner(banners[i]));
        const QString address = QString("images/advertising/") + banners[i].file;
        write_bytes("Content/" + address, bytes);
        carousel.append(
            home_item(address, bytes, banners[i].headline, banner_urls[i], banner_colors[i]));
    }
    write_json("Content/functions/Get_Advertising/1.txt", carousel);

    const std::vector<Card> cards = {
        {"card_barrage.png", "弹幕解析", draw_barrage, QColor(0xFF, 0x9A, 0x3C),
         QColor(0xFF, 0x6A, 0x6A)},
        {"card_cover.png", "封面提取", draw_picture, QColor(0x26, 0xC6, 0xA0),
         QColor(0x1E, 0x90, 0xFF)},
        {"card_search.png", "视频搜索", draw_parse, QColor(0x7B, 0x6C, 0xF6),
         QColor(0xC0, 0x6C, 0xF0)},
        {"card_download.png", "下载管理", draw_download, QColor(0x3A, 0x7B, 0xFF),
         QColor(0x2E, 0xC4, 0xE6)},
    };
    // Both this list and card_urls are matched to cards by index, and each title is longer than
    // the card's own caption.
    const std::vector<const char*> card_titles = {
        "弹幕解析：查看并保存视频弹幕", "封面提取：原图保存视频封面", "视频搜索：按关键字分页浏览",
        "下载管理：进度、暂停与历史"};
    const std::vector<const char*> card_urls = {
        "https://www.bilibili.com/", "https://www.bilibili.com/", "https://search.bilibili.com/",
        "https://aria2.github.io/"};
    QJsonArray picture_text;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const QByteArray bytes = png_bytes(make_card(cards[i]));
        const QString address = QString("images/advertising/") + cards[i].file;
        write_bytes("Content/" + address, bytes);
        // Every card carries the same colour, 0xFF303133.
        picture_text.append(home_item(address, bytes, card_titles[i], card_urls[i], 0xFF303133));
    }
    // The carousel above goes to 1.txt; the cards go to 2.txt.
    write_json("Content/functions/Get_Advertising/2.txt", picture_text);
}

// --- The animated "now playing" picture (GIF89a, uncompressed LZW) --------------------------

class GifWriter
{
public:
    // The constructor writes the header, a logical screen of width × height, a global colour table
    // and the looping extension. frame() then adds each image, and finish() adds the trailer; call
    // finish() once, after the last frame.
    GifWriter(int width, int height, const std::vector<QRgb>& palette)
        : width_(width), height_(height)
    {
        bytes_.append("GIF89a");
        word(width);
        word(height);
        bytes_.append(char(0xF0 | (palette_bits - 1))); // global table of 2^palette_bits entries
        // The background colour index is 0, followed by a pixel aspect ratio of 0 (none given).
        bytes_.append(char(0));
        bytes_.append(char(0));
        // Pads the table to 128 entries. The three colours write_playing_animation passes fill
        // indices 0 to 2, and the rest are black.
        for (int i = 0; i < (1 << palette_bits); ++i) {
            const QRgb c = i < int(palette.size()) ? palette[i] : 0;
            bytes_.append(char(qRed(c)));
            bytes_.append(char(qGreen(c)));
            bytes_.append(char(qBlue(c)));
        }
        // Loop forever.
        bytes_.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }

    // Index 0 is transparent; `delay` is in hundredths of a second.
    void frame(const std::vector<quint8>& pixels, int delay)
    {
        // A graphic control extension that carries the delay and the transparent index 0.
        bytes_.append("\x21\xF9\x04", 3);
        bytes_.append(char(0x09)); // restore to background, transparent colour present
        word(delay);
        bytes_.append(char(0));
        bytes_.append(char(0));
        // An image descriptor covering the whole screen from (0, 0).
        bytes_.append(char(0x2C));
        word(0);
        word(0);
        word(width_);
        word(height_);
        // No local colour table, so the global one applies.
        bytes_.append(char(0));
        // A minimum code size of 7 makes codes start 8 bits wide: 0–127 are pixels, 128 clears and
        // 129 ends. Every pixel index must stay below 128.
        bytes_.append(char(palette_bits));
        blocks(lzw(pixels));
    }

    // Appends the trailer and returns the whole file.
    QByteArray finish()
    {
        bytes_.append(char(0x3B));
        return bytes_;
    }

private:
    // Seven bits give a 128-colour table and 8-bit codes, so lzw writes one byte per code.
    static constexpr int palette_bits = 7;

    // Little-endian 16 bits, as GIF stores every size and delay: 36 becomes 24 00.
    void word(int value)
    {
        bytes_.append(char(value & 0xFF));
        bytes_.append(char((value >> 8) & 0xFF));
    }

    // Every pixel as a literal code of 8 bits, with a clear code before the table would grow.
    static QByteArray lzw(const std::vector<quint8>& pixels)
    {
        const int clear = 1 << palette_bits;
        QByteArray out;
        quint32 buffer = 0;
        int bits = 0;
        // Adds each code at the next free bit, low bit first as GIF packs codes, and flushes whole
        // bytes. With 8-bit codes each call writes exactly one byte and leaves bits at 0.
        const auto put = [&](int code) {
            buffer |= quint32(code) << bits;
            bits += palette_bits + 1;
            while (bits >= 8) {
                out.append(char(buffer & 0xFF));
                buffer >>= 8;
                bits -= 8;
            }
        };
        // Clearing every 100 pixels keeps codes at 8 bits. After a clear, the decoder adds one
        // table entry for each code after the first, so the table reaches at most 130 + 99 = 229
        // entries, short of the 256 that would widen codes to 9 bits. A 36 × 24 frame gives 9
        // clears, 864 pixels and 1 end code: 874 bytes.
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (i % 100 == 0)
                put(clear);
            put(pixels[i]);
        }
        // The end code, 129, closes the frame's data.
        put(clear + 1);
        if (bits > 0)
            out.append(char(buffer & 0xFF));
        return out;
    }

    // GIF data goes in sub-blocks of at most 255 bytes, each after a length byte, and a zero
    // length ends them. The 874 bytes of a frame go out as 255, 255, 255 and 109.
    void blocks(const QByteArray& data)
    {
        for (int at = 0; at < data.size(); at += 255) {
            const int length = std::min(255, int(data.size()) - at);
            bytes_.append(char(length));
            bytes_.append(data.mid(at, length));
        }
        bytes_.append(char(0));
    }

    int width_;
    int height_;
    QByteArray bytes_;
};

// Five bouncing bars in ten frames of 80 ms each, so the loop repeats every 0.8 seconds.
void write_playing_animation()
{
    const int width = 36;
    const int height = 24;
    // Index 0 (white) is the transparent index frame() declares, so only the bars show. Index 1 is
    // the bar body, and index 2 is its lighter top two rows.
    GifWriter gif(width, height, {0xFFFFFF, 0x1E90FF, 0x8CC8FF});
    const int bars = 5;
    const int frames = 10;
    for (int f = 0; f < frames; ++f) {
        std::vector<quint8> pixels(width * height, 0);
        for (int b = 0; b < bars; ++b) {
            // Each bar lags the one before it by 0.23 of a cycle, and each frame moves on by a
            // tenth of a cycle.
            const double phase = 2 * M_PI * (f / double(frames) + b * 0.23);
            // Heights run from 5 to 22 of the 24 rows: sin + 1 lies in 0..2, and halving it,
            // multiplying by 17 and rounding gives 0..17. At sin = 0 the bar is 5 + lround(8.5) =
            // 14 rows tall.
            const int level = 5 + int(std::lround((std::sin(phase) + 1) * 0.5 * 17));
            // Bars are 4 pixels wide and 7 apart, starting at x 2. The fifth bar spans x 30–33,
            // inside the 36-pixel width.
            const int left = 2 + b * 7;
            // Fills from row height - level down to the bottom row. The top two rows of each bar
            // take index 2.
            for (int y = height - level; y < height; ++y)
                for (int x = left; x < left + 4; ++x)
                    pixels[y * width + x] = y < height - level + 2 ? 2 : 1;
        }
        // The delay of 8 is in hundredths of a second.
        gif.frame(pixels, 8);
    }
    write_bytes("Skin/Image/Icon/Music/Playing.gif", gif.finish());
}

// --- Skins generated from tables --------------------------------------------------------------

// The experience and moral bars: ten skins from grey through green and blue to red, packed as
// the program's packed form (header 0D 0F 3E 03, little-endian length, zlib stream).
void write_progress_skins()
{
    // Colours in the order of the ten skins; index i gives skin i's chunk colour.
    const char* const colors[] = {"#B0B3B8", "#8FD19E", "#5FC98D", "#4FB3E8", "#3A8EF0",
                                  "#7B6CF6", "#FFB37C", "#FF8A3D", "#F5484D", "#E5407D"};
    QByteArray joined;
    for (int i = 0; i < 10; ++i) {
        // Seven 0x07 bytes separate consecutive skins, with none before the first or after the
        // last.
        if (i > 0)
            joined.append(QByteArray(7, '\x07'));
        joined.append(QString("QProgressBar {\n"
                              "    border: none;\n"
                              "    border-radius: 4px;\n"
                              "    background-color: #EBEEF5;\n"
                              "    color: transparent;\n"
                              "    text-align: center;\n"
                              "}\n"
                              "QProgressBar::chunk {\n"
                              "    border-radius: 4px;\n"
                              "    background-color: %1;\n"
                              "}\n")
                          .arg(colors[i])
                          .toUtf8());
    }
    QByteArray packed("\x0D\x0F\x3E\x03", 4);
    // The uncompressed length of the joined text, written low byte first: 3000 bytes would become
    // B8 0B 00 00.
    const quint32 length = joined.size();
    for (int shift = 0; shift < 32; shift += 8)
        packed.append(char((length >> shift) & 0xFF));
    // Level -1 is zlib's default. Once the four length bytes are cut, what remains is the zlib
    // stream itself.
    packed.append(qCompress(joined, -1).mid(4)); // qCompress puts a big-endian length first
    write_bytes("Skin/Kernel/ProgressbarEx.ex", packed);
}

} // namespace

int main(int argc, char** argv)
{
    // Built before the argument check because it removes Qt's own options from argv and lowers
    // argc. It must also exist before any QFont is made or any text is drawn.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_resources RESOURCES_DIR\n");
        // Status 2 marks wrong usage, apart from the 1 that write_bytes uses for a failed write.
        return 2;
    }
    out_dir = QString::fromLocal8Bit(argv[1]);
    write_icons();
    // Saved at its 128-unit design size, a scale of exactly 1.
    save_png("Skin/Image/Logo.png", make_logo(128));
    save_png("Content/images/Version.png", make_version_picture());
    write_home_content();
    write_playing_animation();
    write_progress_skins();
    return 0;
}
