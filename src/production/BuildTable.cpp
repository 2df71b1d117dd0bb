#include "production/BuildTable.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "catalogues/Catalogues.h"
#include "components/WindowCanvas.h"
#include "player/PlayerState.h"
#include "protocol/CodeTables.h"
#include "protocol/RequestChannel.h"

#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace BuildTableLook;

namespace {

const QString LineBreak = u"\r\n"_s;

// The building under construction and the text of the time it still needs.
struct Construction {
    bool Running = false;
    double Number = 0;
    QString TimeLeft;
};

Construction ConstructionOf(const Clock &clock, const PlanetRecord &planet) {
    Construction c;
    // An empty queue names no building; read as a number it would mark building 0.
    if (planet.ConstructionQueue.isEmpty())
        return c;
    const qsizetype equals = planet.ConstructionQueue.indexOf(u'=');
    const QString number = planet.ConstructionQueue.left(equals < 0 ? -1 : equals);
    const QString seconds = equals < 0 ? QString() : planet.ConstructionQueue.mid(equals + 1);
    c.Running = true;
    c.Number = ReadNumber(number);
    c.TimeLeft = DurationText(ReadSingle(seconds) - SecondsSince(clock, planet.LoadTime));
    return c;
}

void Text(DrawingSurfaceComponent &surface, SurfaceHandle s, const QString &text, float x, int y,
          int width, float size, bool bold) {
    surface.DrawText(s, text, x, float(y), float(width), float(y + 14), FontName, size, false, bold,
                     false);
}

float Centred(DrawingSurfaceComponent &surface, float centre, const QString &measured) {
    return centre - surface.MeasureText(measured, FontName, MeasureSize, true) / 2;
}

QString RequirementText(const BuildOptionRecord &b) {
    QString text = u"Требуется: "_s + QString::number(b.Money) + u" C$, материалы: "_s +
                   QString::number(b.Materials);
    if (b.Helium > 0)
        text += u", гелий: "_s + QString::number(b.Helium);
    if (b.People > 0)
        text += u", люди: "_s + QString::number(b.People);
    return text;
}

// One building's row with its top at `top`; false when the row could not be finished.
bool DrawRow(CataloguesState &catalogues, RequestChannel &channel, DrawingSurfaceComponent &surface,
             SurfaceHandle s, const BuildOptionRecord &b, const Construction &construction, int top,
             int width) {
    surface.SetTextColor(s, TitleText);
    surface.FillRectangle(s, 0, float(top), float(width), float(top + TitleBandHeight), Lines);
    surface.DrawLine(s, TextColumn, float(top), TextColumn, float(top + RowHeight), Lines,
                     LineWidth);
    surface.DrawLine(s, StateColumn, float(top), StateColumn, float(top + RowHeight), Lines,
                     LineWidth);

    const CatalogueInfo info = LookupBuilding(catalogues, channel, b.BuildingNumber);
    QString title = info.Name;
    if (b.Level != 0)
        title += u" (Уровень "_s + QString::number(b.Level) + u')';
    Text(surface, s, title, TextLeft, top + 1, width, LargeSize, true);

    const float letter = surface.MeasureText(u"O"_s, FontName, MeasureSize, true);
    const std::optional<QString> wrapped =
        WrapDescription(info.Description, width, letter, MaxDescriptionLines);
    if (!wrapped)
        return false;
    surface.SetTextColor(s, OrdinaryText);
    const QStringList lines = wrapped->split(LineBreak);
    for (int i = 1; i <= MaxDescriptionLines && i <= lines.size(); ++i) {
        if (!lines.at(i - 1).isEmpty())
            Text(surface, s, lines.at(i - 1), TextLeft, top + 4 + 14 * i, width, LargeSize, false);
    }

    surface.DrawLine(s, TextColumn, float(top + 78), float(width), float(top + 78), Lines,
                     LineWidth);
    Text(surface, s, RequirementText(b), TextLeft, top + 80, width, SmallSize, true);
    Text(surface, s, u"Приблизительное время: "_s + DurationText(b.BuildTime), TextLeft, top + 93,
         width, SmallSize, true);

    if (construction.Running && double(b.BuildingNumber) == construction.Number) {
        Text(surface, s, u"отмена"_s, 141, top + 20, width, LargeSize, true);
        Text(surface, s, construction.TimeLeft, Centred(surface, 160, construction.TimeLeft),
             top + 33, width, LargeSize, true);
    }
    if (b.CanUpgrade != 1) {
        surface.SetTextColor(s, LackText);
        Text(surface, s, u"Недостаточно"_s, 118, top + 65, width, LargeSize, true);
        Text(surface, s, u"ресурсов"_s, 136, top + 78, width, LargeSize, true);
    } else {
        surface.SetTextColor(s, UpgradeText);
        Text(surface, s, u"УЛУЧШИТЬ"_s, 129, top + 65, width, LargeSize, true);
        surface.SetTextColor(s, OrdinaryText);
        const QString next = QString::number(int(b.Level) + 1);
        Text(surface, s, u"до уровня "_s + next, Centred(surface, 130, next), top + 78, width,
             LargeSize, true);
    }

    PaintTabPicture(surface, s, b.BuildingNumber, top);
    surface.DrawLine(s, 0, float(top + RowHeight), float(width), float(top + RowHeight), Lines,
                     LineWidth);
    return true;
}

} // namespace

