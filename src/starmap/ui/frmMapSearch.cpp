#include "starmap/ui/frmMapSearch.h"

#include "base/Numbers.h"
#include "shell/FormGeometry.h"
#include "shell/ui/us_MainTable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// 4680 × 6705 twips at 96 dots per inch.
constexpr int WindowWidth = 312;
constexpr int WindowHeight = 447;

const QString UpdateCaption = u"&Обновлять устаревшую информацию с сервера"_s;

} // namespace

SearchBar::SearchBar(QWidget *parent) : PictureBar(parent) {
    setFixedHeight(17);
}

frmMapSearch::frmMapSearch(StarMapState &map, RequestChannel &channel,
                           DrawingSurfaceComponent *surface, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_map(map), m_channel(channel) {
    setObjectName(u"frmMapSearch"_s);
    setWindowTitle(u"Поиск звезд"_s);

    auto *kinds = new QGroupBox(u"Параметры поиска"_s, this);
    auto *kindsLayout = new QVBoxLayout(kinds);
    // Compact, so that the result table keeps most of the fixed height.
    kindsLayout->setContentsMargins(8, 2, 8, 2);
    kindsLayout->setSpacing(0);
    const QString captions[] = {u"Поиск по названию звезды"_s,
                                u"Поиск по номеру звезды"_s,
                                u"Поиск по координатам в радиусе..."_s,
                                u"Поиск по нику владельца"_s,
                                u"Поиск пустых планет"_s,
                                u"Поиск радиоционных планет"_s};
    for (int i = 0; i < 6; ++i) {
        optRearchType[size_t(i)] = new QRadioButton(captions[i], kinds);
        optRearchType[size_t(i)]->setObjectName(u"optRearchType%1"_s.arg(i));
        kindsLayout->addWidget(optRearchType[size_t(i)]);
        connect(optRearchType[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { SetSearchType(i); });
    }
    optRearchType[0]->setChecked(true);

    auto *data = new QGroupBox(u"Данные  для поиска"_s, this);
    auto *dataLayout = new QVBoxLayout(data);
    dataLayout->setContentsMargins(8, 2, 8, 4);
    dataLayout->setSpacing(2);
    lbldataName = new QLabel(u"Название звезды:"_s, data);
    lbldataName->setObjectName(u"lbldataName"_s);
    txtSearchData = new QLineEdit(data);
    txtSearchData->setObjectName(u"txtSearchData"_s);
    lblSecondData = new QLabel(u"Данные:"_s, data);
    lblSecondData->setObjectName(u"lblSecondData"_s);
    txtSecondData = new QLineEdit(data);
    txtSecondData->setObjectName(u"txtSecondData"_s);
    txtSecondData->setMaximumWidth(80);
    auto *line = new QFrame(data);
    line->setFrameShape(QFrame::HLine);
    chSearch = new QCheckBox(data);
    chSearch->setObjectName(u"chSearch"_s);
    dataLayout->addWidget(lbldataName);
    dataLayout->addWidget(txtSearchData);
    dataLayout->addWidget(lblSecondData);
    dataLayout->addWidget(txtSecondData);
    dataLayout->addWidget(line);
    dataLayout->addWidget(chSearch);

    auto *result = new QGroupBox(u"Результат"_s, this);
    auto *resultLayout = new QVBoxLayout(result);
    Table = new us_MainTable(surface, result);
    Table->setObjectName(u"us_MainTable1"_s);
    resultLayout->addWidget(Table);
    connect(Table, &us_MainTable::ItemClick, this,
            [this](qint32, const QString &value) { ResultClicked(value); });

    pScrollBar = new SearchBar(this);
    pScrollBar->setObjectName(u"pScrollBar"_s);
    pScrollBar->hide();
    lblFound = new QLabel(this);
    lblFound->setObjectName(u"lblFound"_s);
    cmdSearch = new QPushButton(u"&Поиск"_s, this);
    cmdSearch->setObjectName(u"cmdSearch"_s);
    cmdSearch->setDefault(true);
    cmdSearch->setAutoDefault(true);
    connect(cmdSearch, &QPushButton::clicked, this, &frmMapSearch::RunSearch);
    connect(txtSearchData, &QLineEdit::returnPressed, this, &frmMapSearch::RunSearch);
    connect(txtSecondData, &QLineEdit::returnPressed, this, &frmMapSearch::RunSearch);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(pScrollBar, 1);
    bottom->addWidget(lblFound, 1);
    bottom->addWidget(cmdSearch);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(kinds);
    layout->addWidget(data);
    layout->addWidget(result, 1);
    layout->addLayout(bottom);
    setFixedSize(WindowWidth, WindowHeight);

    SetSearchType(0);
    txtSearchData->setFocus();
    if (owner)
        PlaceBeside(owner->frameGeometry(), owner->frameGeometry());
}

void frmMapSearch::PlaceBeside(const QRect &ownerFrame, const QRect &map) {
    const QScreen *screen = QGuiApplication::screenAt(ownerFrame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(WindowBeside(ownerFrame, map, size(), screen->availableGeometry()));
}

frmMapSearch::~frmMapSearch() {
    if (m_search)
        m_search->Stop();
}

void frmMapSearch::SetSearchType(int kind) {
    if (kind < 0 || kind > 5)
        return;
    m_kind = kind;
    optRearchType[size_t(kind)]->setChecked(true);
    static const QString labels[] = {u"Название звезды:"_s, u"Номер звезды:"_s,
                                     u"Координаты звезды:"_s, u"Ник владельца:"_s};
    const bool first = kind <= 3;
    lbldataName->setVisible(first);
    txtSearchData->setVisible(first);
    if (first)
        lbldataName->setText(labels[kind]);
    // The forms that are not obvious are shown in the empty box.
    static const QString hints[] = {u"* — любые символы, ? — один символ"_s, u"например: 1234"_s,
                                    u"x-y, например: 33000-32300"_s, QString()};
    if (first) {
        txtSearchData->setPlaceholderText(hints[kind]);
        txtSearchData->setToolTip(kind == 0 ? u"*ra* — в названии есть «ra»; ra* — "
                                              u"начинается с «ra»; *ra — кончается на «ra»; "
                                              u"? — любой один символ"_s
                                            : QString());
    }
    lblSecondData->setVisible(kind == 2);
    txtSecondData->setVisible(kind == 2);
    if (kind == 2)
        lblSecondData->setText(u"Радиус:"_s);
    const bool box = kind == 3 || kind == 4;
    chSearch->setVisible(box);
    if (box) {
        chSearch->setChecked(true);
        chSearch->setText(UpdateCaption);
    }
}

void frmMapSearch::RunSearch() {
    // The button stays live while a fetching search lets events run; one search at a time.
    if (m_search)
        return;
    c_SearchModule search(m_map, m_channel);
    m_search = &search;
    cmdSearch->setEnabled(false);
    lblFound->clear();
    const QString data = txtSearchData->text();
    QString rows;
    switch (m_kind) {
    case 0:
        rows = search.sSearchWithPlanetName(data, pScrollBar);
        break;
    case 1:
        rows = search.sSearchWithPlanetNumber(ToInt32(RoundHalfEven(ReadNumber(data))).value_or(0),
                                              pScrollBar);
        break;
    case 2:
        rows = search.sSearchWithCoord(
            data, ToInt32(RoundHalfEven(ReadNumber(txtSecondData->text()))).value_or(0),
            pScrollBar);
        break;
    case 3:
        rows = search.sSearchWithPlanetNIck(data, chSearch->isChecked(), pScrollBar);
        break;
    case 4:
        rows = search.sSearchWithPlanetEmpty(chSearch->isChecked(), pScrollBar);
        break;
    default:
        rows = search.sSearchRadioPlanet(pScrollBar);
        break;
    }
    m_search = nullptr;
    cmdSearch->setEnabled(true);
    if (m_closeAfterSearch) {
        m_closeAfterSearch = false;
        close();
        return;
    }
    Table->SetText(rows);
    const qsizetype found = rows.count(u"\r\n"_s);
    lblFound->setText(found == 0 ? u"Ничего не найдено"_s : u"Найдено звезд: %1"_s.arg(found));
}

void frmMapSearch::ResultClicked(const QString &value) {
    const qint32 index = ToInt32(RoundHalfEven(ReadNumber(value))).value_or(0);
    if (index > 0)
        Q_EMIT StarChosen(index);
}

void frmMapSearch::closeEvent(QCloseEvent *event) {
    if (m_search) {
        // The search is still on the stack: stop it, and let it close the window when it
        // has returned, so the window is not deleted under it.
        m_search->Stop();
        m_closeAfterSearch = true;
        hide();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmMapSearch::showEvent(QShowEvent *event) {
    m_closeAfterSearch = false;
    QWidget::showEvent(event);
}
