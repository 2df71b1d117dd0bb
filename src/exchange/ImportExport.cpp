#include "exchange/ImportExport.h"

#include "base/AppInfo.h"
#include "base/MainFormApi.h"
#include "base/Services.h"
#include "base/ShellHelpers.h"
#include "base/UserPrompts.h"
#include "exchange/MapArchive.h"
#include "exchange/MapText.h"
#include "protocol/AnswerFields.h"
#include "starmap/LoadSaveProgress.h"
#include "starmap/StarFields.h"
#include "starmap/StarInfo.h"
#include "starmap/StarMapState.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString LineBreak = u"\r\n"_s;
const QString EmptySlots =
    u"0:0:0:0:0::0:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;"_s;

// The progress window around a long step over the catalogue.
class Progress {
public:
    Progress(StarMapState &map, const Services &services, const QString &caption)
        : m_map(map), m_services(services) {
        if (m_map.frmLoadSave) {
            m_map.frmLoadSave->Show(caption, QString());
            m_bar = m_map.frmLoadSave->pMapStars();
        }
    }
    ~Progress() {
        if (m_map.frmLoadSave)
            m_map.frmLoadSave->Close();
    }
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    StepProgress Step() {
        return [this](quint8 percent) {
            DrawProgress(m_services.clock, m_map.LastProgressTime, percent, m_bar);
        };
    }

private:
    StarMapState &m_map;
    const Services &m_services;
    ProgressBar *m_bar = nullptr;
};

void fillSlots(StarInfoRecord &e, qint32 star, QStringView slots, float now) {
    QStringView parts[StarInfoRecord::SlotCount];
    const qsizetype found = starfields::SplitInto(slots, u';', parts, StarInfoRecord::SlotCount);
    for (qsizetype k = 0; k < found; ++k)
        ReadStarInfoSlot(parts[k], int(k) + 1, e);
    e.Star = star;
    e.Stamp = now;
}

// Merges into the entry at `index` (0: none yet); returns the entry's index afterwards and
// whether it was written.
std::pair<qint32, bool> mergeAt(StarInfoCache &cache, qint32 index, qint32 star, QStringView slots,
                                float now) {
    if (index > 0 && !StarInfoStale(cache[index].Stamp, now))
        return {index, false};
    if (index == 0)
        index = cache.Append();
    fillSlots(cache[index], star, slots, now);
    return {index, true};
}

// The index of the first star of each number, to compare catalogues by number.
QHash<qint32, qint32> byNumber(const StarCatalogue &stars) {
    QHash<qint32, qint32> out;
    out.reserve(stars.Count());
    for (qint32 i = 1; i <= stars.UpperBound(); ++i)
        if (!out.contains(stars.Number(i)))
            out.insert(stars.Number(i), i);
    return out;
}

void compareCatalogues(const StarCatalogue &before, const StarCatalogue &after,
                       ImportSummary &summary) {
    const QHash<qint32, qint32> old = byNumber(before);
    const QHash<qint32, qint32> now = byNumber(after);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto found = old.constFind(it.key());
        if (found == old.cend())
            ++summary.Added;
        else if (!before.SameStar(*found, after, it.value()))
            ++summary.Changed;
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
        if (!now.contains(it.key()))
            ++summary.Removed;
    }
}

void showError(UserPrompts &prompts, const QString &description) {
    prompts.Message(u"Ошибка: "_s + description, QString());
}

} // namespace

QString ImportSummaryText(const ImportSummary &s) {
    return u"Карта заменена. Звёзд добавлено: %1, изменено: %2, удалено: %3. "
           u"Сведения о планетах обновлены у %4 звёзд, свежие сохранены у %5."_s.arg(s.Added)
               .arg(s.Changed)
               .arg(s.Removed)
               .arg(s.DetailsRefreshed)
               .arg(s.DetailsKept);
}

QString ExchangeFolder(const QString &lastFolder) {
    return lastFolder.isEmpty() ? QDir::homePath() : lastFolder;
}

