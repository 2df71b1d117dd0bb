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
    const bool typed = txtCoord->isModified();
    txtCoord->setText(request.CleanCoord);
    txtCoord->setModified(typed);
    if (request.Accepted) {
        Q_EMIT ViewChosen(request.X, request.Y, request.Zoom);
        // The map shows what the boxes say: from now on they follow it again.
        txtCoord->setModified(false);
        txtZoom->setModified(false);
    }
}

void frmSetView::ShowCurrentView() {
    if (!CurrentView)
        return;
    const MapView view = CurrentView();
    if (!txtCoord->isModified() && view.X > 0 && view.Y > 0)
        txtCoord->setText(QString::number(view.X) + u" - "_s + QString::number(view.Y));
    if (!txtZoom->isModified() && view.Zoom > 0)
        txtZoom->setText(QString::number(view.Zoom));
}

void frmSetView::showEvent(QShowEvent *event) {
    ShowCurrentView();
    QDialog::showEvent(event);
}

void frmSetView::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowCurrentView();
    QDialog::changeEvent(event);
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
