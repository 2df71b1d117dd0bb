#include "starmap/StarCatalogue.h"

#include "base/DataFile.h"

#include "base/Cp1251.h"
#include "base/ErrorReport.h"
#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "base/RuntimeErrors.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/ShellHelpers.h"
#include "base/UserPrompts.h"
#include "starmap/LoadSaveProgress.h"
#include "starmap/StarFields.h"
#include "starmap/StarMapState.h"

#include <QFile>

#include <cmath>
#include <limits>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString MapFileName = u"Maplist.txt"_s;
const QString MapErrorTitle = u"Ошибка карты"_s;
constexpr qsizetype MapFieldCount = 9;
constexpr QStringView NameSeparators = u":";

// "True"/"False" in any letter case, or a number (0 is false); anything else fails.
std::optional<bool> readBoolean(QStringView field) {
    const QStringView s = field.trimmed();
    if (s.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const qsizetype digitAt = (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) ? 1 : 0;
    if (s.size() <= digitAt || !(s[digitAt].isDigit() || s[digitAt] == u'.'))
        return std::nullopt;
    bool ok = false;
    const double value = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value != 0.0;
}

quint8 percentOf(qint32 i, qint32 count) {
    return quint8(qBound(0.0, RoundHalfEven(100.0 / double(count) * double(i)), 100.0));
}

// Calls onProgress for line i of count, but only when the percentage moves: the bar cannot
// show more, and a clock reading per line would cost more than the line itself.
class ProgressSteps {
public:
    ProgressSteps(const StepProgress &onProgress, qint32 count)
        : m_onProgress(onProgress), m_count(count) {}
    void Step(qint32 i) {
        if (!m_onProgress)
            return;
        const int percent = percentOf(i, m_count);
        if (percent != m_last) {
            m_last = percent;
            m_onProgress(quint8(percent));
        }
    }

private:
    const StepProgress &m_onProgress;
    qint32 m_count;
    int m_last = -1;
};

// Reads the nine fields of one line into star i; false when the load is to stop.
bool parseLine(QStringView line, StarCatalogue &stars, qint32 i, const StepFailure &onFailure) {
    QStringView f[MapFieldCount];
    const qsizetype found = starfields::SplitInto(line, u':', f, MapFieldCount);

    // A failed step asks whether to go on; without anyone to ask, it goes on.
    auto failed = [&onFailure](qint32 error) {
        return !onFailure || onFailure(error);
    };
    auto boolean = [&](qsizetype k, void (StarCatalogue::*set)(qint32, bool)) {
        if (k >= found)
            return failed(RuntimeError::SubscriptOutOfRange);
        if (const auto v = readBoolean(f[k])) {
            (stars.*set)(i, *v);
            return true;
        }
        return failed(RuntimeError::TypeMismatch);
    };
    auto number = [&](qsizetype k, void (StarCatalogue::*set)(qint32, qint32)) {
        if (k >= found)
            return failed(RuntimeError::SubscriptOutOfRange);
        if (const auto v = starfields::ReadInt32(f[k])) {
            (stars.*set)(i, *v);
            return true;
        }
        return failed(RuntimeError::Overflow);
    };
    auto byte = [&](qsizetype k) {
        if (k >= found)
            return failed(RuntimeError::SubscriptOutOfRange);
        if (const auto v = starfields::ReadByte(f[k])) {
            stars.SetStarKind(i, *v);
            return true;
        }
        return failed(RuntimeError::Overflow);
    };
    auto text = [&](qsizetype k) {
        if (k >= found)
            return failed(RuntimeError::SubscriptOutOfRange);
        stars.SetName(i, StoredStarName(f[k]));
        return true;
    };

    using C = StarCatalogue;
    return boolean(0, &C::SetExplored) && boolean(1, &C::SetBeacon) && byte(2) &&
           number(3, &C::SetMarker) && number(4, &C::SetNumber) && text(5) && number(6, &C::SetX) &&
           number(7, &C::SetY) && number(8, &C::SetOwnFlags);
}

} // namespace

QString StoredStarName(QStringView name) {
    return StoredField(name, FieldLimits::StarName, NameSeparators);
}

QString StoredStarName(const QString &name) {
    return StoredField(name, FieldLimits::StarName, NameSeparators);
}

// ---- The catalogue ----

StarCatalogue::StarCatalogue(qint32 count) : d(new Data) {
    d->Stars.resize(size_t(qMax(count, 0)) + 1);
}

StarCatalogue::Data &StarCatalogue::changing() {
    Data *data = d.data(); // unshares
    data->Grid.reset();
    return *data;
}

StarRecord StarCatalogue::operator[](qint32 index) const {
    const Packed &s = at(index);
    StarRecord r;
    r.Explored = (s.Flags & ExploredFlag) != 0;
    r.Beacon = (s.Flags & BeaconFlag) != 0;
    r.StarKind = s.StarKind;
    r.Marker = s.Marker;
    r.Number = s.Number;
    r.Name = Name(index).toString();
    r.X = s.X;
    r.Y = s.Y;
    r.OwnFlags = s.OwnFlags;
    return r;
}

