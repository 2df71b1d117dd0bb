#pragma once

#include <QString>
#include <QtGlobal>

// What the view dialog makes of its two boxes: a map centre typed as "x - y" (or "x:y") and
// an optional zoom.
struct ViewRequest {
    QString CleanCoord; // the coordinates as the box shows them afterwards: ":" as "-", no spaces
    qint32 X = 0;
    qint32 Y = 0;
    qint32 Zoom = -1;      // -1: keep the current zoom
    bool Accepted = false; // inside the map and a sane zoom: pass it on to the map
};

// The view the map shows: its centre and zoom, as the saved view holds them.
struct MapView {
    qint32 X = 0;
    qint32 Y = 0;
    qint32 Zoom = 0;
};

inline constexpr qint32 ViewRequestMaxCoord = 92000;
inline constexpr qint32 ViewRequestMaxZoom = 59999;

// Every part that is missing or unreadable reads 0; a zoom of 0 means "keep".
ViewRequest ReadViewRequest(const QString &coordText, const QString &zoomText);
