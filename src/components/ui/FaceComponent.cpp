#include "components/ui/FaceComponent.h"

#include "base/AppInfo.h"
#include "base/Clock.h"
#include "components/ui/CanvasWidget.h"

#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QMetaObject>
#include <QShortcut>
#include <QToolTip>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The game's palette.
constexpr WinColor Black = WinRgb(0, 0, 0);
constexpr WinColor Navy = WinRgb(0, 0, 128);
constexpr WinColor DeepNavy = WinRgb(0, 0, 64);
constexpr WinColor Lines = WinRgb(64, 76, 110);
constexpr WinColor TextColour = WinRgb(0, 200, 255);
constexpr WinColor LabelColour = WinRgb(0, 150, 190);
constexpr WinColor Running = WinRgb(0, 255, 0);
constexpr WinColor Title = WinRgb(200, 184, 0);
constexpr WinColor Alarm = WinRgb(255, 64, 64);

const QString FontName = u"Tahoma"_s;

// Layout, in logical pixels of FormCanvas.
constexpr int HeaderHeight = 34;
constexpr int ColumnWidth = 196;
constexpr int ColumnMargin = 10;
constexpr int PlanetListHeight = 22;
constexpr int MenuTop = HeaderHeight + ColumnMargin + PlanetListHeight + 12;
constexpr int EntryHeight = 24;
constexpr int EntryPitch = 28;
constexpr int SectionGap = 6;
constexpr int StatusHeight = 24;
constexpr int RowHeight = 18;
constexpr int GradientSteps = 48;
// What "Клиент в режиме ожидания... (12345 KB)" takes in the status line.
constexpr float StatusTextRoom = 260;

WinColor Blend(WinColor a, WinColor b, float t) {
    auto channel = [&](int shift) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        return quint32(ca + (cb - ca) * t + 0.5f) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

const QString PlanetListStyle =
    u"QComboBox { background: #000040; color: #00C8FF; border: 1px solid #404C6E;"
    " padding: 1px 6px; font: bold 12px \"Tahoma\"; }"
    " QComboBox:hover { border-color: #00C8FF; }"
    " QComboBox QAbstractItemView { background: #000000; color: #00C8FF;"
    " selection-background-color: #000080; selection-color: #C8B800;"
    " border: 1px solid #404C6E; }"_s;

} // namespace

FaceComponent::FaceComponent(QObject *parent) : QObject(parent) {}

FaceComponent::~FaceComponent() = default;

const std::array<FaceComponent::MenuEntry, 8> &FaceComponent::MenuEntries() {
    // Grouped by what the player does: the planet, space, talk, the web.
    static const std::array<MenuEntry, 8> entries{{
        {1, u"Обзор"_s},
        {6, u"Строительство"_s},
        {8, u"Монитор"_s},
        {2, u"Карта"_s},
        {3, u"Флот"_s},
        {4, u"Сообщения"_s},
        {11, u"Гиперсвязь"_s},
        {5, u"Браузер"_s},
    }};
    return entries;
}

QString FaceComponent::NumberText(qint32 v) {
    const QString digits = QString::number(qAbs(qint64(v)));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u' ';
        grouped += digits[i];
    }
    return v < 0 ? u'-' + grouped : grouped;
}

QString FaceComponent::EntryKeyText(int section) {
    const auto &entries = MenuEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Section == section)
            return u"Alt+%1"_s.arg(i + 1);
    return {};
}

void FaceComponent::SetMainForm(QObject *mainForm) {
    // Let go of the old window while it is whole: its canvas's last events, sent while it is
    // destroyed, must not reach a filter that would look at it as a canvas.
    if (m_formCanvas)
        m_formCanvas->removeEventFilter(this);
    for (const QPointer<QShortcut> &key : m_sectionKeys)
        delete key.data();
    m_sectionKeys.clear();
    m_mainForm = mainForm;
    // Alt+1 … Alt+8 choose the entries of the menu from the top, as a click does.
    if (auto *window = qobject_cast<QWidget *>(mainForm)) {
        for (const MenuEntry &entry : MenuEntries()) {
            auto *key = new QShortcut(QKeySequence(EntryKeyText(entry.Section)), window);
            key->setObjectName(u"SectionKey%1"_s.arg(entry.Section));
            connect(key, &QShortcut::activated, this, [this, section = entry.Section] {
                m_selected = section;
                RepaintFace();
                InvokeSendEvent(section);
            });
            m_sectionKeys.push_back(key);
        }
    }
    m_formCanvas = nullptr;
    m_sectionArea = nullptr;
    m_planetList = nullptr;
    m_statusStrip = nullptr;
    FindParts();
}

