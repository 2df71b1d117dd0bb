#include "app/ui/DesktopLifecycle.h"

#include "app/AppState.h"
#include "app/ClientActions.h"
#include "app/ui/ClientWindows.h"
#include "app/ui/ClosingPrompts.h"
#include "app/ui/PlanetViews.h"
#include "components/HttpTransport.h"
#include "components/Md5.h"
#include "components/PluginHost.h"
#include "components/QImageSurface.h"
#include "components/ui/FaceComponent.h"
#include "shell/ui/frmMain.h"
#include "starmap/ui/frmLoadSave.h"

#include <QTimer>

DesktopLifecycle::DesktopLifecycle() = default;

DesktopLifecycle::DesktopLifecycle(std::unique_ptr<ClientActions> ops) : m_ops(std::move(ops)) {}

DesktopLifecycle::~DesktopLifecycle() {
    // The state outlives the windows it points to.
    if (m_state) {
        m_state->frmLoadSave = nullptr;
        m_state->MainForm = nullptr;
    }
}

MainFormApi *DesktopLifecycle::CreateMainForm(AppState &state) {
    m_state = &state;
    if (!m_ops)
        m_ops = std::make_unique<ClientActions>(state);
    m_ops->SetLifecycle(this);
    m_main =
        std::make_unique<frmMain>(MainFormParts{state.shell(), state.settings(), state.session(),
                                                state.components(), state.services(), state.Store},
                                  *m_ops);
    m_planetViews = std::make_unique<PlanetViews>(state, *m_main);
    m_ops->PlanetViews = [views = m_planetViews.get()] {
        views->Refresh();
    };
    m_ops->OwnStarFocus = [views = m_planetViews.get()] {
        views->FocusOwnStar();
    };
    BuildClientWindows(state, *m_main);
    state.frmLoadSave = new frmLoadSave(m_main.get());
    return m_main.get();
}

void DesktopLifecycle::ShowMainWindow(AppState &state) {
    if (!m_main)
        return;
    m_main->FormLoad();
    m_main->show();
    m_main->ShowStartSection(state.LastSection);
    // A first run: no account yet, so the player starts in the settings, not at a dead login;
    // their OK logs in.
    if (state.UserName.isEmpty())
        QTimer::singleShot(0, m_main.get(), [main = m_main.get()] { main->OpenAccountSettings(); });
    m_shown = true;
}

void DesktopLifecycle::StartRefreshes(AppState &state) {
    // Queued: start-up ends first (the plug-in host hears of it), then the event loop sends
    // the fleets and the news one after the other. Inside a request that waits (a section
    // chosen on the command line) it leaves them to the tick, as the tick itself would.
    if (m_main)
        QTimer::singleShot(0, m_main.get(), [&state, ops = m_ops.get()] {
            if (!state.sCancelTrue())
                ops->RunRefreshSchedule();
        });
}

void DesktopLifecycle::SetTrayIcon(AppState &, bool inTray) {
    if (m_main)
        m_main->SetTrayVisible(inTray);
}

void DesktopLifecycle::BeginCloseSaving(AppState &) {
    if (m_closingPrompts)
        m_closingPrompts->SetClosing(true);
}

void DesktopLifecycle::EndCloseSaving(AppState &) {
    if (m_closingPrompts)
        m_closingPrompts->SetClosing(false);
}

void RegisterBuiltInComponents(AppState &state) {
    ComponentFactory &f = state.Factory;
    f.Register(ProgId::Face, [] { return std::make_unique<FaceComponent>(); });
    f.Register(ProgId::Surface, [] { return std::make_unique<QImageSurface>(); });
    f.Register(ProgId::Md5, [] { return std::make_unique<Md5>(); });
    f.Register(ProgId::PluginHost, [] { return std::make_unique<NullPluginHost>(); });
    auto transport = [&state] {
        auto t = std::make_unique<HttpTransport>();
        t->SetTimeoutSource([&state] { return state.RequestTimeout; });
        t->SetDeadlineSource([&state] { return state.RequestDeadline; });
        t->SetMaxAnswerSource([&state] { return qint64(state.MaxAnswerMB) << 20; });
        return t;
    };
    f.Register(ProgId::WinHttp, transport);
    f.Register(ProgId::WinInet, transport);
}
