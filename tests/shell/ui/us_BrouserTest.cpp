#include "shell/ui/us_Brouser.h"

#include "base/Settings.h"
#include "protocol/TinyHttpServer.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QTcpServer>
#include <QUrl>

#ifdef GALVOR_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Page loads go through the engine's own network service; a first start of it takes seconds.
constexpr int LoadMs = 30000;

// The client's site on a loopback port, and the browser section that shows it.
class BrowserSectionTest : public ::testing::Test {
protected:
    BrowserSectionTest()
        : site([](const QByteArray &) {
              return TinyHttpServer::Reply("200 OK", "Content-Type: text/html\r\n",
                                           "<html><body>Galvor</body></html>");
          }) {
        settings.SiteUrl = u"http://"_s + QString::fromLatin1(site.Host());
    }

    // The paths the site was asked for, in order.
    QStringList Paths() const {
        QStringList paths;
        for (const QByteArray &head : site.Heads())
            paths << QString::fromLatin1(head.split(' ').value(1));
        return paths;
    }
    // An address with the root path written out, as the engine reports it once loaded.
    static QString Page(const QString &url) {
        QUrl page(url);
        if (page.path().isEmpty())
            page.setPath(u"/"_s);
        return page.toString();
    }
    static QWidget *View(const us_Brouser &browser) {
        return browser.findChild<QWidget *>(u"brwWebBrowser"_s);
    }

    ClientSettings settings;
    TinyHttpServer site;
};

} // namespace

#ifdef GALVOR_HAVE_WEBENGINE

TEST_F(BrowserSectionTest, the_engine_starts_at_the_first_showing_and_opens_the_site) {
    us_Brouser browser(settings);
    browser.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(browser.Started());
    EXPECT_EQ(View(browser), nullptr);
    EXPECT_TRUE(browser.findChildren<QWebEngineView *>().isEmpty());

    browser.show();
    ASSERT_TRUE(browser.Started());
    ASSERT_TRUE(WaitUntil([&] { return Paths().contains(u"/"_s); }, LoadMs));
    EXPECT_EQ(Page(browser.CurrentUrl()), Page(settings.SiteUrl));
    EXPECT_TRUE(browser.NothingText().isEmpty());
    EXPECT_TRUE(View(browser)->isVisible());
    EXPECT_EQ(View(browser)->geometry(), browser.rect());
    browser.resize(500, 320); // still fills the section
    EXPECT_EQ(View(browser)->geometry(), QRect(0, 0, 500, 320));
}

TEST_F(BrowserSectionTest, a_page_asked_for_at_the_switch_is_opened_instead_of_the_site) {
    us_Brouser browser(settings);
    // A menu entry switches to the section, then opens its own page.
    browser.show();
    browser.OpenBrows(settings.SiteUrl + u"/forum/"_s);
    auto *page = browser.findChild<QWebEngineView *>()->page();
    bool loaded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, &browser, [&] { loaded = true; });
    ASSERT_TRUE(WaitUntil([&] { return loaded; }, LoadMs));
    EXPECT_TRUE(Paths().contains(u"/forum/"_s));
    EXPECT_FALSE(Paths().contains(u"/"_s)) << Paths().join(u' ').toStdString();
    EXPECT_EQ(Page(browser.CurrentUrl()), settings.SiteUrl + u"/forum/"_s);
}

TEST_F(BrowserSectionTest, a_hidden_page_is_frozen_and_wakes_when_shown_again) {
    us_Brouser browser(settings);
    browser.show();
    auto *page = browser.findChild<QWebEngineView *>()->page();
    bool loaded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, &browser, [&] { loaded = true; });
    ASSERT_TRUE(WaitUntil([&] { return loaded; }, LoadMs));
    ASSERT_EQ(page->lifecycleState(), QWebEnginePage::LifecycleState::Active);

    browser.hide();
    EXPECT_TRUE(WaitUntil(
        [&] { return page->lifecycleState() == QWebEnginePage::LifecycleState::Frozen; }));
    browser.show();
    EXPECT_TRUE(WaitUntil(
        [&] { return page->lifecycleState() == QWebEnginePage::LifecycleState::Active; }));
    // Not reloaded.
    EXPECT_EQ(Page(browser.CurrentUrl()), Page(settings.SiteUrl));
    EXPECT_EQ(Paths().count(u"/"_s), 1);
}

#endif

TEST_F(BrowserSectionTest, without_a_site_to_show_it_says_so_until_a_page_is_opened) {
    QTcpServer closed; // a port nobody listens on any more
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString gone = u"http://127.0.0.1:"_s + QString::number(closed.serverPort());
    closed.close();
    const struct {
        QString site;
        QString says;
    } cases[] = {
        {QString(), u"Нечего показать: адрес сайта клиента в настройках не задан или неверен."_s},
        {u"client.example"_s,
         u"Нечего показать: адрес сайта клиента в настройках не задан или неверен."_s},
        {gone, u"Нечего показать: сайт клиента "_s + gone + u" недоступен."_s}};
    const QString reachable = settings.SiteUrl;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.site.toStdString());
        settings.SiteUrl = c.site;
        us_Brouser browser(settings);
        browser.resize(400, 300);
        browser.show();
        ASSERT_TRUE(WaitUntil([&] { return !browser.NothingText().isEmpty(); }, LoadMs));
        EXPECT_EQ(browser.NothingText(), c.says);
        const auto *line = browser.findChild<QLabel *>(u"lblNothing"_s);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->geometry(), browser.rect());
        EXPECT_FALSE(View(browser)->isVisible());

        browser.OpenBrows(reachable + u"/client/"_s);
        EXPECT_TRUE(browser.NothingText().isEmpty());
        EXPECT_TRUE(View(browser)->isVisible());
        EXPECT_FALSE(line->isVisible());
    }
}
