#pragma once

#include "production/ProductionMonitor.h"
#include "production/ui/ProductionSectionParts.h"

#include <QWidget>

class QLabel;
class us_MainTable;
struct SessionState;

// The production monitor section: what runs on the chosen planet, or after the link on every
// planet, counting down once a second.
class us_MonitorMenu : public QWidget {
    Q_OBJECT
public:
    explicit us_MonitorMenu(const ProductionSectionParts &parts, QWidget *parent = nullptr);

    // Rebuilds the table's text; called once a second while the section is shown.
    Q_INVOKABLE void sRePaintByTimer();
    // The link's click: every planet from now until the client exits.
    void lblReqAllDataClick();

    bool AllPlanets() const { return m_monitor.AllPlanets; }

    QLabel *lblReqAllData = nullptr;
    us_MainTable *Table = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const SessionState &m_session;
    ProductionMonitor m_monitor;
};
