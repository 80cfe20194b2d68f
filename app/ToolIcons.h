#pragma once

#include <QIcon>

namespace brovik::app {

// Icons for the preview's tools that have no standard one in every style, so that each tool
// can show an icon alone when the toolbar has no room for its caption. The icon theme's own
// wins where the desktop has one.
enum class ToolIcon { ZoomOut, ZoomIn, PageWidth, WholePage, Print, Close };

QIcon toolIcon(ToolIcon icon, const QColor& ink);

}  // namespace brovik::app
