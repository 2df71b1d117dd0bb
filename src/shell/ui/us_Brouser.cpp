#include "shell/ui/us_Brouser.h"

#include <QUrl>

#ifdef GALVOR_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#else
#include <QTextBrowser>
#endif

us_Brouser::us_Brouser(QWidget *parent) : QWidget(parent) {
#ifdef GALVOR_HAVE_WEBENGINE
    auto *view = new QWebEngineView(this);
    // Pages in Russian where a site offers it, like the rest of the client; the engine's own
    // menu and error pages follow the application's locale.
    view->page()->profile()->setHttpAcceptLanguage(QStringLiteral("ru-RU,ru;q=0.9,en;q=0.5"));
    brwWebBrowser = view;
#else
    auto *browser = new QTextBrowser(this);
    browser->setOpenExternalLinks(false);
    brwWebBrowser = browser;
#endif
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
}

void us_Brouser::OpenBrows(const QString &url) {
    const QUrl target = QUrl::fromUserInput(url);
#ifdef GALVOR_HAVE_WEBENGINE
    static_cast<QWebEngineView *>(brwWebBrowser)->setUrl(target);
#else
    static_cast<QTextBrowser *>(brwWebBrowser)->setSource(target);
#endif
}

QString us_Brouser::CurrentUrl() const {
#ifdef GALVOR_HAVE_WEBENGINE
    return static_cast<QWebEngineView *>(brwWebBrowser)->url().toString();
#else
    return static_cast<QTextBrowser *>(brwWebBrowser)->source().toString();
#endif
}

void us_Brouser::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    brwWebBrowser->setGeometry(0, 0, width(), height());
}