void StarCatalogue::SetName(qint32 i, QStringView name) {
    Data &data = changing();
    Packed &s = data.Stars[size_t(i)];
    if (QStringView(data.Names.data() + s.NameAt, qsizetype(s.NameSize)) == name)
        return;
    data.UnusedNames += qsizetype(s.NameSize);
    // Names replaced one by one leave their old text behind; once that is most of the
    // buffer, the buffer is written anew with only the names in use.
    if (data.UnusedNames > 4096 && data.UnusedNames * 2 > qsizetype(data.Names.size())) {
        decltype(data.Names) names;
        names.reserve(data.Names.size() - size_t(data.UnusedNames) + size_t(name.size()));
        for (Packed &other : data.Stars) {
            const auto from = data.Names.begin() + other.NameAt;
            other.NameAt = quint32(names.size());
            names.insert(names.end(), from, from + other.NameSize);
        }
        data.Names = std::move(names);
        data.UnusedNames = 0;
    }
    // The buffer is addressed with 32 bits: four thousand million characters of names are
    // more than the memory of any machine the client runs on holds anyway.
    if (data.Names.size() + size_t(name.size()) > std::numeric_limits<quint32>::max())
        throw std::bad_alloc();
    s.NameAt = quint32(data.Names.size());
    s.NameSize = quint32(name.size());
    data.Names.insert(data.Names.end(), name.utf16(), name.utf16() + name.size());
}

void StarCatalogue::Set(qint32 index, const StarRecord &star) {
    Packed &s = edit(index);
    s.Flags = quint8((star.Explored ? ExploredFlag : 0) | (star.Beacon ? BeaconFlag : 0));
    s.StarKind = star.StarKind;
    s.Marker = star.Marker;
    s.Number = star.Number;
    s.X = star.X;
    s.Y = star.Y;
    s.OwnFlags = star.OwnFlags;
    SetName(index, star.Name);
}

void StarCatalogue::Append(const StarRecord &star) {
    changing().Stars.emplace_back();
    Set(UpperBound(), star);
}

void StarCatalogue::Reserve(qint32 count) {
    changing().Stars.reserve(size_t(qMax(count, 0)) + 1);
}

void StarCatalogue::Squeeze() {
    if (d->Stars.capacity() == d->Stars.size() && d->Names.capacity() == d->Names.size())
        return;
    Data &data = changing();
    data.Stars.shrink_to_fit();
    data.Names.shrink_to_fit();
}

bool StarCatalogue::SameStar(qint32 i, const StarCatalogue &other, qint32 j) const {
    const Packed &a = at(i);
    const Packed &b = other.at(j);
    return a.Flags == b.Flags && a.StarKind == b.StarKind && a.Marker == b.Marker &&
           a.Number == b.Number && a.X == b.X && a.Y == b.Y && a.OwnFlags == b.OwnFlags &&
           Name(i) == other.Name(j);
}

bool StarCatalogue::operator==(const StarCatalogue &other) const {
    if (d == other.d)
        return true;
    if (UpperBound() != other.UpperBound())
        return false;
    for (qint32 i = 0; i <= UpperBound(); ++i) {
        if (!SameStar(i, other, i))
            return false;
    }
    return true;
}

const StarGrid &StarCatalogue::Grid() const {
    if (!d->Grid)
        d->Grid = std::make_shared<const StarGrid>(*this);
    return *d->Grid;
}

bool StarCatalogue::ScansEveryStar(const MapBox &box) const {
    if (!box.IsFinite())
        return true;
    const StarGrid &grid = Grid();
    return grid.EntriesIn(grid.CellsIn(box)) * 4 >= UpperBound() && UpperBound() > 0;
}

size_t StarCatalogue::MemoryBytes() const {
    return sizeof(Data) + d->Stars.capacity() * sizeof(Packed) +
           d->Names.capacity() * sizeof(char16_t);
}

// ---- "Maplist.txt" ----

qint32 MapListLineCount(QStringView text) {
    return qint32(text.count(u"\r\n"));
}

StarCatalogue ParseMapList(QStringView text, const StepFailure &onFailure,
                           const StepProgress &onProgress) {
    const qint32 count = MapListLineCount(text);
    StarCatalogue stars(count);
    ProgressSteps progress(onProgress, count);
    qsizetype pos = 0;
    for (qint32 i = 1; i <= count; ++i) {
        const qsizetype end = text.indexOf(u"\r\n", pos);
        const bool goOn = parseLine(text.sliced(pos, end - pos), stars, i, onFailure);
        progress.Step(i);
        if (!goOn)
            break;
        pos = end + 2;
    }
    stars.Squeeze();
    return stars;
}

