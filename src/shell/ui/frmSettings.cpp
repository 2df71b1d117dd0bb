#include "shell/ui/frmSettings.h"

#include "base/Settings.h"
#include "components/PluginHost.h"
#include "shell/SettingsChecks.h"
#include "shell/ui/GameLook.h"
#include "shell/ui/WindowEffects.h"
#include "shell/ui/frmMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString PageNames[] = {u"Настройки соединения"_s, u"Настройки интерфейса"_s, u"Плагины"_s,
                             u"Настройки чата"_s, u"Оповещения"_s};

// The six components in the order and with the item data the plug-in host knows them by. Here
// they are parts of the program, not libraries to install, so each row says what it does.
const std::pair<QString, int> Libraries[] = {
    {u"Оформление главного окна: рамка, меню разделов, строка состояния (встроено)"_s, 1},
    {u"Рисование карты, таблиц и списков (встроено)"_s, 1},
    {u"MD5 для защищённого входа (встроено)"_s, 0},
    {u"Подключаемые модули (в этой версии их нет)"_s, 0},
    {u"Расширенное соединение с сервером (встроено)"_s, 0},
    {u"Простое соединение с сервером (встроено)"_s, 0},
};

// Children of a bold frame keep the ordinary font.
template <typename W, typename... Args> W *plain(QWidget *parent, Args &&...args) {
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setFont(QFont());
    return w;
}

QCheckBox *checkBox(const QString &name, const QString &caption, QWidget *parent) {
    auto *box = plain<QCheckBox>(parent, caption);
    box->setObjectName(name);
    return box;
}

QLineEdit *lineEdit(const QString &name, QWidget *parent, bool secret = false) {
    auto *edit = plain<QLineEdit>(parent);
    edit->setObjectName(name);
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLabel *label(const QString &text, QWidget *parent) {
    return plain<QLabel>(parent, text);
}

// A short explanation under one of the game's addresses.
QLabel *hint(const QString &text, QWidget *parent) {
    QLabel *l = label(text, parent);
    l->setWordWrap(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(130, 150, 180));
    l->setPalette(pal);
    return l;
}

void showMessage(QLabel *message, const FieldCheck &check) {
    message->setText(check.Message);
    message->setVisible(!check.Ok());
}

} // namespace

frmSettings::frmSettings(ClientSettings &settings, SettingsStore *store, const Services &services,
                         PluginHostComponent *pluginHost, frmMain *main)
    : QDialog(main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_settings(settings), m_store(store), m_services(services), m_pluginHost(pluginHost),
      m_main(main) {
    setObjectName(u"frmSettings"_s);
    setWindowTitle(u"Настройки клиента"_s);
    setModal(false);
    if (main)
        m_openingOpacity = main->windowOpacity();

    sList = new QListWidget(this);
    sList->setObjectName(u"sList"_s);
    for (const QString &name : PageNames)
        sList->addItem(name);
    sList->setFixedWidth(170);

    sFrame = new QStackedWidget(this);
    sFrame->setObjectName(u"sFrame"_s);
    sFrame->addWidget(BuildConnectionPage());
    sFrame->addWidget(BuildInterfacePage());
    sFrame->addWidget(BuildPluginsPage());
    sFrame->addWidget(BuildChatPage());
    sFrame->addWidget(BuildAlertsPage());
    connect(sList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            sFrame->setCurrentIndex(row);
    });

    auto *ok = new QPushButton(u"&OK"_s, this);
    ok->setObjectName(u"cmbOK"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"&Отмена"_s, this);
    cancel->setObjectName(u"cmbCancel"_s);
    connect(ok, &QPushButton::clicked, this, &frmSettings::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &frmSettings::CancelClicked);

    auto *top = new QHBoxLayout;
    top->addWidget(sList);
    top->addWidget(sFrame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    LoadFromState();
    ShowPage(0);
    if (m_pluginHost)
        m_pluginHost->SettingsDialogOpened(this);
}

QLineEdit *frmSettings::CheckedField(const QString &name, QLabel *&message) {
    QLineEdit *edit = lineEdit(name, this);
    message = label(QString(), this);
    message->setObjectName(name + u"Message"_s);
    QPalette pal = message->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 110, 90));
    message->setPalette(pal);
    message->setWordWrap(true);
    message->hide();
    return edit;
}