void FaceComponent::SetNewMessageCount(qint32 count) {
    if (count == m_newMessages)
        return;
    m_newMessages = count;
    // A paint of the canvas calls RepaintFace; after a planet change it merges with the
    // RepaintFace that follows.
    FindParts();
    if (m_formCanvas)
        m_formCanvas->update();
}

void FaceComponent::SetSurfaceComponent(DrawingSurfaceComponent *surface) {
    m_surface = surface;
}

// The main window may build its parts after handing itself over, so missing ones are looked
// up again on every use.
void FaceComponent::FindParts() {
    if (!m_mainForm)
        return;
    if (!m_formCanvas) {
        m_formCanvas = m_mainForm->findChild<CanvasWidget *>(u"FormCanvas"_s);
        // The main window reports moves only; the highlight must also go when the mouse leaves.
        if (m_formCanvas)
            m_formCanvas->installEventFilter(this);
    }
    if (!m_sectionArea)
        m_sectionArea = m_mainForm->findChild<QWidget *>(u"fWinFace"_s);
    if (!m_planetList) {
        m_planetList = m_mainForm->findChild<QComboBox *>(u"cmbPlanetList"_s);
        // Dressed to match the frame, unless the window styled it itself.
        if (m_planetList && m_planetList->styleSheet().isEmpty())
            m_planetList->setStyleSheet(PlanetListStyle);
    }
    if (!m_statusStrip) {
        auto *strip = m_mainForm->findChild<CanvasWidget *>(u"fTabBott"_s);
        m_statusStrip = strip;
        // A resize clears the strip's canvas; draw the status line again at once.
        if (strip) {
            connect(strip, &CanvasWidget::resized, this, &FaceComponent::StatusStripResized,
                    Qt::UniqueConnection);
            // The connection indicator explains itself in a tooltip.
            m_statusStrip->installEventFilter(this);
        }
    }
}

QSize FaceComponent::FormSize() const {
    return m_formCanvas ? m_formCanvas->size() : QSize();
}

int FaceComponent::StatusTop() const {
    const int height = FormSize().height();
    const int strip =
        m_statusStrip && m_statusStrip->height() > 0 ? m_statusStrip->height() : StatusHeight;
    return qMax(0, height - strip);
}

QRectF FaceComponent::MenuEntryRect(int section) const {
    const auto &entries = MenuEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Section == section)
            return QRectF(ColumnMargin, MenuTop + int(i) * EntryPitch,
                          ColumnWidth - 2 * ColumnMargin, EntryHeight);
    return {};
}

QRect FaceComponent::SectionRect() const {
    const QSize size = FormSize();
    const int left = ColumnWidth + SectionGap;
    const int top = HeaderHeight + SectionGap;
    return QRect(left, top, qMax(0, size.width() - left - SectionGap),
                 qMax(0, StatusTop() - top - SectionGap));
}

QRect FaceComponent::PlanetListRect() const {
    return QRect(ColumnMargin, HeaderHeight + ColumnMargin, ColumnWidth - 2 * ColumnMargin,
                 PlanetListHeight);
}

void FaceComponent::ResizeFace() {
    FindParts();
    if (m_sectionArea)
        m_sectionArea->setGeometry(SectionRect());
    if (m_planetList)
        m_planetList->setGeometry(PlanetListRect());
}

int FaceComponent::VisibleSection() const {
    if (!m_sectionArea)
        return 0;
    for (const QObject *child : m_sectionArea->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        const QString tag = child->property("Tag").toString();
        if (w && !w->isHidden() && tag.startsWith(u"%m%"_s))
            return tag.mid(3).toInt();
    }
    return 0;
}

int FaceComponent::EntryAt(float x, float y) const {
    for (const MenuEntry &entry : MenuEntries())
        if (MenuEntryRect(entry.Section).contains(QPointF(x, y)))
            return entry.Section;
    return 0;
}

void FaceComponent::DrawCaption(SurfaceHandle s, const QString &text, float x, float y, float size,
                                WinColor colour, float right, float bottom) {
    m_surface->SetTextColor(s, colour);
    m_surface->DrawText(s, text, x, y, right, bottom, FontName, size, false, true, false);
}

