#pragma once

#include <QDialog>
#include <QPointer>

class PluginHostComponent;
class SettingsStore;
struct ClientSettings;
struct Services;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTextEdit;
class QWidget;
class frmMain;

// The settings dialog: connection and proxy (with the game's addresses), interface, the
// component libraries, the chat login and the desktop alerts. Modeless and owned by the main
// window. OK checks what was typed, takes it into the application state and stores it; Cancel
// leaves the state and the store as they were and gives the main window back the opacity it had
// before.
class frmSettings : public QDialog {
    Q_OBJECT
public:
    frmSettings(ClientSettings &settings, SettingsStore *store, const Services &services,
                PluginHostComponent *pluginHost, frmMain *main);

    // Shows page n (0-based) of the list.
    void ShowPage(int n);
    // The first page with the keyboard in the name field, or in the password field when a
    // name is there.
    void ShowAccount();

    QListWidget *sList = nullptr;
    QStackedWidget *sFrame = nullptr;

    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chSavePass = nullptr;
    QCheckBox *chMD5Login = nullptr;
    QCheckBox *chUserProxy = nullptr;
    QRadioButton *chConnecttype[2] = {};
    QWidget *fProxiConfig = nullptr;
    QCheckBox *chBrouserProxy = nullptr;
    QWidget *fProxyAddressRow = nullptr;
    QLineEdit *txtProxyAdr = nullptr;
    QLineEdit *txtProxyPort = nullptr;
    QCheckBox *chUserProxyAuth = nullptr;
    QWidget *fProxyAusText = nullptr;
    QLineEdit *txtProxyUserName = nullptr;
    QLineEdit *txtProxyPassword = nullptr;
    QLineEdit *txtLoginHost = nullptr;
    QLineEdit *txtGameDomain = nullptr;
    QLineEdit *txtSiteUrl = nullptr;
    QLineEdit *txtIrcServer = nullptr;
    QLineEdit *txtRequestTimeout = nullptr;
    QLineEdit *txtRequestDeadline = nullptr;
    QLineEdit *txtMaxAnswer = nullptr;

    QRadioButton *optShowLabel[3] = {};
    QCheckBox *chShowFloteNumbers = nullptr;
    QLineEdit *txtPicturePath = nullptr;
    QCheckBox *chTrans = nullptr;
    QScrollBar *TranspScroll = nullptr;
    QCheckBox *chSysTray = nullptr;
    QCheckBox *chMiniz = nullptr;
    QCheckBox *chShowPopUp = nullptr;
    QCheckBox *chSaveLog = nullptr;
    QCheckBox *chAutoLoad = nullptr;
    QCheckBox *chNoSaveMap = nullptr;
    QCheckBox *chNoReqMap = nullptr;
    QCheckBox *chNoUpInfoMap = nullptr;

    QListWidget *lPlugins = nullptr;
    QTextEdit *txtAboutPLuginDescription = nullptr;
    QLineEdit *txtAboutPLugin[3] = {}; // author, web page, e-mail

    QLineEdit *txtChatNick = nullptr;
    QLineEdit *txtChatPassword = nullptr;

    QCheckBox *chAlertFleets = nullptr;
    QCheckBox *chAlertQueues = nullptr;
    QCheckBox *chAlertMessages = nullptr;
    QCheckBox *chAlertChat = nullptr;
    QCheckBox *chAlertSound = nullptr;

public Q_SLOTS:
    // Checks every field; when all pass takes them into the state, stores them and closes.
    // Otherwise shows the messages beside the fields, opens the page of the first one and
    // stores nothing.
    void OkClicked();
    void CancelClicked();

    void done(int result) override;

private:
    QWidget *BuildConnectionPage();
    QWidget *BuildInterfacePage();
    QWidget *BuildPluginsPage();
    QWidget *BuildChatPage();
    QWidget *BuildAlertsPage();
    // A line edit with the message label under it that OkClicked fills.
    QLineEdit *CheckedField(const QString &name, QLabel *&message);
    void LoadFromState();
    void RunEnablingRules();
    void PreviewTransparency();
    void RestoreOpacity();
    bool CheckFields();
    void TakeIntoState();

    ClientSettings &m_settings;
    SettingsStore *m_store;
    const Services &m_services;
    PluginHostComponent *m_pluginHost;
    QPointer<frmMain> m_main;
    qreal m_openingOpacity = 1.0;
    QLabel *m_proxyPortMessage = nullptr;
    QLabel *m_proxyAddressMessage = nullptr;
    QLabel *m_loginHostMessage = nullptr;
    QLabel *m_gameDomainMessage = nullptr;
    QLabel *m_siteUrlMessage = nullptr;
    QLabel *m_ircServerMessage = nullptr;
    QLabel *m_timeoutMessage = nullptr;
    QLabel *m_deadlineMessage = nullptr;
    QLabel *m_maxAnswerMessage = nullptr;
};