QWidget *frmSettings::BuildConnectionPage() {
    auto *page = new QWidget;
    page->setObjectName(u"sFrame0"_s);

    QGroupBox *galvor = BoldFrame(u"Galvor"_s, page);
    txtUserName = lineEdit(u"txtUserName"_s, galvor);
    txtPassword = lineEdit(u"txtPassword"_s, galvor, true);
    chSavePass = checkBox(u"chSavePass"_s, u"Сохранить пароль"_s, galvor);
    QLabel *note = label(u"Примечание: Если вы не введете свой пароль сдесь то Клиент будет его "
                         u"спрашивать при каждом запуске клиента"_s,
                         galvor);
    note->setWordWrap(true);
    auto *galvorForm = new QFormLayout(galvor);
    galvorForm->addRow(label(u"Пользователь:"_s, galvor), txtUserName);
    galvorForm->addRow(label(u"Пароль:"_s, galvor), txtPassword);
    galvorForm->addRow(chSavePass);
    galvorForm->addRow(note);

    QGroupBox *connection = BoldFrame(u"Настройки соединения"_s, page);
    chMD5Login = checkBox(u"chMD5Login"_s, u"Защищенный (MD5) логин"_s, connection);
    chUserProxy = checkBox(u"chUserProxy"_s, u"Использовать прокси"_s, connection);
    // The two ways differ only in what the proxy can be: the one of the fields, or the system's
    // and one that asks for a name and password.
    chConnecttype[0] = plain<QRadioButton>(
        connection, u"Простое соединение: прокси только по адресу и порту ( Рекомендуется )"_s);
    chConnecttype[0]->setObjectName(u"chConnecttype0"_s);
    chConnecttype[1] = plain<QRadioButton>(
        connection, u"Расширенное соединение: прокси системы или прокси с паролем"_s);
    chConnecttype[1]->setObjectName(u"chConnecttype1"_s);
    auto *connectionGroup = new QButtonGroup(connection);
    connectionGroup->addButton(chConnecttype[0], 0);
    connectionGroup->addButton(chConnecttype[1], 1);

    QGroupBox *proxy = BoldFrame(u"Настройки прокси"_s, connection);
    fProxiConfig = proxy;
    fProxiConfig->setObjectName(u"fProxiConfig"_s);
    chBrouserProxy = checkBox(u"chBrouserProxy"_s, u"Взять прокси из настроек системы"_s, proxy);
    fProxyAddressRow = new QWidget(proxy);
    txtProxyAdr = CheckedField(u"txtProxyAdr"_s, m_proxyAddressMessage);
    txtProxyPort = CheckedField(u"txtProxyPort"_s, m_proxyPortMessage);
    txtProxyPort->setMaximumWidth(70);
    auto *row = new QHBoxLayout(fProxyAddressRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(u"Прокси:"_s, fProxyAddressRow));
    row->addWidget(txtProxyAdr, 1);
    row->addWidget(label(u"Порт:"_s, fProxyAddressRow));
    row->addWidget(txtProxyPort);
    chUserProxyAuth =
        checkBox(u"chUserProxyAuth"_s, u"Необходимо авторитеризация на прокси"_s, proxy);
    fProxyAusText = new QWidget(proxy);
    fProxyAusText->setObjectName(u"fProxyAusText"_s);
    txtProxyUserName = lineEdit(u"txtProxyUserName"_s, fProxyAusText);
    txtProxyPassword = lineEdit(u"txtProxyPassword"_s, fProxyAusText, true);
    auto *auth = new QFormLayout(fProxyAusText);
    auth->setContentsMargins(0, 0, 0, 0);
    auth->addRow(label(u"Пользователь:"_s, fProxyAusText), txtProxyUserName);
    auth->addRow(label(u"Пароль:"_s, fProxyAusText), txtProxyPassword);
    auto *proxyLayout = new QVBoxLayout(proxy);
    proxyLayout->addWidget(chBrouserProxy);
    proxyLayout->addWidget(fProxyAddressRow);
    proxyLayout->addWidget(m_proxyAddressMessage);
    proxyLayout->addWidget(m_proxyPortMessage);
    proxyLayout->addWidget(chUserProxyAuth);
    proxyLayout->addWidget(fProxyAusText);

    auto *connectionLayout = new QVBoxLayout(connection);
    connectionLayout->addWidget(chMD5Login);
    connectionLayout->addWidget(chUserProxy);
    connectionLayout->addWidget(chConnecttype[0]);
    connectionLayout->addWidget(chConnecttype[1]);
    connectionLayout->addWidget(proxy);

    // The game's addresses, which the original had built in.
    QGroupBox *addresses = BoldFrame(u"Адреса игры"_s, page);
    txtLoginHost = CheckedField(u"txtLoginHost"_s, m_loginHostMessage);
    txtGameDomain = CheckedField(u"txtGameDomain"_s, m_gameDomainMessage);
    txtSiteUrl = CheckedField(u"txtSiteUrl"_s, m_siteUrlMessage);
    txtIrcServer = CheckedField(u"txtIrcServer"_s, m_ircServerMessage);
    txtRequestTimeout = CheckedField(u"txtRequestTimeout"_s, m_timeoutMessage);
    txtRequestTimeout->setMaximumWidth(70);
    txtRequestDeadline = CheckedField(u"txtRequestDeadline"_s, m_deadlineMessage);
    txtRequestDeadline->setMaximumWidth(70);
    txtMaxAnswer = CheckedField(u"txtMaxAnswer"_s, m_maxAnswerMessage);
    txtMaxAnswer->setMaximumWidth(70);
    auto *addressForm = new QFormLayout(addresses);
    const auto addAddress = [&](const QString &caption, QLineEdit *edit, QLabel *message,
                                const QString &explanation) {
        addressForm->addRow(label(caption, addresses), edit);
        addressForm->addRow(QString(), message);
        addressForm->addRow(QString(), hint(explanation, addresses));
    };
    addAddress(u"Сервер входа:"_s, txtLoginHost, m_loginHostMessage,
               u"Сервер, на котором игрок входит в игру (адрес[:порт])."_s);
    addAddress(u"Домен серверов:"_s, txtGameDomain, m_gameDomainMessage,
               u"Окончание имён игровых серверов; пусто — имя сервера из ответа входа."_s);
    addAddress(u"Сайт клиента:"_s, txtSiteUrl, m_siteUrlMessage,
               u"Сайт с новостями (/client/), форумом и страницей клиента."_s);
    addAddress(u"Сервер чата:"_s, txtIrcServer, m_ircServerMessage,
               u"Сервер Гипер связи, когда игра не назвала свой (адрес[:порт])."_s);
    addAddress(u"Ожидание ответа, с:"_s, txtRequestTimeout, m_timeoutMessage,
               u"Столько секунд тишины сервера прерывают запрос."_s);
    addAddress(u"Предел запроса, с:"_s, txtRequestDeadline, m_deadlineMessage,
               u"Дольше этого не длится ни один запрос, даже если данные идут."_s);
    addAddress(u"Предел ответа, МБ:"_s, txtMaxAnswer, m_maxAnswerMessage,
               u"Ответ больше этого прерывается: сервер не съест всю память."_s);

    auto *left = new QVBoxLayout;
    left->addWidget(galvor);
    left->addWidget(connection);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(addresses);
    right->addStretch(1);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addLayout(right);

    connect(chUserProxy, &QCheckBox::toggled, this, [this] { RunEnablingRules(); });
    connect(chBrouserProxy, &QCheckBox::toggled, this, [this] { RunEnablingRules(); });
    connect(chUserProxyAuth, &QCheckBox::toggled, this, [this] { RunEnablingRules(); });
    connect(connectionGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        if (chConnecttype[0]->isChecked()) {
            chBrouserProxy->setChecked(false);
            chUserProxyAuth->setChecked(false);
        }
        RunEnablingRules();
    });
    connect(chSavePass, &QCheckBox::toggled, this, [this](bool checked) {
        if (!checked)
            chAutoLoad->setChecked(false);
        RunEnablingRules();
    });
    return page;
}

