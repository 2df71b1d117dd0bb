#include "shell/ui/us_Brouser.h"

#include "base/Settings.h"
#include "shell/SettingsChecks.h"
#include "shell/ui/GameLook.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#ifdef GALVOR_HAVE_WEBENGINE
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

QT_BEGIN_NAMESPACE
// Qt's setter of the application's OpenGL share context, declared as the web engine does.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE
#else
#include <QTextBrowser>
#endif

using namespace Qt::Literals::StringLiterals;

void PrepareBrowserEngine() {
#ifdef GALVOR_HAVE_WEBENGINE
    // The engine refuses to start as root with its sandbox on.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Pages are composited in software (Qt Quick's software backend), not through OpenGL: a
    // shown web view would otherwise turn the main window into an OpenGL surface recomposited
    // at every repaint for the rest of the run, browser shown or not.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // As the application starts, the engine makes an OpenGL share context (and so loads the
    // whole driver, some 50 MB) unless there is one already. Nothing composites through
    // OpenGL here, so a context that is never created stands in its place.
    static QOpenGLContext *const unusedShareContext = new QOpenGLContext;
    qt_gl_set_global_share_context(unusedShareContext);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
}

namespace {

QString siteUnreachable(const QString &site) {
    return u"Нечего показать: сайт клиента "_s + site + u" недоступен."_s;
}

} // namespace

us_Brouser::us_Brouser(const ClientSettings &settings, QWidget *parent)
    : QWidget(parent), m_settings(settings) {
    lblNothing = new QLabel(this);
    lblNothing->setObjectName(u"lblNothing"_s);
    lblNothing->setAlignment(Qt::AlignCenter);
    lblNothing->setWordWrap(true);
    lblNothing->setFont(BoldFormFont());
    lblNothing->hide();
}

void us_Brouser::Start() {
    if (brwWebBrowser)
        return;
#ifdef GALVOR_HAVE_WEBENGINE
    auto *view = new QWebEngineView(this);
    QWebEnginePage *page = view->page();
    // Pages in Russian where a site offers it, like the rest of the client; the engine's own
    // menu and error pages follow the application's locale.
    page->profile()->setHttpAcceptLanguage(u"ru-RU,ru;q=0.9,en;q=0.5"_s);
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_openingSite && !ok)
            ShowNothing(siteUnreachable(m_settings.SiteUrl));
        m_openingSite = false;
    });
    // The engine recommends freezing a page once it is hidden (and not playing sound), and
    // waking it when shown. A discarded page would come back only by loading it again, so
    // frozen is as far as it goes.
    connect(page, &QWebEnginePage::recommendedStateChanged, page,
            [page](QWebEnginePage::LifecycleState state) {
                page->setLifecycleState(state == QWebEnginePage::LifecycleState::Discarded
                                            ? QWebEnginePage::LifecycleState::Frozen
                                            : state);
            });
    brwWebBrowser = view;
#else
    auto *browser = new QTextBrowser(this);
    browser->setOpenExternalLinks(false);
    brwWebBrowser = browser;
#endif
    brwWebBrowser->setObjectName(u"brwWebBrowser"_s);
    brwWebBrowser->setGeometry(0, 0, width(), height());
    // Made after the section itself may have been shown, so it shows on its own.
    brwWebBrowser->setVisible(lblNothing->isHidden());
}

void us_Brouser::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (brwWebBrowser)
        return;
    Start();
    // A menu entry that switched here opens its own page right after the switch; the site
    // would only be a wasted request under it.
    QTimer::singleShot(0, this, [this] {
        if (!m_pageAsked)
            OpenSite();
    });
}

void us_Brouser::OpenSite() {
    m_pageAsked = true;
    const QString site = m_settings.SiteUrl.trimmed();
    if (!CheckSiteUrl(site).Ok()) {
        ShowNothing(u"Нечего показать: адрес сайта клиента в настройках не задан или неверен."_s);
        return;
    }
    m_openingSite = true;
    Navigate(QUrl::fromUserInput(site));
}

void us_Brouser::OpenBrows(const QString &url) {
    m_pageAsked = true;
    m_openingSite = false;
    Navigate(QUrl::fromUserInput(url));
}

void us_Brouser::Navigate(const QUrl &target) {
    Start();
    lblNothing->hide();
    brwWebBrowser->show();
#ifdef GALVOR_HAVE_WEBENGINE
    static_cast<QWebEngineView *>(brwWebBrowser)->setUrl(target);
#else
    auto *browser = static_cast<QTextBrowser *>(brwWebBrowser);
    browser->setSource(target);
    // This build's viewer reads local files only.
    if (m_openingSite && browser->document()->isEmpty())
        ShowNothing(siteUnreachable(m_settings.SiteUrl));
#endif
}

void us_Brouser::ShowNothing(const QString &text) {
    lblNothing->setText(text);
    lblNothing->setGeometry(0, 0, width(), height());
    if (brwWebBrowser)
        brwWebBrowser->hide();
    lblNothing->show();
}

QString us_Brouser::NothingText() const {
    return lblNothing->isHidden() ? QString() : lblNothing->text();
}

QString us_Brouser::CurrentUrl() const {
    if (!brwWebBrowser)
        return {};
#ifdef GALVOR_HAVE_WEBENGINE
    return static_cast<QWebEngineView *>(brwWebBrowser)->url().toString();
#else
    return static_cast<QTextBrowser *>(brwWebBrowser)->source().toString();
#endif
}

void us_Brouser::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (brwWebBrowser)
        brwWebBrowser->setGeometry(0, 0, width(), height());
    lblNothing->setGeometry(0, 0, width(), height());
}
