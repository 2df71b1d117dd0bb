#include "timeline/ui/frmTimeline.h"

#include "base/Clock.h"
#include "base/DataFile.h"
#include "base/Services.h"
#include "base/UserPrompts.h"
#include "protocol/SessionState.h"
#include "shell/ui/GameLook.h"
#include "timeline/TimelineState.h"
#include "timeline/ui/TimelineStrip.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString FileName = u"galvor-events.ics"_s;
const QString WindowTitle = u"События"_s;

} // namespace

frmTimeline::frmTimeline(const TimelineParts &parts, QWidget *owner)
    : QWidget(owner, Qt::Window), m_parts(parts) {
    setObjectName(u"frmTimeline"_s);
    setWindowTitle(WindowTitle);
    resize(860, 520);

    auto *caption = new QLabel(u"Ближайшие сутки"_s, this);
    caption->setStyleSheet(u"QLabel { color: rgb(200,184,0); font-weight: bold; }"_s);
    cmdExport = new QPushButton(u"Экспорт в календарь…"_s, this);
    cmdExport->setObjectName(u"cmdExport"_s);
    Strip = new TimelineStrip(m_model, this);

    lstEvents = new QTableView(this);
    lstEvents->setObjectName(u"lstEvents"_s);
    lstEvents->setModel(&m_model);
    SetUpGameTable(lstEvents);
    QHeaderView *header = lstEvents->horizontalHeader();
    header->resizeSection(TimelineModel::CountdownColumn, 96);
    header->resizeSection(TimelineModel::TimeColumn, 130);
    header->resizeSection(TimelineModel::PlaceColumn, 240);
    lstEvents->installEventFilter(this);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(caption);
    top->addStretch(1);
    top->addWidget(cmdExport);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Strip);
    layout->addWidget(lstEvents, 1);
    layout->addWidget(lblStatus);

    connect(lstEvents, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { OpenRow(index.row()); });
    connect(cmdExport, &QPushButton::clicked, this, &frmTimeline::ExportToCalendar);
    connect(Strip, &TimelineStrip::MarkClicked, this, [this](int row) {
        lstEvents->selectRow(row);
        lstEvents->scrollTo(m_model.index(row, 0));
    });
    sRePaintByTimer();
}

void frmTimeline::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    sRePaintByTimer();
}

void frmTimeline::sRePaintByTimer() {
    if (m_parts.session.sCancelTrue())
        return;
    m_model.Update(
        ComingEvents(m_parts.player, m_parts.fleets, m_parts.catalogues, m_parts.services),
        m_parts.services.clock.LocalDateTime());
    Strip->update();
    ShowStatus();
}

void frmTimeline::ShowStatus() {
    const auto &rows = m_model.Rows();
    if (rows.empty()) {
        lblStatus->setText(u"Событий нет: ни один флот не в пути, а очереди видны только у "
                           u"планет, чьи данные загружены (монитор производства собирает их "
                           u"со всех планет)."_s);
        return;
    }
    qsizetype fleets = 0;
    for (const TimelineRow &row : rows)
        fleets += IsFleetEvent(row.Event.Kind) ? 1 : 0;
    lblStatus->setText(u"Событий: %1 (флоты: %2, планеты: %3). Двойной щелчок открывает "
                       u"раздел события."_s.arg(rows.size())
                           .arg(fleets)
                           .arg(qsizetype(rows.size()) - fleets));
}

void frmTimeline::OpenRow(int row) {
    if (row < 0 || row >= int(m_model.Rows().size()) || !OpenEvent)
        return;
    // A copy: opening a section may load the lists and so change the rows.
    const ComingEvent event = m_model.Rows()[size_t(row)].Event;
    OpenEvent(event);
}

bool frmTimeline::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lstEvents && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenRow(lstEvents->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString frmTimeline::SuggestedExportPath() const {
    QString folder = m_parts.timeline.ExportFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(FileName);
}

void frmTimeline::ExportToCalendar() {
    const QString suggested = SuggestedExportPath();
    const QString path = ChooseExportFile
                             ? ChooseExportFile(suggested)
                             : QFileDialog::getSaveFileName(this, u"Экспорт в календарь"_s,
                                                            suggested, u"iCalendar (*.ics)"_s);
    if (!path.isEmpty())
        ExportCalendar(path);
}

bool frmTimeline::ExportCalendar(const QString &path) {
    // The events as they are this moment, not as the last tick saw them. The file is the
    // player's, where they chose: it keeps the desktop's usual permissions.
    sRePaintByTimer();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray text =
        m_parts.timeline.Calendar.Text(m_model.Rows(), m_parts.services.clock.LocalDateTime());
    if (ReplaceExportFile(absolute, text) != 0) {
        m_parts.services.prompts.Message(u"Не удалось записать файл "_s + absolute, WindowTitle,
                                         PromptIcon::Warning);
        return false;
    }
    m_parts.timeline.ExportFolder = QFileInfo(absolute).absolutePath();
    return true;
}
