#include "player/ui/us_MainMenu.h"

#include "components/ui/CanvasWidget.h"
#include "shell/ui/us_MainTable.h"

#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PictureSize = 200;
constexpr int TableMargin = 15;
const WinColor PictureBack = WinRgb(0, 0, 128);

} // namespace

us_MainMenu::us_MainMenu(DrawingSurfaceComponent *surface, QWidget *parent)
    : QWidget(parent), m_surface(surface) {
    setObjectName(u"us_MainMenu"_s);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    Table = new us_MainTable(surface, this);
    Table->setObjectName(u"us_MainTable"_s);
    Table->move(TableMargin, TableMargin);

    picOwnPlanet = new CanvasWidget(this);
    picOwnPlanet->setObjectName(u"picOwnPlanet"_s);
    picOwnPlanet->resize(PictureSize, PictureSize);
    picOwnPlanet->BeforePaint = [this] {
        DrawPicture();
    };

    txtInfoOwnStar = new QTextEdit(this);
    txtInfoOwnStar->setObjectName(u"txtInfoOwnStar"_s);
    txtInfoOwnStar->setReadOnly(true);
    txtInfoOwnStar->setAcceptRichText(false);
    txtInfoOwnStar->setFrameShape(QFrame::NoFrame);
    txtInfoOwnStar->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtInfoOwnStar->resize(PictureSize, 100);
    QPalette info = txtInfoOwnStar->palette();
    info.setColor(QPalette::Base, Qt::black);
    info.setColor(QPalette::Text, Qt::white);
    txtInfoOwnStar->setPalette(info);
    QFont font(u"Tahoma"_s);
    font.setPointSizeF(9.75);
    font.setBold(true);
    txtInfoOwnStar->setFont(font);
}

void us_MainMenu::sShowPlanet(const QString &text, const QString &pictureName,
                              const QString &tableText) {
    SetText(text);
    std::optional<Picture> picture;
    if (m_surface)
        picture = m_surface->LoadPicture(pictureName);
    SetPicture(picture);
    SetTableText(tableText);
}

void us_MainMenu::SetPicture(const std::optional<Picture> &picture) {
    m_picture = picture;
    picOwnPlanet->update();
}

void us_MainMenu::DrawPicture() {
    WindowCanvas &canvas = picOwnPlanet->Canvas;
    if (!m_surface) {
        canvas.Image.fill(QColor(0, 0, 128));
        return;
    }
    qint32 first = 0, second = 0;
    const SurfaceHandle s = m_surface->CreateSurface(first, &canvas, second, canvas.Width(),
                                                     canvas.Height(), PictureBack, PictureBack);
    if (!s)
        return;
    if (m_picture)
        m_surface->DrawPicture(s, m_picture->Handle, 0, 0, 0, float(canvas.Width()),
                               float(canvas.Height()));
    m_surface->CopyToWindow(s, &canvas, canvas.Width(), canvas.Height(), 0, 0);
    m_surface->ReleaseSurface(first, s, second);
}

void us_MainMenu::SetText(const QString &text) {
    txtInfoOwnStar->setPlainText(text);
}

QString us_MainMenu::Text() const {
    return txtInfoOwnStar->toPlainText();
}

QString us_MainMenu::sTableText() const {
    return Table->Text();
}

void us_MainMenu::SetTableText(const QString &text) {
    Table->SetText(text);
}

void us_MainMenu::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    txtInfoOwnStar->setGeometry(w - txtInfoOwnStar->width(), PictureSize, txtInfoOwnStar->width(),
                                qMax(0, h - PictureSize));
    picOwnPlanet->move(w - picOwnPlanet->width(), 0);
    Table->resize(qMax(0, picOwnPlanet->x() - 30), qMax(0, h - 30));
}
