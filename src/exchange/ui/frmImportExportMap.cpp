#include "exchange/ui/frmImportExportMap.h"

#include "exchange/ExchangeState.h"
#include "exchange/ImportExport.h"
#include "shell/ui/GameLook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename W> W *control(const QString &name, const QString &caption, QWidget *parent) {
    auto *w = new W(caption, parent);
    w->setObjectName(name);
    w->setFont(QFont());
    return w;
}

QFrame *separator(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A path box with its "&Найти" button, which opens the file chooser.
QHBoxLayout *pathRow(QLineEdit *&edit, QPushButton *&button, const QString &name,
                     const QString &buttonName, QWidget *parent) {
    edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(QFont());
    button = control<QPushButton>(buttonName, u"&Найти"_s, parent);
    auto *row = new QHBoxLayout;
    row->addSpacing(18);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

} // namespace

frmImportExportMap::frmImportExportMap(StarMapState &map, const Services &services,
                                       ExchangeState &exchange, QWidget *owner)
    : QDialog(owner, Qt::Tool), m_map(map), m_services(services), m_exchange(exchange) {
    setObjectName(u"frmImportExportMap"_s);
    setWindowTitle(u"Импортирование и экспортирование карт"_s);
    setModal(false);

    QGroupBox *source = BoldFrame(u"Исходная база данных"_s, this);
    optGetDATA[0] = control<QRadioButton>(u"optGetDATA0"_s, u"Взять из файла"_s, source);
    QHBoxLayout *sourceRow = pathRow(txtGetFile, cbInFile, u"txtGetFile"_s, u"cbInFile"_s, source);
    optGetDATA[1] = control<QRadioButton>(u"optGetDATA1"_s, u"Взять из своей карты"_s, source);
    optGetDATA[1]->setChecked(true);
    auto *sourceLayout = new QVBoxLayout(source);
    sourceLayout->addWidget(optGetDATA[0]);
    sourceLayout->addLayout(sourceRow);
    sourceLayout->addWidget(optGetDATA[1]);

    QGroupBox *target = BoldFrame(u"Экспортирование данных"_s, this);
    optPutData[0] = control<QRadioButton>(u"optPutData0"_s, u"Записать данные в файл"_s, target);
    optPutData[0]->setChecked(true);
    QHBoxLayout *targetRow =
        pathRow(txtPutFile, cbPutFile, u"txtPutFile"_s, u"cbPutFile"_s, target);
    optPutData[1] = control<QRadioButton>(u"optPutData1"_s,
                                          u"Переместить данные в свою карту ( замена )"_s, target);
    optPutData[2] = control<QRadioButton>(u"optPutData2"_s, u"Поместить данные в буфер"_s, target);
    optPutData[2]->setEnabled(false);
    auto *targetLayout = new QVBoxLayout(target);
    targetLayout->addWidget(optPutData[0]);
    targetLayout->addLayout(targetRow);
    targetLayout->addWidget(optPutData[1]);
    targetLayout->addWidget(optPutData[2]);

    QGroupBox *format = BoldFrame(QString(), this);
    optAppedBuffer[0] =
        control<QRadioButton>(u"optAppedBuffer0"_s, u"Не объединять с буфером"_s, format);
    optAppedBuffer[0]->setChecked(true);
    optAppedBuffer[1] =
        control<QRadioButton>(u"optAppedBuffer1"_s, u"Объединить данные с буфером"_s, format);
    optAppedBuffer[1]->setEnabled(false);
    chTransFile = control<QCheckBox>(u"chTransFile0"_s,
                                     u"Удалить звезды не имеющие информации о планетах"_s, format);
    chTransFile->setEnabled(false);
    optFileType =
        control<QCheckBox>(u"optFileType"_s, u"Использовать ZLIB сжатие файла карты"_s, format);
    optFileType->setChecked(true);
    auto *formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(optAppedBuffer[0]);
    formatLayout->addWidget(optAppedBuffer[1]);
    formatLayout->addWidget(separator(format));
    formatLayout->addWidget(chTransFile);
    formatLayout->addWidget(separator(format));
    formatLayout->addWidget(optFileType);

    cbRun = control<QPushButton>(u"cbRun"_s, u"&Начать..."_s, this);
    connect(cbRun, &QPushButton::clicked, this, &frmImportExportMap::RunClicked);

    auto *sourceGroup = new QButtonGroup(this);
    sourceGroup->addButton(optGetDATA[0]);
    sourceGroup->addButton(optGetDATA[1]);
    auto *targetGroup = new QButtonGroup(this);
    for (QRadioButton *b : optPutData)
        targetGroup->addButton(b);

    // A path is typed or chosen; the chooser starts at what is typed, taken as a run would
    // take it, and the folder it ends in is where the next relative path leads.
    const auto chosen = [this](const QString &path, QLineEdit *box, QRadioButton *option) {
        if (path.isEmpty())
            return;
        box->setText(path);
        option->setChecked(true);
        m_exchange.LastFolder = QFileInfo(path).absolutePath();
        ShowFolderHints();
    };
    connect(cbInFile, &QPushButton::clicked, this, [this, chosen] {
        const QString typed = ExchangeFilePath(txtGetFile->text(), Folder());
        chosen(QFileDialog::getOpenFileName(this, u"Файл карты"_s,
                                            typed.isEmpty() ? Folder() : typed,
                                            u"Карты (*.mpc *.txt);;Все файлы (*)"_s),
               txtGetFile, optGetDATA[0]);
    });
    connect(cbPutFile, &QPushButton::clicked, this, [this, chosen] {
        const QString typed = ExportFilePath(txtPutFile->text(), Folder());
        chosen(QFileDialog::getSaveFileName(this, u"Файл карты"_s,
                                            typed.isEmpty() ? Folder() : typed,
                                            u"Архивы карт (*.mpc);;Все файлы (*)"_s),
               txtPutFile, optPutData[0]);
    });
    ShowFolderHints();

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cbRun);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(target);
    layout->addWidget(format);
    layout->addLayout(bottom);
    setMinimumWidth(440);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmImportExportMap::ShowFolderHints() {
    const QString hint = u"Имя файла без папки — в папке "_s + QDir::toNativeSeparators(Folder());
    txtGetFile->setPlaceholderText(hint);
    txtPutFile->setPlaceholderText(hint);
}

QString frmImportExportMap::Folder() const {
    return ExchangeFolder(m_exchange.LastFolder);
}

ExchangeRequest frmImportExportMap::Request() const {
    ExchangeRequest r;
    r.FromFile = optGetDATA[0]->isChecked();
    r.SourcePath = ExchangeFilePath(txtGetFile->text(), Folder());
    r.ToFile = optPutData[0]->isChecked();
    r.TargetPath = ExportFilePath(txtPutFile->text(), Folder());
    r.Compress = optFileType->isChecked();
    return r;
}

void frmImportExportMap::RunClicked() {
    // A second press while a long run lets events through starts nothing.
    if (m_running)
        return;
    m_running = true;
    cbRun->setEnabled(false);
    const ExchangeRequest request = Request();
    if (const std::optional<MapExchangeData> data = GetExchangeData(m_map, m_services, request))
        PutExchangeData(m_map, m_services, request, *data);
    cbRun->setEnabled(true);
    m_running = false;
}
