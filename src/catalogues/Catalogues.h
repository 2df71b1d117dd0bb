#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

struct CataloguesState;
struct ClientSettings;
struct RequestChannel;

// Files of the two catalogues. The component catalogue lives in "Buildlist.txt" and the
// building catalogue in "Cmplist.txt": the names look swapped, but files of earlier runs
// depend on this pairing.
inline const QString ComponentCatalogueFile = QStringLiteral("Buildlist.txt");
inline const QString BuildingCatalogueFile = QStringLiteral("Cmplist.txt");

inline constexpr qint32 CatalogueSlots = 150;

// What a lookup gives; both empty when nothing usable is known.
struct CatalogueInfo {
    QString Name;
    QString Description;
};

// An entry as a catalogue keeps it: the name cut to FieldLimits::ItemName characters, the
// description to FieldLimits::ItemDescription, the whole to FieldLimits::CatalogueEntry (the
// number leads, so it is never cut), and control characters made blanks, so an entry can never
// split the file's lines.
QString StoredCatalogueEntry(QStringView entry);

// A cache of the server's answers: slot n holds the answer value for number n (1 to 150),
// "#"-parts number, name, description; an empty slot has not been looked up.
class CatalogueTable {
public:
    // Empty outside 1 to 150.
    QString Entry(qint32 number) const;
    // Ignored outside 1 to 150; kept as StoredCatalogueEntry has it.
    void SetEntry(qint32 number, const QString &entry);

    // The file text: the 150 entries joined by CR LF, no line break after the last.
    QString FileText() const;
    // Piece k of the text split at CR LF goes to slot k + 1 (as SetEntry keeps it), the first
    // 150 pieces; slots without a piece become empty.
    void SetFileText(const QString &text);

private:
    std::array<QString, CatalogueSlots> m_entries;
};

// Name and description of a component (ComponentCatalogue, "ki=") or a building
// (BuildingCatalogue, "si="). Number 0 is never asked; numbers outside 1 to 150 are asked
// every time and not kept.
CatalogueInfo LookupComponent(CataloguesState &catalogues, RequestChannel &channel, qint32 number);
CatalogueInfo LookupBuilding(CataloguesState &catalogues, RequestChannel &channel, qint32 number);

// Read both catalogue files from the data folder (a missing file is created empty; one that
// cannot be read leaves its catalogue as it was) and write them back, each replaced whole,
// so a failed save keeps the previous file.
void LoadCatalogues(CataloguesState &catalogues, const ClientSettings &settings);
void SaveCatalogues(const CataloguesState &catalogues, const ClientSettings &settings);