QWidget *frmSettings::BuildInterfacePage() {
    auto *page = new QWidget;
    page->setObjectName(u"sFrame1"_s);

    QGroupBox *map = BoldFrame(u"Звездная карта"_s, page);
    const QString labels[] = {u"Не показывать надписи над звездами"_s,
                              u"Показывать названия звезд"_s, u"Показывать номера звезд"_s};
    auto *mapLayout = new QVBoxLayout(map);
    for (int i = 0; i < 3; ++i) {
        optShowLabel[i] = plain<QRadioButton>(map, labels[i]);
        optShowLabel[i]->setObjectName(u"optShowLabel%1"_s.arg(i));
        mapLayout->addWidget(optShowLabel[i]);
    }
    chShowFloteNumbers = checkBox(u"chShowFloteNumbers"_s, u"Показывать номера флотов"_s, map);
    mapLayout->addWidget(chShowFloteNumbers);

    QGroupBox *graphics = BoldFrame(u"Графика интерфейса"_s, page);
    txtPicturePath = lineEdit(u"txtPicturePath"_s, graphics);
    chTrans = checkBox(
        u"chTrans"_s, u"Сделать главное окно прозрачным (если рабочий стол это умеет)"_s, graphics);
    TranspScroll = plain<QScrollBar>(graphics, Qt::Horizontal);
    TranspScroll->setObjectName(u"TranspScroll"_s);
    TranspScroll->setRange(0, 255);
    chSysTray =
        checkBox(u"chSysTray"_s, u"Показывать значок клиента в области уведомлений"_s, graphics);
    chMiniz = checkBox(u"chMiniz"_s, u"Прятать свёрнутое окно в значок"_s, graphics);
    auto *graphicsLayout = new QVBoxLayout(graphics);
    graphicsLayout->addWidget(label(u"Папка с картинками интерфейса:"_s, graphics));
    graphicsLayout->addWidget(txtPicturePath);
    graphicsLayout->addWidget(chTrans);
    graphicsLayout->addWidget(TranspScroll);
    graphicsLayout->addWidget(chSysTray);
    graphicsLayout->addWidget(chMiniz);

    QGroupBox *more = BoldFrame(u"Дополнительно"_s, page);
    chShowPopUp = checkBox(u"chShowPopUp"_s,
                           u"Проверять наличие нового \"Cообщения Дня\" каждые 10 минут"_s, more);
    chSaveLog = checkBox(u"chSaveLog"_s, u"Вести лог соединения"_s, more);
    chAutoLoad = checkBox(u"chAutoLoad"_s, u"Подключатся к серверу при запуске клиента"_s, more);
    chNoSaveMap = checkBox(u"chNoSaveMap"_s, u"&Не сохранять карту при выходе из клиента"_s, more);
    chNoReqMap = checkBox(u"chNoReqMap"_s, u"Не &обновлять автоматичеки карту раз в сутки"_s, more);
    chNoUpInfoMap =
        checkBox(u"chNoUpInfoMap"_s,
                 u"Не обновлять автоматически информацию о планетах звезд раз в час"_s, more);
    auto *moreLayout = new QVBoxLayout(more);
    for (QCheckBox *box :
         {chShowPopUp, chSaveLog, chAutoLoad, chNoSaveMap, chNoReqMap, chNoUpInfoMap})
        moreLayout->addWidget(box);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(map);
    layout->addWidget(graphics);
    layout->addWidget(more);
    layout->addStretch(1);

    connect(chSysTray, &QCheckBox::toggled, this, [this] { RunEnablingRules(); });
    connect(chTrans, &QCheckBox::toggled, this, [this] { PreviewTransparency(); });
    connect(TranspScroll, &QScrollBar::valueChanged, this, [this] { PreviewTransparency(); });
    return page;
}

