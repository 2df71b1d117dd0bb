#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ExchangeRequest;
struct Services;
struct StarMapState;

// "Импортирование и экспортирование карт": takes a map from a file or the own map and delivers
// it to an archive file or into the own map. Modeless, owned by the main window.
class frmImportExportMap : public QDialog {
    Q_OBJECT
public:
    frmImportExportMap(StarMapState &map, const Services &services, QWidget *owner);

    // What the controls say now.
    ExchangeRequest Request() const;

    QRadioButton *optGetDATA[2] = {};
    QLineEdit *txtGetFile = nullptr;
    QPushButton *cbInFile = nullptr;
    QRadioButton *optPutData[3] = {};
    QLineEdit *txtPutFile = nullptr;
    QPushButton *cbPutFile = nullptr;
    QRadioButton *optAppedBuffer[2] = {};
    QCheckBox *chTransFile = nullptr;
    QCheckBox *optFileType = nullptr;
    QPushButton *cbRun = nullptr;

public Q_SLOTS:
    void RunClicked();

private:
    StarMapState &m_map;
    const Services &m_services;
    bool m_running = false;
};
