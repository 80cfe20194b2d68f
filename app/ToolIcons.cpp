/*
 * Provides icons for the preview's tools. A desktop theme icon is used when one exists under the
 * listed name; otherwise line drawings are rendered at four sizes in the given ink colour. All
 * drawing is done in 16-unit coordinates that the painter scales to each pixmap size.
 */
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brovik::app {
namespace {

struct ThemeName {
    ToolIcon icon;
    const char* name;
};
// Every ToolIcon value has a theme name here; toolIcon tries only the entry matching the requested
// icon.
constexpr ThemeName kThemeNames[] = {
    {ToolIcon::ZoomOut, "zoom-out"},         {ToolIcon::ZoomIn, "zoom-in"},
    {ToolIcon::PageWidth, "zoom-fit-width"}, {ToolIcon::WholePage, "zoom-fit-best"},
    {ToolIcon::Print, "document-print"},     {ToolIcon::Close, "window-close"},
};

// A magnifier; a sign inside it for zooming.
void drawLens(QPainter& p, ToolIcon icon) {
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    // The horizontal stroke is the minus sign. ZoomIn adds a vertical stroke through the same
    // point (6.25, 6.25), the lens's centre.
    p.drawLine(QPointF(4, 6.25), QPointF(8.5, 6.25));
    if (icon == ToolIcon::ZoomIn) p.drawLine(QPointF(6.25, 4), QPointF(6.25, 8.5));
}

// A sheet; arrows to its sides for the page width, corners for the whole page.
void drawSheet(QPainter& p, ToolIcon icon) {
    if (icon == ToolIcon::PageWidth) {
        p.drawRect(QRectF(4, 1.5, 8, 13));
        p.drawLine(QPointF(0.5, 8), QPointF(3, 8));
        p.drawLine(QPointF(13, 8), QPointF(15.5, 8));
        return;
    }
    p.drawRect(QRectF(4.5, 3.5, 7, 9));
    const QPointF corners[] = {{1, 1}, {15, 1}, {1, 15}, {15, 15}};
    for (const QPointF& c : corners) {
        // Each corner mark points inward: the top-right corner (15, 1) gets strokes to (12.5, 1)
        // and (15, 3.5).
        const double dx = c.x() < 8 ? 2.5 : -2.5, dy = c.y() < 8 ? 2.5 : -2.5;
        p.drawLine(c, c + QPointF(dx, 0));
        p.drawLine(c, c + QPointF(0, dy));
    }
}

QPixmap drawn(ToolIcon icon, int size, const QColor& ink) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 16-unit grid at any size.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    switch (icon) {
    case ToolIcon::ZoomOut:
    case ToolIcon::ZoomIn: drawLens(p, icon); break;
    case ToolIcon::PageWidth:
    case ToolIcon::WholePage: drawSheet(p, icon); break;
    case ToolIcon::Print:
        p.drawRect(QRectF(4.5, 1.5, 7, 4));
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1, 1);
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case ToolIcon::Close:
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    }
    return pixmap;
}

}  // namespace

QIcon toolIcon(ToolIcon icon, const QColor& ink) {
    for (const ThemeName& t : kThemeNames)
        if (t.icon == icon && QIcon::hasThemeIcon(QString::fromLatin1(t.name)))
            return QIcon::fromTheme(QString::fromLatin1(t.name));
    QIcon result;
    // Four pixmap sizes let QIcon pick the closest one rather than scaling a single image.
    for (int size : {16, 24, 32, 48}) result.addPixmap(drawn(icon, size, ink));
    return result;
}

}  // namespace brovik::app
