#include "app/Lifecycle.h"

#include "app/AppState.h"
#include "base/MainFormApi.h"
#include "base/Numbers.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "app/c_BackClass.h"
#include "components/DrawingSurface.h"
#include "components/PluginHost.h"
#include "components/Transport.h"
#include "components/WindowFace.h"
#include "messages/MessageList.h"
#include "catalogues/Catalogues.h"
#include "starmap/LoadSaveProgress.h"
#include "starmap/StarCatalogue.h"
#include "starmap/StarInfo.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cmath>

void ClientLifecycle::RegisterComponents(AppState &state) {
    ::RegisterComponents(state);
}

void ClientLifecycle::LoadSettings(AppState &state) {
    ::LoadSettings(state, state.Store);
}

void ClientLifecycle::CreateComponents(AppState &state) {
    ::CreateComponents(state, *this);
}

void ClientLifecycle::LoadCatalogues(AppState &state) {
    ::LoadCatalogues(state.catalogues(), state.settings());
}

void ClientLifecycle::LoadMapList(AppState &state) {
    ::LoadMapList(state);
}

// Closes the progress window the catalogue's step left open.
void ClientLifecycle::LoadStarInfoList(AppState &state) {
    ::LoadStarInfoList(state);
}

void ClientLifecycle::SaveCatalogues(AppState &state) {
    ::SaveCatalogues(state.catalogues(), state.settings());
}

void ClientLifecycle::SaveMapList(AppState &state) {
    ::SaveMapList(state);
}

void ClientLifecycle::SaveStarInfoList(AppState &state) {
    ::SaveStarInfoList(state);
}

void ClientLifecycle::LoadMessageList(AppState &state) {
    ::LoadMessageList(state);
}

void ClientLifecycle::SaveMessageList(AppState &state) {
    ::SaveMessageList(state);
}

void ClientLifecycle::ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ClientLifecycle::SaveSettings(AppState &state) {
    ::SaveSettings(state, state.Store, state);
}

void Main(AppState &state, ClientLifecycle &lifecycle) {
    lifecycle.RegisterComponents(state);
    lifecycle.LoadSettings(state);
    lifecycle.CreateComponents(state);
    lifecycle.LoadCatalogues(state);
    lifecycle.LoadMapList(state);
    lifecycle.LoadStarInfoList(state);
    lifecycle.LoadMessageList(state);
    lifecycle.ShowMainWindow(state);
    lifecycle.SetTrayIcon(state, state.UseTray);
    if (state.AutoConnect) {
        lifecycle.ProcessPendingEvents();
        if (state.MainForm)
            state.MainForm->SendEvent(1);
    }
    if (state.PluginHost)
        state.PluginHost->ClientStarted();
}

QStringList RegisterComponents(AppState &state) {
    const QString order[] = {ProgId::Face,       ProgId::Surface, ProgId::Md5,
                             ProgId::PluginHost, ProgId::WinHttp, ProgId::WinInet};
    QStringList absent;
    for (const QString &id : order) {
        if (!state.Factory.CanCreate(id))
            absent << id;
    }
    return absent;
}

void CreateComponents(AppState &state, ClientLifecycle &lifecycle) {
    state.DrawingSurface = state.Factory.CreateAs<DrawingSurfaceComponent>(ProgId::Surface);
    if (state.DrawingSurface)
        state.DrawingSurface->SetCallbackObject(std::make_unique<c_BackClass>(state));

    state.MainForm = lifecycle.CreateMainForm(state);

    state.WindowFace = state.Factory.CreateAs<WindowFaceComponent>(ProgId::Face);
    if (state.WindowFace) {
        state.WindowFace->SetMainForm(state.MainForm ? state.MainForm->FormObject() : nullptr);
        state.WindowFace->SetSurfaceComponent(state.DrawingSurface.get());
    }

    state.WinInetTransport = state.Factory.CreateAs<TransportComponent>(ProgId::WinInet);
    state.WinHttpTransport = state.Factory.CreateAs<TransportComponent>(ProgId::WinHttp);

    state.PluginHost = state.Factory.CreateAs<PluginHostComponent>(ProgId::PluginHost);
    if (state.PluginHost) {
        state.PluginHost->SetFaceComponent(state.WindowFace.get());
        state.PluginHost->SetSurfaceComponent(state.DrawingSurface.get());
        state.PluginHost->SetCallbackObject(std::make_unique<c_BackClass>(state));
    }
}

namespace {

void storeNumber(AppState &state, const QString &key, int value) {
    if (state.Store)
        state.Store->Write(key, QString::number(value));
}

} // namespace

bool QueryUnload(AppState &state, ClientLifecycle &lifecycle, const FormGeometry &geometry) {
    if (state.sCancelTrue()) {
        state.prompts.Beep();
        return false;
    }
    lifecycle.SaveSettings(state);
    lifecycle.SaveCatalogues(state);
    if (!state.NoSaveMap) {
        lifecycle.SaveMapList(state);
        lifecycle.SaveStarInfoList(state);
    }
    lifecycle.SaveMessageList(state);
    if (geometry.State == FormState::Normal) {
        storeNumber(state, QStringLiteral("FORMWIDTH"), geometry.Twips.width());
        storeNumber(state, QStringLiteral("FORMHEIGHT"), geometry.Twips.height());
        storeNumber(state, QStringLiteral("FORMTOP"), geometry.Twips.top());
        storeNumber(state, QStringLiteral("FORMLEFT"), geometry.Twips.left());
    }
    storeNumber(state, QStringLiteral("FORMSTATE"), int(geometry.State));
    if (state.Store)
        state.Store->Flush();
    if (state.PluginHost)
        state.PluginHost->ClientClosing();
    return true;
}

FormGeometry StoredGeometry(AppState &state) {
    FormGeometry g;
    int width = 8000, height = 6000, top = 1000, left = 1000, formState = 0;
    auto read = [&state](const QString &key, int &into) {
        if (!state.Store)
            return;
        const std::optional<QString> text = state.Store->Read(key);
        if (!text)
            return;
        // A malformed stored value leaves the designed value.
        bool ok = false;
        const double v = text->trimmed().toDouble(&ok);
        if (!ok)
            return;
        if (const auto i = ToInt32(v))
            into = *i;
    };
    read(QStringLiteral("FORMWIDTH"), width);
    read(QStringLiteral("FORMHEIGHT"), height);
    read(QStringLiteral("FORMTOP"), top);
    read(QStringLiteral("FORMLEFT"), left);
    read(QStringLiteral("FORMSTATE"), formState);
    g.Twips = QRect(left, top, width, height);
    g.State = (formState == 1 || formState == 2) ? FormState(formState) : FormState::Normal;
    return g;
}

int PixelsToTwips(int pixels, qreal dpi) {
    return int(std::lround(pixels * 1440.0 / (dpi > 0 ? dpi : 96.0)));
}

int TwipsToPixels(int twips, qreal dpi) {
    return int(std::lround(twips * (dpi > 0 ? dpi : 96.0) / 1440.0));
}