QWidget *frmSettings::BuildPluginsPage() {
    auto *page = new QWidget;
    page->setObjectName(u"sFrame2"_s);
    lPlugins = new QListWidget(page);
    lPlugins->setObjectName(u"lPlugins"_s);
    for (const auto &[name, data] : Libraries) {
        auto *item = new QListWidgetItem(name, lPlugins);
        item->setData(Qt::UserRole, data);
    }
    connect(lPlugins, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (m_pluginHost)
            m_pluginHost->PluginListClicked(qint16(lPlugins->row(item) + 1));
    });

    QGroupBox *about = BoldFrame(QString(), page);
    txtAboutPLuginDescription = plain<QTextEdit>(about);
    txtAboutPLuginDescription->setObjectName(u"txtAboutPLugin0"_s);
    txtAboutPLuginDescription->setReadOnly(true);
    txtAboutPLuginDescription->setAcceptRichText(false);
    auto *form = new QFormLayout(about);
    QLabel *description = label(u"&Описание:"_s, about);
    description->setBuddy(txtAboutPLuginDescription);
    form->addRow(description, txtAboutPLuginDescription);
    const QString captions[] = {u"&Автор:"_s, u"&Web страница:"_s, u"&Email:"_s};
    for (int i = 0; i < 3; ++i) {
        txtAboutPLugin[i] = lineEdit(u"txtAboutPLugin%1"_s.arg(i + 1), about);
        txtAboutPLugin[i]->setReadOnly(true);
        QLabel *caption = label(captions[i], about);
        caption->setBuddy(txtAboutPLugin[i]);
        form->addRow(caption, txtAboutPLugin[i]);
    }
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lPlugins);
    layout->addWidget(about);
    return page;
}

