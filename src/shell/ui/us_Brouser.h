#pragma once

#include <QWidget>

class QLabel;
class QUrl;
struct ClientSettings;

// The browser section: one web view that always fills the section. The web engine (view,
// profile, helper processes) starts when the section is first shown or asked to open a page,
// not with the window: most evenings never need it. The first showing opens the client's site
// unless a page was asked for; when there is no site to show, a line says so instead. A hidden
// page is frozen (no script, timer or paint work) until the section is shown again.
class us_Brouser : public QWidget {
    Q_OBJECT
public:
    explicit us_Brouser(const ClientSettings &settings, QWidget *parent = nullptr);

    Q_INVOKABLE void OpenBrows(const QString &url);
    Q_INVOKABLE void sRePaintByTimer() {}
    QString CurrentUrl() const;

    // Whether the web view exists yet.
    bool Started() const { return brwWebBrowser != nullptr; }
    // What the section shows in place of a page; empty while it shows one.
    QString NothingText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Start();
    void OpenSite();
    void Navigate(const QUrl &target);
    void ShowNothing(const QString &text);

    const ClientSettings &m_settings;
    QWidget *brwWebBrowser = nullptr;
    QLabel *lblNothing = nullptr;
    bool m_pageAsked = false; // a page is open or on its way: the site is not opened over it
    bool m_openingSite = false;
};

// Readies the web engine's process-wide settings; call before QApplication is made. The
// engine itself starts with the first browser section shown.
void PrepareBrowserEngine();
