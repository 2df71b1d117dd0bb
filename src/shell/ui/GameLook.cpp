#include "shell/ui/GameLook.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QTableView>

void ApplyGameLook(QApplication &app) {
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    const QColor &black = GameColours::Black;
    const QColor &navy = GameColours::Navy;
    const QColor &deep = GameColours::Deep;
    const QColor &lines = GameColours::Lines;
    const QColor &text = GameColours::Text;
    const QColor &title = GameColours::Title;

    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, black);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, black);
        p.setColor(group, QPalette::AlternateBase, deep);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, deep);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, title);
        p.setColor(group, QPalette::Highlight, navy);
        p.setColor(group, QPalette::HighlightedText, title);
        p.setColor(group, QPalette::ToolTipBase, deep);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, lines);
        p.setColor(group, QPalette::Light, lines.lighter(130));
        p.setColor(group, QPalette::Midlight, lines);
        p.setColor(group, QPalette::Mid, lines);
        p.setColor(group, QPalette::Dark, lines.darker(130));
        p.setColor(group, QPalette::Shadow, black);
        p.setColor(group, QPalette::Link, text);
        p.setColor(group, QPalette::LinkVisited, title);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, lines);
    p.setColor(QPalette::Disabled, QPalette::Text, lines);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, lines);
    p.setColor(QPalette::Disabled, QPalette::Window, black);
    p.setColor(QPalette::Disabled, QPalette::Base, black);
    p.setColor(QPalette::Disabled, QPalette::Button, deep);
    QApplication::setPalette(p);

    app.setStyleSheet(QStringLiteral(
        "QMenuBar { background: rgb(0,0,48); color: rgb(0,200,255);"
        " border-bottom: 1px solid rgb(64,76,110); }"
        "QMenuBar::item:selected { background: rgb(0,0,128); color: rgb(200,184,0); }"
        "QMenu { background: rgb(0,0,32); color: rgb(0,200,255);"
        " border: 1px solid rgb(64,76,110); }"
        "QMenu::item:selected { background: rgb(0,0,128); color: rgb(200,184,0); }"
        "QMenu::separator { height: 1px; background: rgb(64,76,110); margin: 3px 6px; }"
        "QLineEdit { background: black; color: rgb(0,200,255);"
        " border: 1px solid rgb(64,76,110); padding: 1px 3px; }"
        "QLineEdit:focus { border: 1px solid rgb(0,200,255); }"
        "QToolTip { background: rgb(0,0,48); color: rgb(0,200,255);"
        " border: 1px solid rgb(64,76,110); }"
        // Fusion draws the box of a check box and a radio button from the window colour,
        // which is black here: the boxes get the game's lines instead.
        "QCheckBox::indicator, QRadioButton::indicator { width: 11px; height: 11px;"
        " border: 1px solid rgb(64,76,110); background: black; }"
        "QRadioButton::indicator { border-radius: 6px; }"
        "QCheckBox::indicator:hover, QRadioButton::indicator:hover {"
        " border: 1px solid rgb(0,200,255); }"
        "QCheckBox::indicator:checked, QRadioButton::indicator:checked {"
        " background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,"
        " stop:0 rgb(0,200,255), stop:0.55 rgb(0,200,255), stop:0.6 black); }"
        "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled {"
        " border: 1px solid rgb(32,38,55); }"
        "QCheckBox::indicator:checked:disabled, QRadioButton::indicator:checked:disabled {"
        " background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,"
        " stop:0 rgb(64,76,110), stop:0.55 rgb(64,76,110), stop:0.6 black); }"));
}

QPixmap GameEmblem(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = size / 32.0;
    p.setPen(QPen(QColor(64, 76, 110), qMax(1.0, u)));
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(QRectF(3 * u, 3 * u, 26 * u, 26 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 184, 0));
    p.drawEllipse(QRectF(12 * u, 12 * u, 8 * u, 8 * u));
    p.setBrush(QColor(0, 200, 255));
    p.drawEllipse(QRectF(22 * u, 8 * u, 4 * u, 4 * u));
    return pm;
}

QFont BoldFormFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QGroupBox *BoldFrame(const QString &caption, QWidget *parent) {
    auto *box = new QGroupBox(caption, parent);
    box->setFont(BoldFormFont());
    return box;
}

QLabel *SectionLink(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = BoldFormFont();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"
                                        " QLabel:disabled { color: rgb(128, 128, 160); }"));
    label->setCursor(Qt::PointingHandCursor);
    label->adjustSize();
    return label;
}

void SetUpGameTable(QTableView *table) {
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView *header = table->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    table->setStyleSheet(QStringLiteral(
        "QTableView { background: black; alternate-background-color: rgb(0,0,48);"
        " border: 1px solid rgb(64,76,110); selection-background-color: rgb(0,0,128);"
        " selection-color: rgb(200,184,0); }"
        "QHeaderView::section { background: rgb(0,0,128); color: rgb(200,184,0);"
        " border: 0; border-right: 1px solid rgb(64,76,110); padding: 2px 6px;"
        " font-weight: bold; }"));
}