QString BuildingPictureName(qint32 buildingNumber) {
    return u"gv\\d\\s1\\bs"_s + QString::number(buildingNumber) + u".jpg"_s;
}

std::optional<QString> WrapDescription(const QString &text, int viewWidth, float letterWidth,
                                       int maxLines) {
    if (text.isEmpty())
        return QString();
    if (!(letterWidth > 0))
        return std::nullopt;
    const double room = RoundHalfEven(double(viewWidth - TextColumn) / double(letterWidth));
    if (!(room >= 1))
        return std::nullopt;
    // No line is longer than the text, so a huge room needs no more than its length.
    const qsizetype n = qsizetype(qMin<double>(room, double(std::numeric_limits<int>::max())));

    QStringView rest = text;
    QString result;
    for (int lines = 0; !rest.isEmpty() && (maxLines <= 0 || lines < maxLines); ++lines) {
        // The 1-based position of the last space within the first n letters; 0 when the rest
        // is shorter than n or holds no space there.
        qsizetype p = 0;
        if (rest.size() >= n)
            p = rest.lastIndexOf(u' ', n - 1) + 1;
        const qsizetype take = double(p) > double(n) / 3 ? p : n;
        result += rest.left(take) + LineBreak;
        rest = rest.mid(qMin(take, rest.size()));
    }
    return result;
}

qint32 BuildTableScrollMaximum(qsizetype count, int height) {
    const double v = double(count) - double(height) / RowHeight + 2;
    if (!(v >= 1))
        return 1;
    return qint32(qMin<double>(RoundHalfEven(v), std::numeric_limits<qint32>::max()));
}

void PaintTabPicture(DrawingSurfaceComponent &surface, SurfaceHandle s, qint32 pictureNumber,
                     int rowTop) {
    if (const std::optional<Picture> picture =
            surface.LoadPicture(BuildingPictureName(pictureNumber)))
        surface.DrawPicture(s, picture->Handle, 0, 0, float(rowTop), PictureSize, PictureSize);
}

BuildTableDrawResult DrawBuildTable(const PlayerState &player, CataloguesState &catalogues,
                                    RequestChannel &channel, DrawingSurfaceComponent *surface,
                                    WindowCanvas *window, int width, int height,
                                    qint32 firstIndex) {
    BuildTableDrawResult result;
    if (!surface)
        return result;
    qint32 first = 0, second = 0;
    const SurfaceHandle s =
        surface->CreateSurface(first, window, second, width, height, 0, WinRgb(255, 255, 255));
    if (s == 0)
        return result;
    result.Drawn = true;

    // A copy: the catalogue lookups may ask the server, and a summary arriving meanwhile
    // rebuilds the planet list under the loop.
    PlanetRecord planet;
    if (player.Planets.Contains(player.SelectedPlanet))
        planet = player.Planets[player.SelectedPlanet];
    const QList<BuildOptionRecord> &options = planet.BuildOptions;
    const Construction construction = ConstructionOf(channel.services.clock, planet);

    int top = 0;
    for (qsizetype i = qMax<qint32>(firstIndex, 1); i <= options.size(); ++i) {
        if (!DrawRow(catalogues, channel, *surface, s, options.at(i - 1), construction, top, width))
            break;
        top += RowHeight;
        if (top > height)
            break;
    }

    result.ScrollMaximum = BuildTableScrollMaximum(options.size(), height);
    surface->CopyToWindow(s, window, width, height, 0, 0);
    surface->ReleaseSurface(first, s, second);
    return result;
}
