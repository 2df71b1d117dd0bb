#include "history/ui/frmHistory.h"

#include "base/DataFile.h"
#include "base/UserPrompts.h"
#include "shell/ui/FormPlacement.h"
#include "shell/ui/GameLook.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor &Black = GameColours::Black;
const QColor &Navy = GameColours::Navy;
const QColor &Deep = GameColours::Deep;
const QColor &Lines = GameColours::Lines;
const QColor &Text = GameColours::Text;
const QColor &Title = GameColours::Title;
const QColor SeriesColours[] = {Text,
                                QColor(0, 255, 0),
                                Title,
                                QColor(255, 128, 64),
                                QColor(255, 255, 255),
                                QColor(255, 96, 200)};

struct Period {
    QString Caption;
    qint64 Seconds; // 0: all time
};
const Period Periods[] = {{u"За сутки"_s, 86400},
                          {u"За неделю"_s, 7 * 86400},
                          {u"За месяц"_s, 30 * 86400},
                          {u"За всё время"_s, 0}};

QString TimeText(double ms) {
    return QDateTime::fromMSecsSinceEpoch(qint64(ms)).toString(u"dd.MM.yyyy HH:mm"_s);
}

constexpr double MaxTicks = 8;
constexpr qint64 HourMs = 3'600'000;
constexpr qint64 DayMs = 24 * HourMs;

// The smallest of the steps (in units) that keeps the labels at most MaxTicks; beyond the
// list, the step that does.
qint64 StepFor(double units, std::initializer_list<qint64> steps) {
    for (qint64 step : steps) {
        if (units / double(step) <= MaxTicks)
            return step;
    }
    return qint64(std::ceil(units / MaxTicks));
}

// The first multiple of step at or after n.
qint64 AlignUp(qint64 n, qint64 step) {
    const qint64 rest = ((n % step) + step) % step;
    return rest == 0 ? n : n + step - rest;
}

void StyleAxis(QAbstractAxis *axis) {
    axis->setLabelsColor(Text);
    axis->setLinePenColor(Lines);
    axis->setGridLineColor(Lines);
    axis->setMinorGridLineColor(Deep);
}

} // namespace

QList<TimeTick> frmHistory::TimeTicks(qint64 fromMs, qint64 toMs) {
    QList<TimeTick> ticks;
    if (toMs <= fromMs)
        return ticks;
    std::set<QString> labels; // a clock put back for the winter would show an hour twice
    const auto add = [&](const QDateTime &at, const QString &format) {
        if (!at.isValid())
            return;
        const qint64 ms = at.toMSecsSinceEpoch();
        const QString label = at.toString(format);
        if (ms >= fromMs && ms <= toMs && labels.insert(label).second)
            ticks.append({ms, label});
    };
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMs);
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(toMs);
    const double span = double(toMs - fromMs);
    if (span <= 26.0 * double(HourMs)) {
        // Whole hours of each day the range touches (two or three days at most).
        const qint64 step = StepFor(span / double(HourMs), {1, 2, 3, 4, 6, 12});
        for (QDate day = from.date(); day <= to.date(); day = day.addDays(1)) {
            for (qint64 hour = 0; hour < 24; hour += step)
                add(QDateTime(day, QTime(int(hour), 0)), u"HH:mm"_s);
        }
    } else if (span <= 122.0 * double(DayMs)) {
        // Midnights on days counted from a fixed origin, so the labels stay as time goes on;
        // a week's step falls on Mondays.
        const qint64 step = StepFor(span / double(DayMs), {1, 2, 3, 5, 7, 10, 14, 15});
        for (qint64 jd = AlignUp(from.date().toJulianDay(), step); jd <= to.date().toJulianDay();
             jd += step)
            add(QDate::fromJulianDay(jd).startOfDay(), u"dd.MM"_s);
    } else {
        const auto monthIndex = [](const QDate &d) {
            return qint64(d.year()) * 12 + d.month() - 1;
        };
        const qint64 first = monthIndex(from.date());
        const qint64 last = monthIndex(to.date());
        const qint64 step = StepFor(double(last - first + 1), {1, 2, 3, 4, 6, 12});
        for (qint64 m = AlignUp(first, step); m <= last; m += step)
            add(QDate(int(m / 12), int(m % 12) + 1, 1).startOfDay(), u"MM.yyyy"_s);
    }
    std::sort(ticks.begin(), ticks.end(),
              [](const TimeTick &a, const TimeTick &b) { return a.Ms < b.Ms; });
    return ticks;
}