QWidget *frmSettings::BuildChatPage() {
    auto *page = new QWidget;
    page->setObjectName(u"sFrame3"_s);
    QGroupBox *login = BoldFrame(u"Настройки входа в сеть чата"_s, page);
    txtChatNick = lineEdit(u"txtChatNick"_s, login);
    txtChatPassword = lineEdit(u"txtChatPassword"_s, login, true);
    auto *form = new QFormLayout(login);
    form->addRow(label(u"Ник в чате:"_s, login), txtChatNick);
    form->addRow(label(u"Пароль для чата (/ns IDENTYFY Password):"_s, login), txtChatPassword);

    QGroupBox *tcp = BoldFrame(u"Настройки TCP соединения:"_s, page);
    auto *only = plain<QRadioButton>(tcp, u"Соединяться с сервером чата напрямую (TCP)"_s);
    only->setChecked(true);
    auto *tcpLayout = new QVBoxLayout(tcp);
    tcpLayout->addWidget(only);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(login);
    layout->addWidget(tcp);
    layout->addStretch(1);
    return page;
}

QWidget *frmSettings::BuildAlertsPage() {
    auto *page = new QWidget;
    page->setObjectName(u"sFrame4"_s);
    QGroupBox *kinds = BoldFrame(u"Оповещения на рабочем столе"_s, page);
    chAlertFleets = checkBox(u"chAlertFleets"_s, u"Флот прибыл к цели"_s, kinds);
    chAlertQueues = checkBox(u"chAlertQueues"_s,
                             u"Строительство, изучение, сборка или корабли готовы"_s, kinds);
    chAlertMessages = checkBox(u"chAlertMessages"_s, u"Пришли новые сообщения"_s, kinds);
    chAlertChat = checkBox(u"chAlertChat"_s, u"Ваш ник назван в чате"_s, kinds);
    chAlertSound = checkBox(u"chAlertSound"_s, u"Короткий звук при оповещении"_s, kinds);
    auto *kindsLayout = new QVBoxLayout(kinds);
    for (QCheckBox *box : {chAlertFleets, chAlertQueues, chAlertMessages, chAlertChat})
        kindsLayout->addWidget(box);
    kindsLayout->addSpacing(6);
    kindsLayout->addWidget(chAlertSound);
    kindsLayout->addWidget(hint(u"Оповещения показывает значок в области уведомлений "
                                u"(\"Показывать значок клиента в области уведомлений\"); щелчок "
                                u"по оповещению открывает нужный раздел."_s,
                                kinds));

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kinds);
    layout->addStretch(1);
    return page;
}

void frmSettings::ShowPage(int n) {
    if (n < 0 || n >= sFrame->count())
        return;
    sList->setCurrentRow(n);
    sFrame->setCurrentIndex(n);
}

void frmSettings::ShowAccount() {
    ShowPage(0);
    QLineEdit *field = txtUserName->text().isEmpty() ? txtUserName : txtPassword;
    field->setFocus();
    field->selectAll();
}

