#include "starmap/ViewRequest.h"

#include "base/Numbers.h"

ViewRequest ReadViewRequest(const QString &coordText, const QString &zoomText) {
    ViewRequest request;
    request.CleanCoord = coordText;
    request.CleanCoord.replace(u':', u'-');
    request.CleanCoord.remove(u' ');
    const QStringView coord(request.CleanCoord);
    const qsizetype firstDash = coord.indexOf(u'-');
    const QStringView xPart = firstDash < 0 ? coord : coord.left(firstDash);
    QStringView yPart;
    if (firstDash >= 0) {
        yPart = coord.mid(firstDash + 1);
        const qsizetype secondDash = yPart.indexOf(u'-');
        if (secondDash >= 0)
            yPart = yPart.left(secondDash);
    }
    request.X = ReadInt32(xPart).value_or(0);
    request.Y = ReadInt32(yPart).value_or(0);
    request.Zoom = ReadInt32(zoomText).value_or(0);
    if (request.Zoom == 0)
        request.Zoom = -1;
    request.Accepted = request.X >= 0 && request.Y >= 0 && request.X <= ViewRequestMaxCoord &&
                       request.Y <= ViewRequestMaxCoord && request.Zoom <= ViewRequestMaxZoom;
    return request;
}
