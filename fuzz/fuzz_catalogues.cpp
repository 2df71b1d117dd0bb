// The component and building catalogues: the answers "ki=" and "si=" and the two files
// "Buildlist.txt" and "Cmplist.txt", which must read back as they were written. Input: the
// answer, NUL, the file's bytes.
#include "FuzzSupport.h"

#include "base/FieldLimits.h"
#include "catalogues/Catalogues.h"

namespace {

// Every entry as the table keeps it: within its bounds and without a control character.
bool Stored(const CatalogueTable &table) {
    for (qint32 n = 1; n <= CatalogueSlots; ++n) {
        const QString entry = table.Entry(n);
        if (!IsStoredForm(entry, FieldLimits::CatalogueEntry, {}) ||
            entry.section(u'#', 1, 1).size() > FieldLimits::ItemName ||
            entry.section(u'#', 2, 2).size() > FieldLimits::ItemDescription)
            return false;
    }
    return true;
}

bool SameEntries(const CatalogueTable &a, const CatalogueTable &b) {
    for (qint32 n = 1; n <= CatalogueSlots; ++n) {
        if (a.Entry(n) != b.Entry(n))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> p = fuzz::Pieces(data, size, 2);
    const QString answer = fuzz::Answer(p[0]);

    {
        fuzz::FuzzClient client({answer, answer, answer});
        const CatalogueInfo component = LookupComponent(client.state, client.state.Channel, 12);
        const CatalogueInfo building = LookupBuilding(client.state, client.state.Channel, 7);
        FUZZ_CHECK(component.Name.size() + component.Description.size() <= answer.size());
        FUZZ_CHECK(building.Name.size() + building.Description.size() <= answer.size());
        FUZZ_CHECK(Stored(client.state.ComponentCatalogue) &&
                   Stored(client.state.BuildingCatalogue));
        // Outside the table: asked, never kept.
        LookupComponent(client.state, client.state.Channel, CatalogueSlots + 1);
        FUZZ_CHECK(client.state.ComponentCatalogue.Entry(CatalogueSlots + 1).isEmpty());
    }

    // In memory: the text of a table sets the same table.
    CatalogueTable table;
    table.SetFileText(fuzz::Answer(p[1]));
    FUZZ_CHECK(Stored(table));
    CatalogueTable again;
    again.SetFileText(table.FileText());
    FUZZ_CHECK(SameEntries(table, again));

    // Through the files of the data folder.
    fuzz::FuzzClient client;
    const QString components = client.state.DataFolder + ComponentCatalogueFile;
    const QString buildings = client.state.DataFolder + BuildingCatalogueFile;
    fuzz::WriteScratchFile(components, p[1]);
    fuzz::WriteScratchFile(buildings, p[0]);
    LoadCatalogues(client.state, client.state);
    const CatalogueTable loadedComponents = client.state.ComponentCatalogue;
    const CatalogueTable loadedBuildings = client.state.BuildingCatalogue;
    SaveCatalogues(client.state, client.state);
    client.state.ComponentCatalogue = CatalogueTable();
    client.state.BuildingCatalogue = CatalogueTable();
    LoadCatalogues(client.state, client.state);
    FUZZ_CHECK(SameEntries(client.state.ComponentCatalogue, loadedComponents));
    FUZZ_CHECK(SameEntries(client.state.BuildingCatalogue, loadedBuildings));
    QFile::remove(components);
    QFile::remove(buildings);
    return 0;
}