void FaceComponent::RepaintFace() {
    FindParts();
    // The highlighted entry follows the section on show, also one chosen without the menu
    // (at start, from a browser entry of the main menu).
    if (const int shown = VisibleSection())
        m_selected = shown;
    auto *formCanvas = qobject_cast<CanvasWidget *>(m_formCanvas.data());
    if (!m_surface || !formCanvas)
        return;
    WindowCanvas &canvas = formCanvas->Canvas;
    const QSize size = FormSize();
    canvas.Resize(size.width(), size.height(), formCanvas->devicePixelRatioF());
    qint32 first = 0, second = 0;
    const SurfaceHandle s = m_surface->CreateSurface(first, &canvas, second, size.width(),
                                                     size.height(), Black, TextColour);
    if (!s)
        return;
    const int width = size.width();

    // Title band: navy fading into black towards the right.
    for (int i = 0; i < GradientSteps; ++i) {
        const float x1 = float(width) * float(i) / GradientSteps;
        const float x2 = float(width) * float(i + 1) / GradientSteps;
        m_surface->FillRectangle(s, x1, 0, x2, HeaderHeight,
                                 Blend(Navy, Black, float(i) / (GradientSteps - 1)));
    }
    m_surface->DrawLine(s, 0, HeaderHeight - 1, float(width), HeaderHeight - 1, Lines, 2);
    DrawCaption(s, AppTitle, 14, 8, 14, Title);
    const float titleRight = 14 + m_surface->MeasureText(AppTitle, FontName, 14, true);
    const QString version = u"v"_s + AppVersion;
    const float versionWidth = m_surface->MeasureText(version, FontName, 12, true);
    DrawCaption(s, version, float(width) - versionWidth - 12, 10, 12, Lines);

    // Left column.
    m_surface->FillRectangle(s, 0, HeaderHeight, ColumnWidth, float(StatusTop()), DeepNavy);
    m_surface->DrawLine(s, ColumnWidth, HeaderHeight, ColumnWidth, float(StatusTop()), Lines, 1);
    DrawMenu(s);
    DrawValues(s, MenuTop + int(MenuEntries().size()) * EntryPitch + 8);

    // Frame around the section area, with the chosen section's name on the title band.
    const QRect area = SectionRect();
    if (area.width() > 0 && area.height() > 0)
        m_surface->DrawRectangle(s, float(area.left() - 1), float(area.top() - 1),
                                 float(area.right() + 2), float(area.bottom() + 2), Lines);
    for (const MenuEntry &entry : MenuEntries())
        if (entry.Section == m_selected)
            DrawCaption(s, entry.Caption, qMax(float(area.left() + 4), titleRight + 24), 10, 13,
                        TextColour);

    m_surface->CopyToWindow(s, &canvas, width, size.height(), 0, 0);
    m_surface->ReleaseSurface(first, s, second);
    RepaintStatus();
}

void FaceComponent::DrawMenu(SurfaceHandle s) {
    for (const MenuEntry &entry : MenuEntries()) {
        const QRectF r = MenuEntryRect(entry.Section);
        const bool selected = entry.Section == m_selected;
        const bool pressed = entry.Section == m_pressed;
        const bool hovered = entry.Section == m_hovered;
        const WinColor fill = pressed ? Lines : (selected || hovered) ? Navy : Black;
        const WinColor border = hovered ? TextColour : selected ? Title : Lines;
        m_surface->FillRectangle(s, float(r.left()), float(r.top()), float(r.right()),
                                 float(r.bottom()), fill);
        m_surface->DrawRectangle(s, float(r.left()), float(r.top()), float(r.right()),
                                 float(r.bottom()), border);
        if (selected)
            m_surface->FillRectangle(s, float(r.left() + 2), float(r.top() + 3),
                                     float(r.left() + 5), float(r.bottom() - 3), Title);
        const float textTop = float(r.top()) + (EntryHeight - 15) / 2.0f;
        DrawCaption(s, entry.Caption, float(r.left()) + 12, textTop, 13,
                    selected ? Title : TextColour, float(r.right()) - 4, float(r.bottom()));
        if (entry.Section == 4 && m_newMessages > 0) {
            const QString count = NumberText(m_newMessages);
            const float w = m_surface->MeasureText(count, FontName, 13, true);
            DrawCaption(s, count, float(r.right()) - 8 - w, textTop, 13, Running);
        }
    }
}

void FaceComponent::DrawBand(SurfaceHandle s, int top, const QString &title) {
    m_surface->FillRectangle(s, ColumnMargin, float(top), ColumnWidth - ColumnMargin,
                             float(top + RowHeight), Lines);
    DrawCaption(s, title, ColumnMargin + 6, float(top + 2), 12, Title);
}

