#include "history/ui/frmStarHistory.h"

#include "history/HistoryStore.h"
#include "shell/ui/FormPlacement.h"
#include "shell/ui/GameLook.h"
#include "starmap/StarMapState.h"
#include "starmap/StarScans.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList Columns = {u"Время"_s, u"Владельцы"_s, u"Планеты"_s, u"Изменения"_s};

} // namespace

frmStarHistory::frmStarHistory(HistoryStore &store, const StarMapState &map, QWidget *owner)
    : QWidget(owner, Qt::Window), m_store(store), m_map(map) {
    setObjectName(u"frmStarHistory"_s);
    setWindowTitle(u"История звезды"_s);
    resize(900, 420);
    FormPlacement::CentreOver(*this, owner);

    lblStar = new QLabel(this);
    lblStar->setObjectName(u"lblStar"_s);
    // A star's name is the server's text, never markup.
    lblStar->setTextFormat(Qt::PlainText);
    lblStar->setFont(BoldFormFont());
    QPalette title = lblStar->palette();
    title.setColor(QPalette::WindowText, GameColours::Title);
    lblStar->setPalette(title);
    lstScans = new QTableWidget(0, int(Columns.size()), this);
    lstScans->setObjectName(u"lstScans"_s);
    lstScans->setHorizontalHeaderLabels(Columns);
    SetUpGameTable(lstScans);
    QHeaderView *header = lstScans->horizontalHeader();
    header->resizeSection(0, 120);
    header->resizeSection(1, 200);
    header->resizeSection(2, 90);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblStar);
    layout->addWidget(lstScans, 1);
    layout->addWidget(lblStatus);
}

void frmStarHistory::sShowStar(qint32 index) {
    lstScans->setRowCount(0);
    if (!m_map.StarList.Contains(index)) {
        lblStar->clear();
        lblStatus->setText(u"Звезда не выбрана."_s);
        return;
    }
    const StarRecord star = m_map.StarList[index];
    lblStar->setText(star.Name + u" ("_s + QString::number(star.Number) + u')');
    const QList<StarScan> scans = m_store.StarScans(star.Number, HistoryStore::MaxStarScans);
    if (scans.isEmpty()) {
        lblStatus->setText(m_store.Problem().isEmpty()
                               ? u"Сканов этой звезды нет: они сохраняются при каждом получении "
                                 u"сведений о звезде с сервера."_s
                               : u"История недоступна: "_s + m_store.Problem());
        return;
    }
    const QList<StarScanRow> rows = StarScanRows(scans);
    lstScans->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const StarScanRow &row = rows[r];
        const QString cells[] = {row.Time, row.Owners, row.Planets, row.Changes};
        for (int c = 0; c < int(std::size(cells)); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            lstScans->setItem(r, c, item);
        }
    }
    lblStatus->setText(scans.size() < HistoryStore::MaxStarScans
                           ? u"Сканов: %1."_s.arg(scans.size())
                           : u"Показаны последние %1 сканов."_s.arg(scans.size()));
}
