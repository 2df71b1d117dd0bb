#include "shell/ui/frmAbout.h"

#include "base/AppInfo.h"
#include "shell/ui/GameLook.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *line(const QString &text, const QColor &colour, bool bold, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    QFont f(u"Tahoma"_s);
    f.setPixelSize(13);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"frmAbout"_s);
    setWindowTitle(u"О програме..."_s);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(GameEmblem(96));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    layout->addWidget(line(u"Клиент для игры Галвор"_s, QColor(200, 184, 0), true, this));
    layout->addWidget(line(AppTitle + u" "_s + AppVersion, QColor(0, 200, 255), false, this));
    layout->addWidget(
        line(u"Свободная реализация для Linux на C++ и Qt"_s, QColor(0, 200, 255), false, this));
    layout->addWidget(
        line(u"Замечания и ошибки — на форуме клиента"_s, QColor(0, 200, 255), false, this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