frmHistory::frmHistory(HistoryStore &store, QWidget *owner, UserPrompts *prompts,
                       std::function<qint64()> now)
    : QWidget(owner, Qt::Window), m_store(store), m_prompts(prompts), m_now(std::move(now)) {
    if (!m_now)
        m_now = [] {
            return QDateTime::currentSecsSinceEpoch();
        };
    setObjectName(u"frmHistory"_s);
    setWindowTitle(u"История"_s);
    resize(900, 560);
    FormPlacement::CentreOver(*this, owner);

    cmbSubject = new QComboBox(this);
    cmbSubject->setObjectName(u"cmbSubject"_s);
    cmbPeriod = new QComboBox(this);
    cmbPeriod->setObjectName(u"cmbPeriod"_s);
    for (const Period &p : Periods)
        cmbPeriod->addItem(p.Caption);
    cmbPeriod->setCurrentIndex(1);
    lstFigures = new QListWidget(this);
    lstFigures->setObjectName(u"lstFigures"_s);
    lstFigures->setFixedWidth(170);
    cmdPng = new QPushButton(u"Сохранить PNG..."_s, this);
    cmdCsv = new QPushButton(u"Сохранить CSV..."_s, this);
    lblValue = new QLabel(this);
    lblValue->setObjectName(u"lblValue"_s);

    m_chart = new QChart;
    m_chart->setBackgroundBrush(Black);
    m_chart->setBackgroundPen(QPen(Lines));
    m_chart->setPlotAreaBackgroundBrush(Deep);
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->setTitleBrush(Title);
    m_chart->legend()->setLabelColor(Text);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    chartView = new QChartView(m_chart, this);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setBackgroundBrush(Black);
    chartView->setMouseTracking(true);
    chartView->viewport()->setMouseTracking(true);
    chartView->viewport()->installEventFilter(this);

    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(u"Что показать:"_s, this));
    side->addWidget(cmbSubject);
    side->addWidget(cmbPeriod);
    side->addWidget(lstFigures, 1);
    side->addWidget(cmdPng);
    side->addWidget(cmdCsv);
    auto *main = new QVBoxLayout;
    main->addWidget(chartView, 1);
    main->addWidget(lblValue);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(main, 1);

    FillSubjects();
    FillFigures();
    Plot();
    connect(cmbSubject, qOverload<int>(&QComboBox::activated), this, [this] {
        FillFigures();
        Plot();
    });
    connect(cmbPeriod, qOverload<int>(&QComboBox::activated), this, [this] { Plot(); });
    connect(lstFigures, &QListWidget::itemChanged, this, [this] { Plot(); });
    connect(cmdPng, &QPushButton::clicked, this, [this] { Export(true); });
    connect(cmdCsv, &QPushButton::clicked, this, [this] { Export(false); });
}

void frmHistory::Export(bool png) {
    const QString path = png ? QFileDialog::getSaveFileName(this, u"Сохранить график"_s,
                                                            u"history.png"_s, u"PNG (*.png)"_s)
                             : QFileDialog::getSaveFileName(this, u"Сохранить данные"_s,
                                                            u"history.csv"_s, u"CSV (*.csv)"_s);
    if (path.isEmpty())
        return;
    if (!(png ? SavePng(path) : SaveCsv(path)) && m_prompts)
        m_prompts->Message(u"Не удалось сохранить файл "_s + path, u"История"_s,
                           PromptIcon::Warning);
}

void frmHistory::FillSubjects() {
    const int chosen = cmbSubject->currentIndex();
    cmbSubject->clear();
    cmbSubject->addItem(u"Игрок"_s);
    m_planets = m_store.Planets();
    for (const HistoryPlanet &p : m_planets)
        cmbSubject->addItem(u"%1:%2 (%3)"_s.arg(p.Name).arg(p.Number).arg(p.Star));
    cmbSubject->setCurrentIndex(chosen > 0 && chosen < cmbSubject->count() ? chosen : 0);
}

void frmHistory::FillFigures() {
    m_figuresSubject = cmbSubject->currentIndex();
    const bool planet = m_figuresSubject > 0;
    const QSignalBlocker block(lstFigures);
    lstFigures->clear();
    bool first = true;
    for (const HistoryFigure &f : HistoryFigures()) {
        if (f.Planet != planet)
            continue;
        auto *item = new QListWidgetItem(f.Caption, lstFigures);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(first ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, f.Column);
        first = false;
    }
}

void frmHistory::Replot() {
    FillSubjects();
    Plot();
}

