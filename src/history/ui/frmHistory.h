#pragma once

#include "history/HistoryStore.h"

#include <QWidget>

#include <functional>

class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QListWidget;
class QPushButton;
class UserPrompts;

// A label of the time axis and where it stands (milliseconds since 1970).
struct TimeTick {
    qint64 Ms = 0;
    QString Label;
    bool operator==(const TimeTick &) const = default;
};

// The window "История": chosen figures of the player or of one planet over the last day,
// week, month or all time, plotted from the history database; the value under the mouse in
// the line below; the chart saved as PNG and the data as CSV.
class frmHistory : public QWidget {
    Q_OBJECT
public:
    // prompts tells of a failed export (null: nobody); now: seconds since 1970 that the
    // periods count back from.
    frmHistory(HistoryStore &store, QWidget *owner, UserPrompts *prompts = nullptr,
               std::function<qint64()> now = {});

    // Rereads the planets and plots the chosen figures again.
    void Replot();

    QChart *Chart() const { return m_chart; }
    QList<QLineSeries *> Series() const;
    // The plotted data: a header of the figures, then one line per time.
    QString CsvText() const;
    bool SavePng(const QString &path);
    bool SaveCsv(const QString &path);
    // The line under the chart (the mouse moving over it shows there): the stored time
    // nearest to ms and each plotted figure's value at it.
    void ShowValuesAt(double ms);
    // The time axis of the plot.
    QCategoryAxis *TimeAxis() const;

    // The labels of a time axis from fromMs to toMs in local time, at most about eight, on
    // whole hours ("HH:mm") up to a day, on midnights ("dd.MM") up to four months, on the
    // first of a month ("MM.yyyy") beyond; each distinct.
    static QList<TimeTick> TimeTicks(qint64 fromMs, qint64 toMs);

    QComboBox *cmbSubject = nullptr; // the player, then each planet
    QComboBox *cmbPeriod = nullptr;
    QListWidget *lstFigures = nullptr;
    QChartView *chartView = nullptr;
    QLabel *lblValue = nullptr;
    QPushButton *cmdPng = nullptr;
    QPushButton *cmdCsv = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillSubjects();
    void FillFigures();
    void Plot();

    void Export(bool png);

    HistoryStore &m_store;
    UserPrompts *m_prompts = nullptr;
    std::function<qint64()> m_now;
    QChart *m_chart = nullptr;
    QList<HistoryPlanet> m_planets;
    int m_figuresSubject = -1; // the subject whose figures the list holds
};
