#pragma once

#include "timeline/TimelineModel.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TimelineStrip;
struct CataloguesState;
struct FleetsState;
struct PlayerState;
struct Services;
struct SessionState;
struct TimelineState;

// What the timeline reads: the planets and their details, the own fleets, the names of what
// the queues build, the busy flag, the clock and the prompts; and its own state.
struct TimelineParts {
    const PlayerState &player;
    const FleetsState &fleets;
    const CataloguesState &catalogues;
    const SessionState &session;
    const Services &services;
    TimelineState &timeline;
};

// The window "События": every coming event the caches tell of, soonest first, with its
// countdown, its time of day, its fleet or planet and what happens; above the list a strip of
// the next 24 hours. It asks the server nothing. A double click (or Enter) on an event opens
// its section through OpenEvent; "Экспорт в календарь…" writes the events as an iCalendar
// file.
class frmTimeline : public QWidget {
    Q_OBJECT
public:
    frmTimeline(const TimelineParts &parts, QWidget *owner = nullptr);

    // Shows the event's section; null: nothing happens.
    std::function<void(const ComingEvent &)> OpenEvent;
    // Asks where the calendar goes, with the path to offer; an empty answer cancels. Null: the
    // file dialog.
    std::function<QString(const QString &suggested)> ChooseExportFile;

    TimelineModel &Model() { return m_model; }
    // Where the export is offered: the last export's folder, else the documents folder.
    QString SuggestedExportPath() const;
    // Writes the coming events to path; false (and a message) when it could not be written.
    bool ExportCalendar(const QString &path);

    TimelineStrip *Strip = nullptr;
    QTableView *lstEvents = nullptr;
    QPushButton *cmdExport = nullptr;
    QLabel *lblStatus = nullptr;

public Q_SLOTS:
    // Once a second: the events counted again, the list and the strip follow. Nothing while a
    // request runs: a list may be in whose load time is not.
    void sRePaintByTimer();
    // The file dialog, then the export.
    void ExportToCalendar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void OpenRow(int row);
    void ShowStatus();

    TimelineParts m_parts;
    TimelineModel m_model;
};
