#include "starmap/ui/frmSetView.h"

#include "starmap/ViewRequest.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

frmSetView::frmSetView(QWidget *owner) : QDialog(owner, Qt::Tool) {
    setObjectName(u"frmSetView"_s);
    setWindowTitle(u"Выбор обзора"_s);
    setModal(false);

    auto *frame = new QGroupBox(this);
    auto *coordLabel = new QLabel(u"Координаты:"_s, frame);
    txtCoord = new QLineEdit(u"33000 - 32300"_s, frame);
    txtCoord->setObjectName(u"txtCoord"_s);
    auto *zoomLabel = new QLabel(u"Зум:"_s, frame);
    txtZoom = new QLineEdit(frame);
    txtZoom->setObjectName(u"txtZoom"_s);
    coordLabel->setBuddy(txtCoord);
    zoomLabel->setBuddy(txtZoom);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(coordLabel);
    frameLayout->addWidget(txtCoord);
    frameLayout->addWidget(zoomLabel);
    frameLayout->addWidget(txtZoom);

    cmdShow = new QPushButton(u"&Показать"_s, this);
    cmdShow->setObjectName(u"cmdShow"_s);
    cmdShow->setDefault(true);
    connect(cmdShow, &QPushButton::clicked, this, &frmSetView::ShowClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(cmdShow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    txtCoord->installEventFilter(this);
    txtZoom->installEventFilter(this);
    txtCoord->setFocus();
}

void frmSetView::ShowClicked() {
    const ViewRequest request = ReadViewRequest(txtCoord->text(), txtZoom->text());
    txtCoord->setText(request.CleanCoord);
    if (request.Accepted)
        Q_EMIT ViewChosen(request.X, request.Y, request.Zoom);
}

bool frmSetView::eventFilter(QObject *watched, QEvent *event) {
    // A click into a box selects its whole text. The box places the cursor on the press
    // itself, so the selection comes once the press is handled.
    if ((watched == txtCoord || watched == txtZoom) && event->type() == QEvent::MouseButtonPress) {
        auto *box = static_cast<QLineEdit *>(watched);
        QTimer::singleShot(0, box, [box] {
            box->home(false);
            box->end(true);
        });
    }
    return QDialog::eventFilter(watched, event);
}
