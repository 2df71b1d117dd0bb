#pragma once

#include <QWidget>

// The browser section: one web view that always fills the section.
class us_Brouser : public QWidget {
    Q_OBJECT
public:
    explicit us_Brouser(QWidget *parent = nullptr);

    Q_INVOKABLE void OpenBrows(const QString &url);
    Q_INVOKABLE void sRePaintByTimer() {}
    QString CurrentUrl() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *brwWebBrowser = nullptr;
};
