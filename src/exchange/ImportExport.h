#pragma once

#include "starmap/StarCatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

class StarInfoCache;
class UserPrompts;
struct Services;
struct StarMapState;

// A map as it moves between the own map and files: the star catalogue as "Maplist.txt" lines
// and the star details as "StarInfoList.txt" lines.
struct MapExchangeData {
    QString StarsText;
    QString DetailsText;
};

// What the import-export dialog was set to when "&Начать..." was pressed.
struct ExchangeRequest {
    bool FromFile = false; // otherwise from the own map
    QString SourcePath;
    bool ToFile = true; // otherwise into the own map, replacing it
    QString TargetPath;
    bool Compress = true;
};

// What an import into the own map changed, by star number.
struct ImportSummary {
    qint32 Added = 0;
    qint32 Changed = 0;
    qint32 Removed = 0;
    qint32 DetailsRefreshed = 0;
    qint32 DetailsKept = 0; // fresh entries the import did not overwrite
};
QString ImportSummaryText(const ImportSummary &summary);

// The file name end an export adds when the typed name has none.
inline const QString ArchiveSuffix = QStringLiteral(".mpc");

// The folder the dialog's file chooser opens and a typed relative path means: the last one
// used, else the home folder.
QString ExchangeFolder(const QString &lastFolder);
// A path as typed into the dialog: the blanks around it dropped, a leading "~" the home
// folder, a relative path taken in `folder`. Empty stays empty.
QString ExchangeFilePath(const QString &typed, const QString &folder);
// The same for an export's file, with ArchiveSuffix added to a name without an extension.
QString ExportFilePath(const QString &typed, const QString &folder);

// The own map's two texts; the stars are shown in the progress window.
QString StarListToText(StarMapState &map, const Services &services);
QString StarInfoListToText(const StarMapState &map);

// The source's texts. Nothing when a file could not be read or is damaged (its message was
// shown); an empty path gives two empty texts.
std::optional<MapExchangeData> GetExchangeData(StarMapState &map, const Services &services,
                                               const ExchangeRequest &request);

// Delivers the texts to the target. Into a file: an archive of two entries, written whole,
// and a message that names the file; an empty path writes nothing. Into the own map: everything is
// read first, and only a complete, valid map replaces the catalogue and merges the details, so a
// damaged import changes nothing; a source of more star lines or details lines than the server's
// star list may hold (ListBounds::MaxStars) is refused with a message; an empty source empties the
// own map only after the player agrees. Returns what an import changed, nothing when nothing was
// changed.
std::optional<ImportSummary> PutExchangeData(StarMapState &map, const Services &services,
                                             const ExchangeRequest &request,
                                             const MapExchangeData &data);

// The archive of the two texts (1 the stars, 2 the details) in one piece; false, with
// "Ошибка: " and the reason shown, when it cannot be made or written.
bool WriteExchangeArchive(UserPrompts &prompts, const QString &path, const MapExchangeData &data,
                          quint8 method);
// The same archive's bytes, and its two texts read back; nothing (message shown) when the
// bytes are no sound archive or an entry cannot be unpacked.
std::optional<QByteArray> ExchangeArchiveBytes(UserPrompts &prompts, const MapExchangeData &data,
                                               quint8 method);
std::optional<MapExchangeData> ReadExchangeArchive(UserPrompts &prompts, const QString &path,
                                                   const QByteArray &bytes);

// Star lines into a catalogue; nothing when a line is malformed (fewer than nine fields, a
// flag that is no boolean, a number out of range). An empty text is the empty catalogue.
std::optional<StarCatalogue> TextToStarList(QStringView text, const StepProgress &onProgress = {});

// Merges details lines into the cache: a fresh entry of the star stays, a stale one is
// refilled in place, an unknown star is appended; refilled and new entries are stamped `now`.
// Lines whose five slots say nothing are skipped.
void MergeStarInfoText(StarInfoCache &cache, QStringView text, float now,
                       ImportSummary *summary = nullptr);
// One star's five slots ("number:picture:…;" five times) into the cache.
void MergeStarInfoRecord(StarInfoCache &cache, qint32 star, QStringView slots, float now);