void frmHistory::Plot() {
    if (m_figuresSubject != cmbSubject->currentIndex())
        FillFigures();
    m_chart->removeAllSeries();
    // A removed axis is the caller's to delete; each plot would leak two otherwise.
    for (QAbstractAxis *axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    lblValue->clear();

    const Period &period = Periods[qBound(0, cmbPeriod->currentIndex(), 3)];
    const qint64 now = m_now();
    const qint64 from = period.Seconds > 0 ? now - period.Seconds : 0;
    const int subject = cmbSubject->currentIndex();
    const HistoryPlanet planet = subject > 0 ? m_planets.value(subject - 1) : HistoryPlanet{};
    m_chart->setTitle(subject > 0 ? cmbSubject->currentText() : u"Игрок"_s);

    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    StyleAxis(x);
    auto *y = new QValueAxis;
    y->setLabelFormat(u"%.0f"_s);
    StyleAxis(y);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);

    double minX = 0, minY = 0, maxY = 0;
    bool any = false;
    int colour = 0;
    for (int i = 0; i < lstFigures->count(); ++i) {
        const QListWidgetItem *item = lstFigures->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const HistoryFigure &figure = HistoryFigures()[item->data(Qt::UserRole).toInt()];
        const QList<QPointF> points = m_store.Series(figure, from, planet);
        auto *series = new QLineSeries;
        series->setName(figure.Caption);
        series->setPen(QPen(SeriesColours[colour++ % std::size(SeriesColours)], 1.5));
        series->replace(points);
        m_chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        for (const QPointF &p : points) {
            if (!any) {
                minX = p.x();
                minY = maxY = p.y();
                any = true;
            }
            minX = qMin(minX, p.x());
            minY = qMin(minY, p.y());
            maxY = qMax(maxY, p.y());
        }
    }
    // The axis spans the whole period up to now (all time: from the first value), so a day
    // reads in hours and a week or a month in days however little of it has values.
    const qint64 nowMs = now * 1000;
    qint64 fromMs = nowMs - (period.Seconds > 0 ? period.Seconds : 86400) * 1000;
    if (period.Seconds == 0 && any && minX < double(nowMs))
        fromMs = qMin(fromMs, qint64(qMax(0.0, minX)));
    x->setStartValue(double(fromMs));
    for (const TimeTick &tick : TimeTicks(fromMs, nowMs))
        x->append(tick.Label, double(tick.Ms));
    x->setRange(double(fromMs), double(nowMs));
    if (any) {
        const double pad = qMax(1.0, (maxY - minY) * 0.05);
        y->setRange(minY - pad, maxY + pad);
    } else {
        lblValue->setText(m_store.Problem().isEmpty()
                              ? u"Нет данных за этот срок"_s
                              : u"История недоступна: "_s + m_store.Problem());
    }
}

bool frmHistory::eventFilter(QObject *watched, QEvent *event) {
    if (watched == chartView->viewport() && event->type() == QEvent::MouseMove) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        if (m_chart->plotArea().contains(at))
            ShowValuesAt(m_chart->mapToValue(at).x());
    }
    return QWidget::eventFilter(watched, event);
}

void frmHistory::ShowValuesAt(double ms) {
    // The stored point nearest in time of each figure: the mouse is rarely on one exactly.
    QString text;
    double shownTime = -1;
    for (const QLineSeries *s : Series()) {
        if (s->count() == 0)
            continue;
        const QList<QPointF> points = s->points();
        const auto at = std::lower_bound(points.begin(), points.end(), ms,
                                         [](const QPointF &p, double x) { return p.x() < x; });
        QPointF best = at == points.end() ? points.last() : *at;
        if (at != points.begin() && at != points.end() && ms - (at - 1)->x() < at->x() - ms)
            best = *(at - 1);
        if (shownTime < 0)
            shownTime = best.x();
        text += u"   "_s + s->name() + u": "_s + QString::number(qint64(best.y()));
    }
    if (shownTime >= 0)
        lblValue->setText(TimeText(shownTime) + text);
}

QCategoryAxis *frmHistory::TimeAxis() const {
    const QList<QAbstractAxis *> axes = m_chart->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(axes.first());
}

QList<QLineSeries *> frmHistory::Series() const {
    QList<QLineSeries *> out;
    for (QAbstractSeries *s : m_chart->series()) {
        if (auto *line = qobject_cast<QLineSeries *>(s))
            out.append(line);
    }
    return out;
}

QString frmHistory::CsvText() const {
    const QList<QLineSeries *> series = Series();
    std::map<qint64, std::vector<QString>> rows;
    for (int i = 0; i < series.size(); ++i) {
        for (const QPointF &p : series[i]->points()) {
            std::vector<QString> &row = rows[qint64(p.x())];
            row.resize(size_t(series.size()));
            row[size_t(i)] = QString::number(qint64(p.y()));
        }
    }
    QString text = u"Время"_s;
    for (const QLineSeries *s : series)
        text += u';' + s->name();
    text += u"\r\n"_s;
    for (const auto &[ms, values] : rows) {
        text += QDateTime::fromMSecsSinceEpoch(ms).toString(u"yyyy-MM-dd HH:mm:ss"_s);
        for (const QString &v : values)
            text += u';' + v;
        text += u"\r\n"_s;
    }
    return text;
}

bool frmHistory::SavePng(const QString &path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!chartView->grab().save(&buffer, "PNG"))
        return false;
    return ReplaceExportFile(path, bytes) == 0;
}

bool frmHistory::SaveCsv(const QString &path) {
    return ReplaceExportFile(path, CsvText().toUtf8()) == 0;
}
