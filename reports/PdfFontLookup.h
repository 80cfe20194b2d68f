#pragma once

#include <QString>

class QRawFont;

namespace brovik::reports {

struct FontFileRef {
    QString path;
    unsigned index = 0;  // the face within a collection
};

// The installed file of the face Qt shaped with: the candidates fontconfig lists for its
// family, the one whose 'head' table is the face's own. Empty path when none is.
FontFileRef fontFileOf(const QRawFont& font);

}  // namespace brovik::reports