void frmSettings::LoadFromState() {
    const ClientSettings &s = m_settings;
    txtUserName->setText(s.UserName);
    txtPassword->setText(s.Password);
    chMD5Login->setChecked(s.UseMd5Login);
    txtProxyAdr->setText(s.ProxyAddress);
    txtProxyPassword->setText(s.ProxyPassword);
    txtProxyPort->setText(QString::number(s.ProxyPort));
    txtProxyUserName->setText(s.ProxyUser);
    chUserProxyAuth->setChecked(s.ProxyNeedsAuth);
    chUserProxy->setChecked(s.UseProxy);
    chBrouserProxy->setChecked(s.UseBrowserProxy);
    chSavePass->setChecked(s.SavePassword);
    chShowFloteNumbers->setChecked(s.ShowFleetNumbers);
    if (s.StarLabelMode >= 0 && s.StarLabelMode <= 2)
        optShowLabel[s.StarLabelMode]->setChecked(true);
    txtPicturePath->setText(s.PicturesPath);
    chShowPopUp->setChecked(s.CheckDayMessage);
    chSysTray->setChecked(s.UseTray);
    chMiniz->setChecked(s.HideWhenMinimized);
    chAutoLoad->setChecked(s.AutoConnect);
    // The scroll bar first, so that ticking the box previews the stored opacity.
    {
        const QSignalBlocker quiet(TranspScroll);
        TranspScroll->setValue(s.Transparency);
    }
    {
        const QSignalBlocker quiet(chTrans);
        chTrans->setChecked(s.TransparentWindow);
    }
    chNoSaveMap->setChecked(s.NoSaveMap);
    chNoReqMap->setChecked(s.NoDailyMapUpdate);
    chNoUpInfoMap->setChecked(s.NoStarInfoUpdate);
    chSaveLog->setChecked(s.KeepConnectionLog);
    chAlertFleets->setChecked(s.AlertFleets);
    chAlertQueues->setChecked(s.AlertQueues);
    chAlertMessages->setChecked(s.AlertMessages);
    chAlertChat->setChecked(s.AlertChat);
    chAlertSound->setChecked(s.AlertSound);
    txtChatNick->setText(s.ChatNick);
    txtChatPassword->setText(s.ChatPassword);
    txtLoginHost->setText(s.LoginHost);
    txtGameDomain->setText(s.GameDomain);
    txtSiteUrl->setText(s.SiteUrl);
    txtIrcServer->setText(s.IrcServer);
    txtRequestTimeout->setText(QString::number(s.RequestTimeout));
    txtRequestDeadline->setText(QString::number(s.RequestDeadline));
    txtMaxAnswer->setText(QString::number(s.MaxAnswerMB));
    // Choosing the transport runs its rule, which clears the two boxes under WinINet.
    chConnecttype[s.UseWinHttp ? 1 : 0]->setChecked(true);
    if (!s.UseWinHttp) {
        chBrouserProxy->setChecked(false);
        chUserProxyAuth->setChecked(false);
    }
    RunEnablingRules();
}

void frmSettings::RunEnablingRules() {
    fProxiConfig->setEnabled(chUserProxy->isChecked());
    fProxyAddressRow->setEnabled(!chBrouserProxy->isChecked());
    fProxyAusText->setEnabled(chUserProxyAuth->isChecked());
    const bool winHttp = chConnecttype[1]->isChecked();
    chBrouserProxy->setEnabled(winHttp);
    chUserProxyAuth->setEnabled(winHttp);
    chAutoLoad->setEnabled(chSavePass->isChecked());
    chMiniz->setEnabled(chSysTray->isChecked());
}

void frmSettings::PreviewTransparency() {
    if (m_main)
        SetTransparency(m_settings, m_main, TranspScroll->value(), chTrans->isChecked());
}

void frmSettings::RestoreOpacity() {
    if (m_main)
        m_main->setWindowOpacity(m_openingOpacity);
}

