#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ExchangeRequest;
struct ExchangeState;
struct Services;
struct StarMapState;

// "Импортирование и экспортирование карт": takes a map from a file or the own map and delivers
// it to an archive file or into the own map. Modeless, owned by the main window. A path typed
// without a folder is taken in the folder the file chooser opens (the last one it was in,
// kept in exchange, else the home folder); an export's name without an extension gets ".mpc".
class frmImportExportMap : public QDialog {
    Q_OBJECT
public:
    frmImportExportMap(StarMapState &map, const Services &services, ExchangeState &exchange,
                       QWidget *owner);

    // What the controls say now, the paths as they are meant.
    ExchangeRequest Request() const;
    // Where the file chooser opens and relative paths lead.
    QString Folder() const;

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
    // The empty path boxes name the folder a bare file name goes to.
    void ShowFolderHints();

    StarMapState &m_map;
    const Services &m_services;
    ExchangeState &m_exchange;
    bool m_running = false;
};