namespace {

// The nine fields joined by ":", the flags as "True"/"False".
void appendLine(QString &out, bool explored, bool beacon, quint8 kind, qint32 marker, qint32 number,
                QStringView name, qint32 x, qint32 y, qint32 own) {
    const auto flag = [](bool b) {
        return b ? u"True"_s : u"False"_s;
    };
    out += flag(explored) + u':' + flag(beacon) + u':' + QString::number(kind) + u':' +
           QString::number(marker) + u':' + QString::number(number) + u':';
    // Names are read in their stored form; one set otherwise is cleaned on its way out.
    if (IsStoredForm(name, FieldLimits::StarName, NameSeparators))
        out += name;
    else
        out += StoredStarName(name);
    out += u':' + QString::number(x) + u':' + QString::number(y) + u':' + QString::number(own);
}

} // namespace

QString MapListLine(const StarRecord &s) {
    QString line;
    appendLine(line, s.Explored, s.Beacon, s.StarKind, s.Marker, s.Number, s.Name, s.X, s.Y,
               s.OwnFlags);
    return line;
}

QString MapListText(const StarCatalogue &stars, const StepProgress &onProgress) {
    QString text;
    text.reserve(qsizetype(stars.Count()) * 48);
    ProgressSteps progress(onProgress, stars.Count());
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        appendLine(text, stars.Explored(i), stars.Beacon(i), stars.StarKind(i), stars.Marker(i),
                   stars.Number(i), stars.Name(i), stars.X(i), stars.Y(i), stars.OwnFlags(i));
        text += u"\r\n";
        progress.Step(i);
    }
    return text;
}

void LoadMapList(StarMapState &map, const ClientSettings &settings, const Services &services) {
    if (settings.DataFolder.isEmpty())
        return; // no data folder: no map file to read
    map.MapListPartial = false;
    auto failed = [&map, &services](qint32 error) {
        ShowErrorReport(services, ReportKind::MapLoad, error, QString());
        const bool goOn =
            services.prompts.Ask(u"Продолжить загрузку карты?"_s, MapErrorTitle,
                                 PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes;
        // A load ended half-way holds only part of the file: saving it would cut the file.
        if (!goOn)
            map.MapListPartial = true;
        return goOn;
    };

    QByteArray bytes;
    if (const qint32 error = ReadDataFile(settings.DataFolder + MapFileName, bytes)) {
        if (!failed(error)) {
            map.StarList = StarCatalogue();
            return;
        }
    }
    const QString text = DecodeCp1251(bytes);
    // Without a single complete line there is no map, and nothing to show progress for.
    if (MapListLineCount(text) == 0) {
        map.StarList = StarCatalogue();
        return;
    }

    ProgressBar *bar = nullptr;
    if (map.frmLoadSave) {
        map.frmLoadSave->Show(LoadSaveCaption::LoadMap, LoadSaveCaption::LoadInfo);
        bar = map.frmLoadSave->pMapStars();
    }
    // The window stays open: the star details load that follows closes it.
    map.StarList = ParseMapList(text, failed, [&map, &services, bar](quint8 p) {
        DrawProgress(services.clock, map.LastProgressTime, p, bar);
    });
}

void SaveMapList(StarMapState &map, const ClientSettings &settings, const Services &services) {
    if (settings.DataFolder.isEmpty())
        return;
    // Only part of the file was read and nothing has replaced the catalogue since: the file
    // keeps the stars the client never loaded.
    if (map.MapListPartial)
        return;
    ProgressBar *bar = nullptr;
    if (map.frmLoadSave) {
        map.frmLoadSave->Show(LoadSaveCaption::SaveMap, LoadSaveCaption::SaveInfo);
        bar = map.frmLoadSave->pMapStars();
    }
    const QByteArray bytes =
        EncodeCp1251(MapListText(map.StarList, [&map, &services, bar](quint8 p) {
            DrawProgress(services.clock, map.LastProgressTime, p, bar);
        }));

    while (const qint32 error = SaveDataFile(settings, MapFileName, bytes)) {
        ShowErrorReport(services, ReportKind::MapSave, error, QString());
        if (services.prompts.Ask(u"Повторить сохранение карты?"_s, MapErrorTitle,
                                 PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
            break;
    }
    // The window stays open: the star details save that follows closes it.
}

qint32 NearestBeacon(const StarCatalogue &stars, qint32 x, qint32 y) {
    double best = 200000;
    qint32 result = 0;
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        const double dx = double(x) - double(stars.X(i));
        const double dy = double(y) - double(stars.Y(i));
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < best && stars.Beacon(i)) {
            result = i;
            best = RoundHalfEven(d);
        }
    }
    return result;
}

qint32 StarDistance(const StarCatalogue &stars, qint32 x, qint32 y, qint32 index) {
    if (!stars.Contains(index))
        return 0;
    const double dx = double(x) - double(stars.X(index));
    const double dy = double(y) - double(stars.Y(index));
    return ToInt32(std::sqrt(dx * dx + dy * dy)).value_or(std::numeric_limits<qint32>::max());
}

qint32 FindStarByNumber(const StarCatalogue &stars, qint32 number) {
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        if (stars.Number(i) == number)
            return i;
    }
    return 0;
}
