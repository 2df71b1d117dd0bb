#include "shell/ui/MainMenus.h"

#include "base/Services.h"
#include "base/Settings.h"
#include "base/UserPrompts.h"
#include "components/ComponentSet.h"
#include "components/PluginHost.h"
#include "protocol/SessionState.h"
#include "shell/ClientOperations.h"
#include "shell/MainMenuTexts.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;

MainMenus::MainMenus(frmMain &window, const MainFormParts &parts, ClientOperations &ops)
    : QObject(&window), m_window(window), m_parts(parts), m_ops(ops) {
    Build();
}

void MainMenus::Build() {
    QMenuBar *bar = m_window.menuBar();
    auto add = [this](QMenu *menu, const QString &name, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu *service = bar->addMenu(u"&Сервис"_s);
    add(service, u"mnuSettings"_s, u"&Настройки"_s, [this] { m_window.OpenSettingsDialog(); });
    add(service, u"mnuHistory"_s, u"&История"_s, [this] { m_window.OpenWindow(u"frmHistory"_s); });
    add(service, u"mnuTimeline"_s, u"&События"_s,
        [this] { m_window.OpenWindow(u"frmTimeline"_s); });

    QMenu *server = bar->addMenu(u"Се&рвер"_s);
    add(server, u"mnuRefreshMain"_s, u"Обновить &информацию о планетах"_s,
        [this] { m_ops.LoadPlayerSummary(); });
    add(server, u"mnuRefreshMap"_s, u"Обновить &карту"_s, [this] {
        // A refresh that succeeded handed the new catalogue on itself; after a failed one the
        // map takes the catalogue it kept, as after every refresh from the menu.
        if (!m_ops.RefreshStarMap())
            m_window.CallSection(2, "sSetAllStars");
    });
    add(server, u"mnuRefreshFlote"_s, u"Обновить &флот"_s, [this] { m_ops.LoadFleets(); });
    server->addSeparator();
    add(server, u"mnuLoadMessages"_s, u"Загрузить сообщения"_s, [this] { LoadMessages(); });

    QMenu *map = bar->addMenu(u"&Карта"_s);
    add(map, u"mnuSetOwnStar"_s, u"Обновить &свои планеты на карте"_s, [this] {
        m_ops.MarkOwnStars();
        m_window.CallSection(2, "sSetAllStars");
    });
    QAction *spy = add(map, u"mnuSelSendSpyer"_s, u"&Отправить зонд на выделенную планету"_s,
                       [this] { m_window.CallSection(2, "sSendCurSpyer"); });
    spy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    add(map, u"mnuSelRefresh"_s, u"&Обновить инфу о выделенгой планете"_s,
        [this] { m_window.CallSection(2, "sRefreshInfoAboutStar"); });
    add(map, u"mnuStarHistory"_s, u"История &звезды…"_s,
        [this] { m_window.CallSection(2, "sShowStarHistory"); });
    map->addSeparator();
    add(map, u"mnuSerachMenu"_s, u"&Найти..."_s, [this] { m_window.OpenSearchWindow(); });
    map->addSeparator();
    add(map, u"mnuSetOwnStarFocus"_s, u"&Взять фокус на свою планету"_s,
        [this] { m_ops.FocusOwnStar(); });
    add(map, u"mnuSetParamView"_s, u"&Установить параметры обзора"_s,
        [this] { m_window.OpenViewParameters(); });
    map->addSeparator();
    add(map, u"mnuOPenImport"_s, u"Импорт-Экспорт карты"_s,
        [this] { m_window.OpenImportExport(); });

    QMenu *browser = bar->addMenu(u"&Браузер"_s);
    add(browser, u"mnuInterLink"_s, u"&Ввести адрес"_s, [this] { OpenAddress(); });
    add(browser, u"mnuAutoLogin"_s, u"&Автоматический логин"_s, [this] {
        const QString url = AutoLoginUrl(m_parts.settings);
        if (!url.isEmpty())
            OpenInBrowser(url);
    });
    browser->addSeparator();
    add(browser, u"mnuBrowsForum"_s, u"&Форум клиента"_s,
        [this] { OpenInBrowser(m_parts.settings.SiteUrl + u"/forum/"_s); });
    add(browser, u"mnuBrowsCite"_s, u"&Сайт клиента"_s,
        [this] { OpenInBrowser(m_parts.settings.SiteUrl + u"/client/"_s); });
    add(browser, u"mnuBrowsMain"_s, u"&Главная станица игры Галвор"_s,
        [this] { OpenInBrowser(u"http://"_s + m_parts.settings.LoginHost + u"/"_s); });

    QMenu *chat = bar->addMenu(u"&Гипер связь"_s);
    add(chat, u"mnuChatAtcive"_s, u"По&дключить Гипер Связь"_s, [this] { ConnectChat(); });

    m_pluginMenu = bar->addMenu(u"Пла&гины"_s);
    m_pluginMenu->setObjectName(u"mnuPlugins"_s);
    add(m_pluginMenu, u"mnuPluginItem"_s, QString(), [this] {
        if (PluginHostComponent *host = m_parts.components.PluginHost.get())
            host->PluginMenuClicked(0);
    });
    m_pluginMenu->menuAction()->setVisible(false);

    QMenu *help = bar->addMenu(u"С&правка"_s);
    add(help, u"mnuDayMessage"_s, u"Информация &дня"_s, [this] { m_ops.ShowDayMessage(true); });
    help->addSeparator();
    add(help, u"mnuShowUpdate"_s, u"&Проверить обновления"_s, [this] { m_ops.CheckForUpdate(); });
    help->addSeparator();
    add(help, u"mnuAbout"_s, u"&О программе..."_s, [this] { m_window.OpenWindow(u"frmAbout"_s); });
}

void MainMenus::OpenInBrowser(const QString &url) {
    m_window.SendEvent(5);
    QWidget *section = m_window.SectionControl(5);
    if (section && frmMain::HasMethod(section, "OpenBrows"))
        QMetaObject::invokeMethod(section, "OpenBrows", Qt::DirectConnection, Q_ARG(QString, url));
}

void MainMenus::LoadMessages() {
    const std::optional<QString> answer = m_parts.services.prompts.Input(
        u"Введите число последних сообщений которые будут добавленны к уже загруженным "
        u"сообщениям. (Не меньше 1-го)"_s,
        u"Загрузка сообщений"_s, u"10"_s);
    if (!answer)
        return;
    if (const int count = MessageCountAnswer(*answer))
        m_ops.RequestNewMessages(count, true);
}

void MainMenus::OpenAddress() {
    const std::optional<QString> answer =
        m_parts.services.prompts.Input(u"Введите адрес страницы"_s, u"WEB страница"_s, QString());
    if (answer && !answer->isEmpty())
        OpenInBrowser(*answer);
}

void MainMenus::ConnectChat() {
    QWidget *section = m_window.SectionControl(11);
    if (!section || !frmMain::HasMethod(section, "sRunConnect"))
        return;
    const SessionState &session = m_parts.session;
    const ClientSettings &settings = m_parts.settings;
    QMetaObject::invokeMethod(
        section, "sRunConnect", Qt::DirectConnection, Q_ARG(QString, session.ChatServer),
        Q_ARG(QString, session.ChatChannel), Q_ARG(QString, settings.ChatNick),
        Q_ARG(QString, settings.ChatPassword));
}