QString ExchangeFilePath(const QString &typed, const QString &folder) {
    QString path = typed.trimmed();
    if (path.isEmpty())
        return path;
    if (path == u'~' || path.startsWith(u"~/"_s))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

QString ExportFilePath(const QString &typed, const QString &folder) {
    QString path = ExchangeFilePath(typed, folder);
    // A folder (an existing one, or a name ending in a slash) gets nothing added: the write
    // says it cannot be made.
    const QFileInfo file(path);
    if (!path.isEmpty() && !typed.trimmed().endsWith(u'/') && !file.isDir() &&
        file.suffix().isEmpty())
        path += ArchiveSuffix;
    return path;
}

QString StarListToText(StarMapState &map, const Services &services) {
    Progress progress(map, services, u"Загрузка данных карты:"_s);
    return MapListText(map.StarList, progress.Step());
}

QString StarInfoListToText(const StarMapState &map) {
    return StarInfoListText(map.StarInfoList);
}

std::optional<QByteArray> ExchangeArchiveBytes(UserPrompts &prompts, const MapExchangeData &data,
                                               quint8 method) {
    MapArchive archive;
    archive.Method = method;
    if (!AppendArchiveEntry(prompts, archive, data.StarsText) ||
        !AppendArchiveEntry(prompts, archive, data.DetailsText))
        return std::nullopt;
    return archive.Bytes();
}

bool WriteExchangeArchive(UserPrompts &prompts, const QString &path, const MapExchangeData &data,
                          quint8 method) {
    const std::optional<QByteArray> bytes = ExchangeArchiveBytes(prompts, data, method);
    return bytes && WriteWholeFile(prompts, path, *bytes);
}

std::optional<MapExchangeData> ReadExchangeArchive(UserPrompts &prompts, const QString &path,
                                                   const QByteArray &bytes) {
    if (bytes.isEmpty())
        return MapExchangeData{};
    const std::optional<MapArchive> archive = ParseMapArchive(prompts, path, bytes);
    if (!archive)
        return std::nullopt;
    MapExchangeData data;
    std::optional<QString> stars = ArchiveEntryText(prompts, path, *archive, 1);
    if (!stars)
        return std::nullopt;
    data.StarsText = std::move(*stars);
    std::optional<QString> details = ArchiveEntryText(prompts, path, *archive, 2);
    if (!details)
        return std::nullopt;
    data.DetailsText = std::move(*details);
    return data;
}

std::optional<MapExchangeData> GetExchangeData(StarMapState &map, const Services &services,
                                               const ExchangeRequest &request) {
    if (!request.FromFile)
        return MapExchangeData{StarListToText(map, services), StarInfoListToText(map)};
    if (request.SourcePath.isEmpty())
        return MapExchangeData{};
    // The file is read once: a map text by its marker, anything else as an archive.
    const std::optional<QByteArray> bytes = ReadWholeFile(services.prompts, request.SourcePath);
    if (!bytes)
        return std::nullopt;
    if (!IsMapText(*bytes))
        return ReadExchangeArchive(services.prompts, request.SourcePath, *bytes);
    std::optional<QString> stars = ConvertMapText(services.prompts, request.SourcePath, *bytes);
    if (!stars)
        return std::nullopt;
    return MapExchangeData{std::move(*stars), QString()};
}

std::optional<StarCatalogue> TextToStarList(QStringView text, const StepProgress &onProgress) {
    if (text.isEmpty())
        return StarCatalogue();
    bool failed = false;
    StarCatalogue stars = ParseMapList(
        text,
        [&failed](qint32) {
            failed = true;
            return false;
        },
        onProgress);
    if (failed)
        return std::nullopt;
    return stars;
}

void MergeStarInfoRecord(StarInfoCache &cache, qint32 star, QStringView slots, float now) {
    mergeAt(cache, cache.IsEmpty() ? 0 : cache.Find(star), star, slots, now);
}

void MergeStarInfoText(StarInfoCache &cache, QStringView text, float now, ImportSummary *summary) {
    // The first entry of each star, kept up to date as entries are appended, so a large
    // import costs one pass and not one search of the cache per line.
    QHash<qint32, qint32> first;
    first.reserve(cache.UpperBound());
    for (qint32 i = cache.UpperBound(); i >= 1; --i)
        first.insert(cache[i].Star, i);

    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(LineBreak, pos);
        if (end < 0)
            end = text.size(); // the last line lacks its CR LF: it counts as ended
        const QStringView line = text.sliced(pos, end - pos);
        pos = end + LineBreak.size();
        if (line.isEmpty())
            continue;
        QStringView parts[7];
        const qsizetype found = starfields::SplitInto(line, u';', parts, 7);
        // The five slot parts as the line has them, each with its ";".
        const qsizetype slotsEnd =
            found > 5 ? qsizetype(parts[5].data() - line.data()) : line.size();
        const QStringView slots = line.first(slotsEnd);
        QString normalized = slots.toString();
        if (!normalized.endsWith(u';'))
            normalized += u';';
        if (normalized == EmptySlots)
            continue;
        const qint32 star = found > 6 ? starfields::ReadInt32(parts[6]).value_or(0) : 0;
        const auto [index, written] = mergeAt(cache, first.value(star, 0), star, slots, now);
        if (!first.contains(star))
            first.insert(star, index);
        if (summary)
            ++(written ? summary->DetailsRefreshed : summary->DetailsKept);
    }
}

