#include "starmap/StarCatalogue.h"

#include "base/DataFile.h"

#include "app/AppState.h"
#include "base/Cp1251.h"
#include "base/ErrorReport.h"
#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "base/RuntimeErrors.h"
#include "base/ShellHelpers.h"
#include "base/UserPrompts.h"
#include "starmap/LoadSaveProgress.h"
#include "starmap/StarFields.h"

#include <QFile>

#include <cmath>
#include <limits>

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

// Reads the nine fields of one line into `star`; false when the load is to stop.
bool parseLine(QStringView line, StarRecord &star, const StepFailure &onFailure) {
    QStringView f[MapFieldCount];
    const qsizetype found = starfields::SplitInto(line, u':', f, MapFieldCount);

    // A failed step asks whether to go on; without anyone to ask, it goes on.
    auto failed = [&onFailure](qint32 error) {
        return !onFailure || onFailure(error);
    };
    auto boolean = [&](qsizetype i, bool &into) {
        if (i >= found)
            return failed(RuntimeError::SubscriptOutOfRange);
        if (const auto v = readBoolean(f[i])) {
            into = *v;
            return true;
        }
        return failed(RuntimeError::TypeMismatch);
    };
    auto number = [&](qsizetype i, qint32 &into) {
        if (i >= found)
            return failed(RuntimeError::SubscriptOutOfRange);
        if (const auto v = starfields::ReadInt32(f[i])) {
            into = *v;
            return true;
        }
        return failed(RuntimeError::Overflow);
    };
    auto byte = [&](qsizetype i, quint8 &into) {
        if (i >= found)
            return failed(RuntimeError::SubscriptOutOfRange);
        if (const auto v = starfields::ReadByte(f[i])) {
            into = *v;
            return true;
        }
        return failed(RuntimeError::Overflow);
    };
    auto text = [&](qsizetype i, QString &into) {
        if (i >= found)
            return failed(RuntimeError::SubscriptOutOfRange);
        into = StoredStarName(f[i]);
        return true;
    };

    return boolean(0, star.Explored) && boolean(1, star.Beacon) && byte(2, star.StarKind) &&
           number(3, star.Marker) && number(4, star.Number) && text(5, star.Name) &&
           number(6, star.X) && number(7, star.Y) && number(8, star.OwnFlags);
}

} // namespace

QString StoredStarName(QStringView name) {
    return StoredField(name, FieldLimits::StarName, NameSeparators);
}

QString StoredStarName(const QString &name) {
    return StoredField(name, FieldLimits::StarName, NameSeparators);
}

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
        const bool goOn = parseLine(text.sliced(pos, end - pos), stars[i], onFailure);
        progress.Step(i);
        if (!goOn)
            break;
        pos = end + 2;
    }
    return stars;
}

QString MapListLine(const StarRecord &s) {
    const auto flag = [](bool b) {
        return b ? u"True"_s : u"False"_s;
    };
    return flag(s.Explored) + u':' + flag(s.Beacon) + u':' + QString::number(s.StarKind) + u':' +
           QString::number(s.Marker) + u':' + QString::number(s.Number) + u':' +
           StoredStarName(s.Name) + u':' + QString::number(s.X) + u':' + QString::number(s.Y) +
           u':' + QString::number(s.OwnFlags);
}

QString MapListText(const StarCatalogue &stars, const StepProgress &onProgress) {
    QString text;
    text.reserve(qsizetype(stars.Count()) * 48);
    ProgressSteps progress(onProgress, stars.Count());
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        text += MapListLine(stars[i]);
        text += u"\r\n";
        progress.Step(i);
    }
    return text;
}

void LoadMapList(AppState &state) {
    if (state.DataFolder.isEmpty())
        return; // no data folder: no map file to read
    state.MapListPartial = false;
    auto failed = [&state](qint32 error) {
        ShowErrorReport(state, ReportKind::MapLoad, error, QString());
        const bool goOn =
            state.prompts.Ask(u"Продолжить загрузку карты?"_s, MapErrorTitle, PromptButtons::YesNo,
                              PromptIcon::Question) == PromptAnswer::Yes;
        // A load ended half-way holds only part of the file: saving it would cut the file.
        if (!goOn)
            state.MapListPartial = true;
        return goOn;
    };

    QByteArray bytes;
    if (const qint32 error = ReadDataFile(state.DataFolder + MapFileName, bytes)) {
        if (!failed(error)) {
            state.StarList = StarCatalogue();
            return;
        }
    }
    const QString text = DecodeCp1251(bytes);
    // Without a single complete line there is no map, and nothing to show progress for.
    if (MapListLineCount(text) == 0) {
        state.StarList = StarCatalogue();
        return;
    }

    ProgressBar *bar = nullptr;
    if (state.frmLoadSave) {
        state.frmLoadSave->Show(LoadSaveCaption::LoadMap, LoadSaveCaption::LoadInfo);
        bar = state.frmLoadSave->pMapStars();
    }
    // The window stays open: the star details load that follows closes it.
    state.StarList =
        ParseMapList(text, failed, [&state, bar](quint8 p) { DrawProgress(state.clock, state.LastProgressTime, p, bar); });
}

void SaveMapList(AppState &state) {
    if (state.DataFolder.isEmpty())
        return;
    // Only part of the file was read and nothing has replaced the catalogue since: the file
    // keeps the stars the client never loaded.
    if (state.MapListPartial)
        return;
    ProgressBar *bar = nullptr;
    if (state.frmLoadSave) {
        state.frmLoadSave->Show(LoadSaveCaption::SaveMap, LoadSaveCaption::SaveInfo);
        bar = state.frmLoadSave->pMapStars();
    }
    const QByteArray bytes = EncodeCp1251(
        MapListText(state.StarList, [&state, bar](quint8 p) { DrawProgress(state.clock, state.LastProgressTime, p, bar); }));

    while (const qint32 error = SaveDataFile(state, MapFileName, bytes)) {
        ShowErrorReport(state, ReportKind::MapSave, error, QString());
        if (state.prompts.Ask(u"Повторить сохранение карты?"_s, MapErrorTitle, PromptButtons::YesNo,
                              PromptIcon::Question) != PromptAnswer::Yes)
            break;
    }
    // The window stays open: the star details save that follows closes it.
}

qint32 NearestBeacon(const StarCatalogue &stars, qint32 x, qint32 y) {
    double best = 200000;
    qint32 result = 0;
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        const StarRecord &s = stars[i];
        const double dx = double(x) - double(s.X);
        const double dy = double(y) - double(s.Y);
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < best && s.Beacon) {
            result = i;
            best = RoundHalfEven(d);
        }
    }
    return result;
}

qint32 StarDistance(const StarCatalogue &stars, qint32 x, qint32 y, qint32 index) {
    if (!stars.Contains(index))
        return 0;
    const StarRecord &s = stars[index];
    const double dx = double(x) - double(s.X);
    const double dy = double(y) - double(s.Y);
    return ToInt32(std::sqrt(dx * dx + dy * dy)).value_or(std::numeric_limits<qint32>::max());
}

qint32 FindStarByNumber(const StarCatalogue &stars, qint32 number) {
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        if (stars[i].Number == number)
            return i;
    }
    return 0;
}