void FaceComponent::DrawValueRow(SurfaceHandle s, int top, const QString &label,
                                 const QString &value, WinColor valueColour) {
    const float right = ColumnWidth - ColumnMargin - 6;
    const float w = m_surface->MeasureText(value, FontName, 12, true);
    DrawCaption(s, label, ColumnMargin + 6, float(top + 2), 12, LabelColour, right - w - 6,
                float(top + RowHeight));
    DrawCaption(s, value, right - w, float(top + 2), 12, valueColour);
    m_surface->DrawLine(s, ColumnMargin, float(top + RowHeight), ColumnWidth - ColumnMargin,
                        float(top + RowHeight), Navy, 1);
}

void FaceComponent::DrawValues(SurfaceHandle s, int top) {
    // The planet's values have no fixed meaning for the client, so they carry neutral names.
    DrawBand(s, top, u"ПЛАНЕТА"_s);
    top += RowHeight + 2;
    for (int i = 0; i < 6; ++i, top += RowHeight)
        DrawValueRow(s, top, u"Параметр %1"_s.arg(i + 1), NumberText(m_values[size_t(i)]),
                     TextColour);
    top += 6;
    DrawBand(s, top, u"ИГРОК"_s);
    top += RowHeight + 2;
    DrawValueRow(s, top, u"Ic"_s, NumberText(m_values[6]), TextColour);
    top += RowHeight;
    DrawValueRow(s, top, u"Cr"_s, NumberText(m_values[7]), TextColour);
    top += RowHeight;
    DrawValueRow(s, top, u"Новые сообщения"_s, NumberText(m_newMessages),
                 m_newMessages > 0 ? Running : TextColour);
}

void FaceComponent::RepaintStatus() {
    FindParts();
    auto *strip = qobject_cast<CanvasWidget *>(m_statusStrip.data());
    if (!m_surface || !strip)
        return;
    WindowCanvas &canvas = strip->Canvas;
    const QSize size = strip->size();
    canvas.Resize(size.width(), size.height(), strip->devicePixelRatioF());
    qint32 first = 0, second = 0;
    const SurfaceHandle s = m_surface->CreateSurface(first, &canvas, second, size.width(),
                                                     size.height(), Black, TextColour);
    if (!s)
        return;
    const float width = float(size.width());
    m_surface->FillRectangle(s, 0, 0, width, float(size.height()), DeepNavy);
    m_surface->DrawLine(s, 0, 0, width, 0, Lines, 1);
    const float textTop = (float(size.height()) - 15.0f) / 2.0f;
    const float bottom = float(size.height());
    // Right to left: the clock, the connection indicator, a recent notice, the status text.
    const QString time = Now().time().toString(u"HH:mm:ss"_s);
    const float timeWidth = m_surface->MeasureText(time, FontName, 12, true);
    const float timeLeft = width - timeWidth - 10;
    DrawCaption(s, time, timeLeft, textTop, 12, Running);
    m_surface->DrawLine(s, timeLeft - 10, 4, timeLeft - 10, bottom - 4, Lines, 1);

    // Before the first request there is nothing to tell.
    float statusRight = timeLeft - 16;
    m_connectionRect = QRectF();
    const QString connection = ConnectionText();
    if (!connection.isEmpty()) {
        const float connectionWidth = m_surface->MeasureText(connection, FontName, 12, true);
        const float connectionLeft = qMax(10.0f, timeLeft - 20 - connectionWidth);
        DrawCaption(s, connection, connectionLeft, textTop, 12,
                    m_connection.Connected ? Running : Alarm, timeLeft - 16, bottom);
        m_connectionRect = QRectF(connectionLeft - 6, 0, timeLeft - connectionLeft, bottom);
        m_surface->DrawLine(s, connectionLeft - 10, 4, connectionLeft - 10, bottom - 4, Lines, 1);
        statusRight = connectionLeft - 16;
    }
    const bool noticeShown =
        !m_notice.isEmpty() && m_noticeAt.isValid() && m_noticeAt.secsTo(Now()) < NoticeSeconds;
    if (noticeShown) {
        // The notice may say which setting to mend, so it takes what it needs, but leaves the
        // status text the room of its busy and idle words, or half when the strip is narrow.
        const float room = qMax((statusRight - 10) / 2, statusRight - 10 - StatusTextRoom);
        const float noticeWidth = qMin(room, m_surface->MeasureText(m_notice, FontName, 12, true));
        const float noticeLeft = statusRight - noticeWidth;
        DrawCaption(s, m_notice, noticeLeft, textTop, 12, Title, statusRight, bottom);
        statusRight = noticeLeft - 12;
    }
    DrawCaption(s, m_statusText, 10, textTop, 12, TextColour, statusRight, bottom);
    m_surface->CopyToWindow(s, &canvas, size.width(), size.height(), 0, 0);
    m_surface->ReleaseSurface(first, s, second);
}