bool frmSettings::CheckFields() {
    struct Field {
        QLabel *message;
        FieldCheck check;
        int page;
    };
    qint32 port = 0, seconds = 0, deadline = 0, mib = 0;
    const Field fields[] = {
        {m_proxyAddressMessage, CheckHostAddress(txtProxyAdr->text().trimmed(), true), 0},
        {m_proxyPortMessage, CheckPort(txtProxyPort->text(), port), 0},
        {m_loginHostMessage, CheckHostAddress(txtLoginHost->text().trimmed(), false), 0},
        {m_gameDomainMessage, CheckHostAddress(txtGameDomain->text().trimmed(), true), 0},
        {m_siteUrlMessage, CheckSiteUrl(txtSiteUrl->text().trimmed()), 0},
        {m_ircServerMessage, CheckHostAddress(txtIrcServer->text().trimmed(), true), 0},
        {m_timeoutMessage, CheckTimeout(txtRequestTimeout->text(), seconds), 0},
        {m_deadlineMessage,
         CheckWholeNumber(txtRequestDeadline->text(), 1, 86400, u"Предел запроса"_s, deadline), 0},
        {m_maxAnswerMessage,
         CheckWholeNumber(txtMaxAnswer->text(), 1, 4096, u"Предел ответа"_s, mib), 0},
    };
    int firstPage = -1;
    for (const Field &f : fields) {
        showMessage(f.message, f.check);
        if (!f.check.Ok() && firstPage < 0)
            firstPage = f.page;
    }
    if (firstPage >= 0)
        ShowPage(firstPage);
    return firstPage < 0;
}

void frmSettings::TakeIntoState() {
    ClientSettings &s = m_settings;
    s.UseMd5Login = chMD5Login->isChecked();
    s.UseWinHttp = chConnecttype[1]->isChecked();
    s.Password = txtPassword->text();
    s.UserName = txtUserName->text();
    s.ProxyAddress = txtProxyAdr->text().trimmed();
    s.ProxyPassword = txtProxyPassword->text();
    CheckPort(txtProxyPort->text(), s.ProxyPort);
    s.ProxyUser = txtProxyUserName->text();
    s.ProxyNeedsAuth = chUserProxyAuth->isChecked();
    s.UseProxy = chUserProxy->isChecked();
    s.UseBrowserProxy = chBrouserProxy->isChecked();
    s.SavePassword = chSavePass->isChecked();
    s.ShowFleetNumbers = chShowFloteNumbers->isChecked();
    s.StarLabelMode = optShowLabel[0]->isChecked() ? 0 : optShowLabel[1]->isChecked() ? 1 : 2;
    s.PicturesPath = txtPicturePath->text();
    s.CheckDayMessage = chShowPopUp->isChecked();
    s.UseTray = chSysTray->isChecked();
    s.HideWhenMinimized = chMiniz->isChecked();
    s.AutoConnect = chAutoLoad->isChecked();
    s.TransparentWindow = chTrans->isChecked();
    s.Transparency = quint8(TranspScroll->value());
    s.NoSaveMap = chNoSaveMap->isChecked();
    s.NoDailyMapUpdate = chNoReqMap->isChecked();
    s.NoStarInfoUpdate = chNoUpInfoMap->isChecked();
    s.KeepConnectionLog = chSaveLog->isChecked();
    s.AlertFleets = chAlertFleets->isChecked();
    s.AlertQueues = chAlertQueues->isChecked();
    s.AlertMessages = chAlertMessages->isChecked();
    s.AlertChat = chAlertChat->isChecked();
    s.AlertSound = chAlertSound->isChecked();
    s.ChatNick = txtChatNick->text();
    s.ChatPassword = txtChatPassword->text();
    s.LoginHost = txtLoginHost->text().trimmed();
    s.GameDomain = txtGameDomain->text().trimmed();
    s.SiteUrl = txtSiteUrl->text().trimmed();
    s.IrcServer = txtIrcServer->text().trimmed();
    CheckTimeout(txtRequestTimeout->text(), s.RequestTimeout);
    CheckWholeNumber(txtRequestDeadline->text(), 1, 86400, QString(), s.RequestDeadline);
    CheckWholeNumber(txtMaxAnswer->text(), 1, 4096, QString(), s.MaxAnswerMB);
}

void frmSettings::OkClicked() {
    if (!CheckFields())
        return;
    TakeIntoState();
    if (m_main)
        m_main->SetTrayVisible(m_settings.UseTray);
    if (m_pluginHost)
        m_pluginHost->SettingsAccepted();
    SaveSettings(m_settings, m_store, m_services);
    accept();
}

void frmSettings::CancelClicked() {
    reject();
}

void frmSettings::done(int result) {
    // Every way out but OK (Cancel, Escape, the window's close button) is a Cancel.
    if (result != QDialog::Accepted)
        RestoreOpacity();
    QDialog::done(result);
}