std::optional<ImportSummary> PutExchangeData(StarMapState &map, const Services &services,
                                             const ExchangeRequest &request,
                                             const MapExchangeData &data) {
    if (request.ToFile) {
        if (!request.TargetPath.isEmpty() &&
            WriteExchangeArchive(services.prompts, request.TargetPath, data,
                                 request.Compress ? 1 : 0))
            services.prompts.Message(
                u"Карта записана в файл "_s +
                    QDir::toNativeSeparators(QFileInfo(request.TargetPath).absoluteFilePath()),
                AppTitle, PromptIcon::Information);
        return std::nullopt;
    }

    // An import obeys the bound of the server's star list: a small archive can unpack to
    // millions of lines, and every later start would have to carry them.
    const QString tooMany = u"в источнике больше %1 %2; своя карта не изменена"_s;
    if (MapListLineCount(data.StarsText) > ListBounds::MaxStars) {
        showError(services.prompts, tooMany.arg(ListBounds::MaxStars).arg(u"звёзд"_s));
        return std::nullopt;
    }
    if (MapListLineCount(data.DetailsText) > ListBounds::MaxStars) {
        showError(services.prompts,
                  tooMany.arg(ListBounds::MaxStars).arg(u"строк сведений о планетах"_s));
        return std::nullopt;
    }

    // Everything is read before anything is replaced.
    std::optional<StarCatalogue> stars;
    {
        Progress progress(map, services, u"Замена своей карты:"_s);
        stars = TextToStarList(data.StarsText, progress.Step());
    }
    if (!stars) {
        showError(services.prompts, u"звёзды в источнике повреждены; своя карта не изменена"_s);
        return std::nullopt;
    }
    if (stars->IsEmpty() && !map.StarList.IsEmpty() &&
        services.prompts.Ask(u"В источнике нет ни одной звезды. Очистить свою карту?"_s, AppTitle,
                             PromptButtons::YesNo, PromptIcon::Question,
                             PromptDefault::No) != PromptAnswer::Yes)
        return std::nullopt;

    ImportSummary summary;
    compareCatalogues(map.StarList, *stars, summary);
    StarInfoCache details = map.StarInfoList;
    MergeStarInfoText(details, data.DetailsText, StarInfoNow(services.clock), &summary);

    map.StarList = std::move(*stars);
    map.MapListPartial = false;
    map.StarInfoList = std::move(details);
    // The map shows what it now holds at once, not only when its section is entered again.
    if (services.MainForm)
        services.MainForm->sSetAllStars();
    services.prompts.Message(ImportSummaryText(summary), AppTitle, PromptIcon::Information);
    return summary;
}