void FaceComponent::StatusStripResized() {
    RepaintStatus();
}

void FaceComponent::SetStatusText(const QString &text) {
    m_statusText = text;
    RepaintStatus();
}

void FaceComponent::FaceTick() {
    RepaintStatus();
}

void FaceComponent::SetConnectionStatus(const ConnectionStatus &status) {
    m_connection = status;
    RepaintStatus();
}

void FaceComponent::ShowNotice(const QString &text) {
    m_notice = text;
    m_noticeAt = Now();
    RepaintStatus();
}

QDateTime FaceComponent::Now() const {
    return m_clock ? m_clock->LocalDateTime() : QDateTime::currentDateTime();
}

QString FaceComponent::ConnectionText() const {
    if (!m_connection.Known)
        return {};
    if (m_connection.Connected)
        return u"\u25CF на связи"_s;
    return u"\u25CF нет связи с "_s + m_connection.DownSince.time().toString(u"HH:mm"_s);
}

namespace {

// "5 с", "3 мин 20 с", "2 ч 5 мин": how long ago, in the words of a status line.
QString AgoText(qint64 seconds) {
    seconds = qMax<qint64>(0, seconds);
    if (seconds < 60)
        return u"%1 с"_s.arg(seconds);
    if (seconds < 3600)
        return u"%1 мин %2 с"_s.arg(seconds / 60).arg(seconds % 60);
    return u"%1 ч %2 мин"_s.arg(seconds / 3600).arg(seconds / 60 % 60);
}

} // namespace

QString FaceComponent::ConnectionTip(const QDateTime &now) const {
    const ConnectionStatus &c = m_connection;
    QString tip = c.Connected ? u"На связи: последний запрос выполнен"_s
                              : u"Нет связи с "_s + c.DownSince.toString(u"dd.MM.yyyy HH:mm:ss"_s);
    if (c.LastFailureAt.isValid())
        tip += u"\nПоследний сбой: "_s + AgoText(c.LastFailureAt.secsTo(now)) +
               u" назад\nСервер: "_s + c.LastHost + u"\nЧто не удалось: "_s + c.LastFailure;
    return tip;
}

void FaceComponent::SetHovered(int section) {
    if (section == m_hovered)
        return;
    m_hovered = section;
    if (m_formCanvas) {
        if (section)
            m_formCanvas->setCursor(Qt::PointingHandCursor);
        else
            m_formCanvas->unsetCursor();
    }
    RepaintFace();
}

bool FaceComponent::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_formCanvas && event->type() == QEvent::Leave)
        SetHovered(0);
    if (watched == m_formCanvas && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int section = EntryAt(float(help->pos().x()), float(help->pos().y()));
        if (section)
            QToolTip::showText(help->globalPos(), EntryTip(section), m_formCanvas);
        else
            QToolTip::hideText();
        return true;
    }
    if (watched == m_statusStrip && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (m_connectionRect.contains(help->pos()))
            QToolTip::showText(help->globalPos(), ConnectionTip(Now()), m_statusStrip);
        else
            QToolTip::hideText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FaceComponent::FaceMouseMove(float x, float y) {
    SetHovered(EntryAt(x, y));
}

void FaceComponent::FaceMouseDown(float x, float y) {
    const int section = EntryAt(x, y);
    if (section == m_pressed)
        return;
    m_pressed = section;
    RepaintFace();
}

void FaceComponent::FaceMouseUp(float x, float y) {
    const int section = EntryAt(x, y);
    const bool chosen = section != 0 && section == m_pressed;
    const bool wasPressed = m_pressed != 0;
    m_pressed = 0;
    if (chosen)
        m_selected = section;
    if (chosen || wasPressed)
        RepaintFace();
    if (chosen)
        InvokeSendEvent(section);
}

// The section may run a request with a nested event loop; the face's state is settled and
// drawn before, and nothing of it is touched after.
void FaceComponent::InvokeSendEvent(int section) {
    if (m_mainForm)
        QMetaObject::invokeMethod(m_mainForm, "SendEvent", Qt::DirectConnection,
                                  Q_ARG(int, section));
}

QString FaceComponent::EntryTip(int section) {
    for (const MenuEntry &entry : MenuEntries())
        if (entry.Section == section)
            return entry.Caption + u" ("_s + EntryKeyText(section) + u')';
    return {};
}
