#pragma once

#include <QByteArray>
#include <QIcon>

// An icon that keeps the picture file's bytes and decodes them only when the icon is first drawn,
// at the size it is drawn at. Long lists (the download history) then cost nothing per row for
// pictures that are never on screen.
QIcon lazy_picture_icon(const QByteArray& bytes);
