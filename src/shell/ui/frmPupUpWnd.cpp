#include "shell/ui/frmPupUpWnd.h"

#include "base/MainFormApi.h"
#include "base/Services.h"
#include "base/ShellHelpers.h"
#include "components/DrawingSurface.h"
#include "components/QImageSurface.h"
#include "shell/PopupText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;
using namespace PopupLook;

namespace {

QColor Colour(WinColor c) {
    return QImageSurface::ToQColor(c);
}

} // namespace

frmPupUpWnd::frmPupUpWnd(DrawingSurfaceComponent *surface, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_surface(surface) {
    setObjectName(u"frmPupUpWnd"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(Title);

    QFont font(FontName);
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Colour(Background));
    pal.setColor(QPalette::Base, Colour(Background));
    pal.setColor(QPalette::Text, Colour(TextColour));
    pal.setColor(QPalette::WindowText, Colour(TextColour));
    pal.setColor(QPalette::Highlight, Colour(Frame));
    pal.setColor(QPalette::HighlightedText, Colour(TitleColour));
    setPalette(pal);

    txtCopy = new QPlainTextEdit(this);
    txtCopy->setObjectName(u"txtCopy"_s);
    txtCopy->setReadOnly(true);
    txtCopy->setFrameShape(QFrame::NoFrame);
    txtCopy->setPalette(pal);
    txtCopy->hide();

    sTimer.setInterval(TimerMilliseconds);
    connect(&sTimer, &QTimer::timeout, this, &frmPupUpWnd::CheckCursor);
    sTimer.start();

    m_unfoldTimer.setInterval(10);
    connect(&m_unfoldTimer, &QTimer::timeout, this,
            [this] { UnfoldTo(double(m_unfoldClock.nsecsElapsed()) / 1e9); });
}

frmPupUpWnd::~frmPupUpWnd() = default;

void frmPupUpWnd::sPaintWnd(const QString &sText) {
    m_unfoldTimer.stop();
    txtCopy->hide();
    resize(StartWidth, StartHeight);
    m_text = sText;
    m_lineCount = 0;
    Picture.Image = QImage();
    if (sText.isEmpty() || !m_surface)
        return;

    // Lines are measured with the font they are drawn in, so a wrapped line fits the note.
    const float letterWidth = m_surface->MeasureText(u"o"_s, FontName, FontSize, true);
    // A note never grows past its screen: the lines that fit are all that is wrapped.
    const QScreen *screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = this->screen();
    const int maxLines = screen ? PopupMaxLines(screen->geometry().height()) : MaxLines;
    const QStringList lines = PopupLines(sText, PopupMaxChars(letterWidth), maxLines);
    m_lineCount = int(lines.size());
    if (!DrawPopup(*m_surface, Picture, lines, devicePixelRatioF())) {
        Picture.Image = QImage();
        return;
    }
    m_anchor = pos();
    PlaceOnScreen();
    m_unfoldClock.start();
    m_unfoldTimer.start();
    update();
}

bool frmPupUpWnd::UnfoldTo(double elapsedSeconds) {
    const QSize size = PopupUnfoldSize(elapsedSeconds, m_lineCount);
    if (size != this->size())
        resize(size);
    update();
    const bool whole = size == QSize(Width, PopupHeight(m_lineCount));
    if (whole)
        m_unfoldTimer.stop();
    return whole;
}

void frmPupUpWnd::FinishUnfolding() {
    if (m_lineCount > 0)
        UnfoldTo(1e9);
}

void frmPupUpWnd::PlaceOnScreen() {
    // The final size decides the place, so the note unfolds where it will stay.
    const QSize full(Width, PopupHeight(m_lineCount));
    const QScreen *screen = QGuiApplication::screenAt(m_anchor);
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    move(PopupPlace(m_anchor, full, screen->geometry()));
}

void frmPupUpWnd::CheckCursor() {
    const auto [x, y] = CursorPosition();
    if (PopupMouseFarOutside(QPoint(x, y), geometry()))
        close();
}

void frmPupUpWnd::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Colour(Background));
    if (!Picture.Image.isNull())
        p.drawImage(QPoint(0, 0), Picture.Image);
}

void frmPupUpWnd::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        close();
    } else if (event->button() == Qt::RightButton) {
        txtCopy->setGeometry(rect());
        txtCopy->setPlainText(m_text);
        txtCopy->show();
        txtCopy->raise();
        txtCopy->setFocus();
    }
}

void frmPupUpWnd::closeEvent(QCloseEvent *event) {
    m_unfoldTimer.stop();
    sTimer.stop();
    Picture.Image = QImage();
    QWidget::closeEvent(event);
}

frmPupUpWnd *ShowPopup(DrawingSurfaceComponent *surface, QWidget *owner, const QString &text) {
    if (text.isEmpty())
        return nullptr;
    frmPupUpWnd *window = nullptr;
    if (owner) {
        // One note at a time: a new text goes into the open one. A closed note waiting for
        // its deletion is hidden and not reused.
        const auto open = owner->findChildren<frmPupUpWnd *>(QString(), Qt::FindDirectChildrenOnly);
        for (frmPupUpWnd *candidate : open)
            if (candidate->isVisible())
                window = candidate;
    }
    if (!window)
        window = new frmPupUpWnd(surface, owner);
    const auto [x, y] = CursorPosition();
    window->move(x, y);
    window->show();
    window->raise();
    window->sPaintWnd(text);
    return window;
}

frmPupUpWnd *ShowPopup(const Services &services, DrawingSurfaceComponent *surface,
                       const QString &text) {
    QWidget *owner =
        services.MainForm ? qobject_cast<QWidget *>(services.MainForm->FormObject()) : nullptr;
    return ShowPopup(surface, owner, text);
}
