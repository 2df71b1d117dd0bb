#include "exchange/MapText.h"

#include "app/Cp1251.h"
#include "app/UserPrompts.h"
#include "exchange/MapArchive.h"
#include "starmap/MapRefresh.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString LineBreak = u"\r\n"_s;

// The text before the first CR LF, and the rest after it.
std::pair<QStringView, QStringView> firstLine(QStringView text) {
    const qsizetype at = text.indexOf(LineBreak);
    if (at < 0)
        return {text, {}};
    return {text.first(at), text.sliced(at + LineBreak.size())};
}

} // namespace

bool IsMapText(const QByteArray &bytes) {
    return firstLine(DecodeCp1251(bytes)).first == MapTextMarker;
}

bool IsNotMapText(UserPrompts &prompts, const QString &path) {
    const std::optional<QByteArray> bytes = ReadWholeFile(prompts, path);
    return !bytes || !IsMapText(*bytes);
}

std::optional<QString> MapTextBodyToStarLines(QStringView body, int *emptyEntries) {
    // The entries have the server's star-list form; empty ones are dropped before reading.
    QString entries;
    entries.reserve(body.size());
    int empty = 0;
    qsizetype pos = 0;
    while (true) {
        const qsizetype end = body.indexOf(u';', pos);
        if (end < 0)
            break; // the rest after the last ";" is no entry
        if (end == pos)
            ++empty;
        else
            entries += body.sliced(pos, end - pos + 1);
        pos = end + 1;
    }
    if (emptyEntries)
        *emptyEntries = empty;
    StarListParse parsed = ParseStarListValue(entries);
    if (parsed.Malformed)
        return std::nullopt;
    // A star line cannot hold a line break; one inside a name would split the star in two.
    StarCatalogue &stars = parsed.Stars;
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        const QStringView name = stars.Name(i);
        if (name.contains(u'\r') || name.contains(u'\n')) {
            QString blanked = name.toString();
            blanked.replace(u'\r', u' ');
            blanked.replace(u'\n', u' ');
            stars.SetName(i, blanked);
        }
    }
    return MapListText(parsed.Stars);
}

std::optional<QString> ConvertMapText(UserPrompts &prompts, const QString &path) {
    const std::optional<QByteArray> bytes = ReadWholeFile(prompts, path);
    if (!bytes)
        return std::nullopt;
    return ConvertMapText(prompts, path, *bytes);
}

std::optional<QString> ConvertMapText(UserPrompts &prompts, const QString &path,
                                      const QByteArray &bytes) {
    const QString text = DecodeCp1251(bytes);
    const auto [marker, body] = firstLine(text);
    if (marker != MapTextMarker) {
        prompts.Message(u"Неверный формат файла"_s, QString());
        return std::nullopt;
    }
    int empty = 0;
    std::optional<QString> lines = MapTextBodyToStarLines(body, &empty);
    if (empty > 0)
        prompts.Message(u"Сбой информации"_s, QString());
    if (!lines)
        prompts.Message(u"Файл карты "_s + path +
                            u" повреждён: в нём есть звезда, которую нельзя прочитать."_s,
                        QString(), PromptIcon::Error);
    return lines;
}
