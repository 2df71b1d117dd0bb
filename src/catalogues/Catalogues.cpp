#include "catalogues/Catalogues.h"

#include "base/Cp1251.h"
#include "base/DataFile.h"
#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "base/Settings.h"
#include "catalogues/CataloguesState.h"
#include "protocol/AnswerFields.h"
#include "protocol/Session.h"

#include <QFile>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString LineBreak = u"\r\n"_s;

bool InRange(qint32 number) {
    return number >= 1 && number <= CatalogueSlots;
}

CatalogueInfo Lookup(RequestChannel &channel, CatalogueTable &table, const QString &key,
                     qint32 number) {
    if (number == 0)
        return {};
    QString entry = table.Entry(number);
    // A slot is trusted only when it names its own number: a hand-edited or shifted file
    // must not put one item's name on another.
    if (entry.isEmpty() || ReadNumber(SplitField(entry, 1, u"#"_s, false)) != double(number)) {
        entry = StoredCatalogueEntry(
            GetField(GameRequest(channel, key + u'=' + QString::number(number)), key));
        table.SetEntry(number, entry);
    }
    return {SplitField(entry, 2, u"#"_s, false), SplitField(entry, 3, u"#"_s, false)};
}

void LoadFile(const QString &path, CatalogueTable &table) {
    QFile file(path);
    if (!file.exists()) {
        // First start: the empty file marks the catalogue as known to be empty.
        if (file.open(QIODevice::WriteOnly, DataFilePermissions))
            file.close();
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    table.SetFileText(DecodeCp1251(bytes));
}

void SaveFile(const ClientSettings &settings, const QString &name, const CatalogueTable &table) {
    // A failed save keeps the previous file; the catalogue is asked again when it is missing.
    SaveDataFile(settings, name, EncodeCp1251(table.FileText()));
}

} // namespace

QString StoredCatalogueEntry(QStringView entry) {
    // The number, the name and the description, each cut to its bound; the unused parts
    // behind them as they are, within the bound of the whole.
    const qsizetype limits[] = {FieldLimits::CatalogueEntry, FieldLimits::ItemName,
                                FieldLimits::ItemDescription};
    QString kept;
    qsizetype from = 0;
    for (int k = 0; k < 3 && from <= entry.size(); ++k) {
        qsizetype end = entry.indexOf(u'#', from);
        if (end < 0)
            end = entry.size();
        if (k > 0)
            kept += u'#';
        kept += CutField(entry.sliced(from, end - from), limits[k]);
        from = end + 1;
    }
    if (from <= entry.size())
        kept += CutField(entry.sliced(from - 1), FieldLimits::CatalogueEntry);
    return StoredField(kept, FieldLimits::CatalogueEntry, {});
}

QString CatalogueTable::Entry(qint32 number) const {
    return InRange(number) ? m_entries[size_t(number - 1)] : QString();
}

void CatalogueTable::SetEntry(qint32 number, const QString &entry) {
    if (InRange(number))
        m_entries[size_t(number - 1)] = StoredCatalogueEntry(entry);
}

QString CatalogueTable::FileText() const {
    QStringList pieces;
    pieces.reserve(CatalogueSlots);
    for (const QString &e : m_entries)
        pieces << e;
    return pieces.join(LineBreak);
}

void CatalogueTable::SetFileText(const QString &text) {
    // Only the first 150 pieces are looked at, however long the file.
    const QStringView all(text);
    qsizetype from = 0;
    for (qint32 k = 0; k < CatalogueSlots; ++k) {
        if (from > all.size()) {
            m_entries[size_t(k)].clear();
            continue;
        }
        qsizetype end = all.indexOf(LineBreak, from);
        if (end < 0)
            end = all.size();
        m_entries[size_t(k)] = StoredCatalogueEntry(all.sliced(from, end - from));
        from = end + LineBreak.size();
    }
}

CatalogueInfo LookupComponent(CataloguesState &catalogues, RequestChannel &channel, qint32 number) {
    return Lookup(channel, catalogues.ComponentCatalogue, u"ki"_s, number);
}

CatalogueInfo LookupBuilding(CataloguesState &catalogues, RequestChannel &channel, qint32 number) {
    return Lookup(channel, catalogues.BuildingCatalogue, u"si"_s, number);
}

void LoadCatalogues(CataloguesState &catalogues, const ClientSettings &settings) {
    if (settings.DataFolder.isEmpty())
        return;
    LoadFile(settings.DataFolder + ComponentCatalogueFile, catalogues.ComponentCatalogue);
    LoadFile(settings.DataFolder + BuildingCatalogueFile, catalogues.BuildingCatalogue);
}

void SaveCatalogues(const CataloguesState &catalogues, const ClientSettings &settings) {
    if (settings.DataFolder.isEmpty())
        return;
    SaveFile(settings, ComponentCatalogueFile, catalogues.ComponentCatalogue);
    SaveFile(settings, BuildingCatalogueFile, catalogues.BuildingCatalogue);
}
