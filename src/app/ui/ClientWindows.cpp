#include "app/ui/ClientWindows.h"

#include "alerts/ui/AlertNotifier.h"
#include "app/AlertSourcesOf.h"
#include "app/AppState.h"
#include "app/FleetNames.h"
#include "app/MapSectionPartsOf.h"
#include "chat/ui/us_ChatTable.h"
#include "exchange/ExchangeState.h"
#include "exchange/ui/frmImportExportMap.h"
#include "fleets/ui/us_FloteMenu.h"
#include "history/HistoryStore.h"
#include "history/ui/frmHistory.h"
#include "history/ui/frmStarHistory.h"
#include "messages/ui/us_MessageMenu.h"
#include "player/ui/us_MainMenu.h"
#include "production/ui/us_BuildMenu.h"
#include "production/ui/us_MonitorMenu.h"
#include "shell/ui/frmAbout.h"
#include "shell/ui/frmDayMessage.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmSettings.h"
#include "shell/ui/us_Brouser.h"
#include "starmap/ui/frmMapSearch.h"
#include "starmap/ui/frmSetView.h"
#include "starmap/ui/us_GalaxyMap.h"
#include "starmap/ui/us_MapMenu.h"
#include "timeline/TimelineState.h"
#include "timeline/ui/TimelineNavigation.h"
#include "timeline/ui/frmTimeline.h"

#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The history database lives as long as the main window: it is closed when the window goes,
// and the summary no longer reaches it.
class HistoryHolder : public QObject {
public:
    HistoryHolder(AppState &state, QObject *parent)
        : QObject(parent), m_state(state), Store(state.DataFolder + u"history.sqlite"_s),
          Keeper(state.player(), state.services(), state.components(), Store) {
        // Only the demonstration script sets it: a fresh database starts with a made-up past.
        Keeper.SeedDays = qBound(0, qEnvironmentVariableIntValue("GALVOR_SEED_HISTORY_DAYS"), 3660);
        // Without a data folder there is no place for it (a relative path would mean the
        // current directory).
        if (state.DataFolder.isEmpty())
            return;
        m_state.SummaryLoaded = [this] {
            Keeper.SummaryLoaded();
        };
        m_state.ScanReceived = [this](qint32 star, const QString &line) {
            Keeper.StarScanned(star, line);
        };
        m_state.StarScans = [this](qint32 star, int limit) {
            return Store.StarScans(star, limit);
        };
    }
    ~HistoryHolder() override {
        m_state.SummaryLoaded = nullptr;
        m_state.ScanReceived = nullptr;
        m_state.StarScans = nullptr;
    }

private:
    AppState &m_state;

public:
    HistoryStore Store;
    HistoryKeeper Keeper;
};

void addSections(AppState &state, frmMain &window) {
    window.AddSection(1, new us_MainMenu(state.DrawingSurface.get()));
    auto *map = new us_MapMenu(MapSectionPartsOf(state));
    map->setObjectName(u"us_MapMenu"_s);
    // One window of scans for every star: another star's history is shown in it.
    map->Section().OpenStarHistory = [main = QPointer<frmMain>(&window)](qint32 index) {
        if (!main)
            return;
        if (auto *scans = qobject_cast<frmStarHistory *>(main->OpenWindow(u"frmStarHistory"_s)))
            scans->sShowStar(index);
    };
    window.AddSection(2, map);
    window.AddSection(3, new us_FloteMenu(state.fleets(), state.Channel, FleetNames(state)));
    auto *messages =
        new us_MessageMenu(state.messages(), state.Channel, state.DrawingSurface.get());
    messages->setObjectName(u"us_MessageMenu"_s);
    window.AddSection(4, messages);
    // Every fetch redraws the list; the section may go before the state does.
    state.MenRefresh = [section = QPointer<us_MessageMenu>(messages)] {
        if (section)
            section->MenRefresh();
    };
    const ProductionSectionParts production{state.player(), state.catalogues(), state.Channel,
                                            state.DrawingSurface.get()};
    window.AddSection(6, new us_BuildMenu(production));
    window.AddSection(8, new us_MonitorMenu(production));
    auto *chat = new us_ChatTable(state.chat(), state.clock, state.DrawingSurface.get(), [&state] {
        return ChatSettings{state.IrcServer, state.SiteUrl};
    });
    chat->setObjectName(u"us_ChatTable"_s);
    window.AddSection(11, chat);
    // Alerts listen to the timer, the data lists and the chat; they change none of them.
    auto *alerts = new AlertNotifier(AlertSourcesOf(state), state.components(), window);
    chat->Module().MessageSaid =
        [alerts = QPointer<AlertNotifier>(alerts),
         &chat = state.chat()](const QString &sender, const QString &target, const QString &text) {
            if (alerts)
                alerts->Watcher().NoteChatMessage(sender, target, text, chat.ChatOwnNick);
        };
    auto *browser = new us_Brouser(state.settings());
    browser->setObjectName(u"us_Brouser"_s);
    window.AddSection(5, browser);
    window.ShowSection(1);
}

void addWindows(AppState &state, frmMain &window) {
    QPointer<frmMain> main(&window);
    window.AddWindow(u"frmAbout"_s, [](QWidget *owner) { return new frmAbout(owner); });
    window.AddWindow(u"frmDayMessage"_s, [](QWidget *owner) { return new frmDayMessage(owner); });
    window.AddWindow(u"frmSettings"_s, [&state, main](QWidget *) -> QWidget * {
        return main ? new frmSettings(state.settings(), state.Store, state.services(),
                                      state.PluginHost.get(), main)
                    : nullptr;
    });
    auto *history = new HistoryHolder(state, &window);
    window.AddWindow(
        u"frmHistory"_s,
        [&state, history = QPointer<HistoryHolder>(history)](QWidget *owner) -> QWidget * {
            return history ? new frmHistory(history->Store, owner, &state.prompts) : nullptr;
        });
    window.AddWindow(
        u"frmStarHistory"_s,
        [&state, history = QPointer<HistoryHolder>(history)](QWidget *owner) -> QWidget * {
            // Without a data folder no scans are kept, and none may be looked for elsewhere.
            if (!history || state.DataFolder.isEmpty())
                return nullptr;
            return new frmStarHistory(history->Store, state.starMap(), owner);
        });
    // The timeline's UIDs and export folder outlive its window, for the client's run.
    window.AddWindow(
        u"frmTimeline"_s,
        [&state, main, timeline = std::make_shared<TimelineState>()](QWidget *owner) -> QWidget * {
            if (!main)
                return nullptr;
            auto *events = new frmTimeline({state.player(), state.fleets(), state.catalogues(),
                                            state.session(), state.services(), *timeline},
                                           owner);
            events->OpenEvent = [&state, main](const ComingEvent &event) {
                if (main)
                    OpenComingEvent(*main, state.player(), state.fleets(), event);
            };
            QObject::connect(&main->sTimer, &QTimer::timeout, events,
                             &frmTimeline::sRePaintByTimer);
            return events;
        });
    // The exchange's last folder outlives its window, for the client's run.
    window.AddWindow(u"frmImportExportMap"_s,
                     [&state, exchange = std::make_shared<ExchangeState>()](QWidget *owner) {
                         return new frmImportExportMap(state.starMap(), state.services(), *exchange,
                                                       owner);
                     });
    window.AddWindow(u"frmSetView"_s, [main, &state](QWidget *owner) {
        auto *dialog = new frmSetView(owner);
        // The saved view follows the visible one.
        dialog->CurrentView = [&settings = state.settings()] {
            return MapView{settings.MapX, settings.MapY, settings.MapZoom};
        };
        QObject::connect(dialog, &frmSetView::ViewChosen, dialog,
                         [main](qint32 x, qint32 y, qint32 zoom) {
                             if (!main)
                                 return;
                             if (auto *map = qobject_cast<us_MapMenu *>(main->SectionControl(2)))
                                 map->sSetViewData(x, y, zoom);
                         });
        return dialog;
    });
    window.AddWindow(u"frmSearch"_s, [main, &state](QWidget *owner) {
        auto *dialog =
            new frmMapSearch(state.starMap(), state.Channel, state.DrawingSurface.get(), owner);
        // Beside the map, so that the star a result centres is not under the window.
        if (owner) {
            QRect mapArea = owner->frameGeometry();
            if (auto *section =
                    main ? qobject_cast<us_MapMenu *>(main->SectionControl(2)) : nullptr;
                section && section->Map && section->Map->isVisible())
                mapArea = QRect(section->Map->mapToGlobal(QPoint(0, 0)), section->Map->size());
            dialog->PlaceBeside(owner->frameGeometry(), mapArea);
        }
        QObject::connect(dialog, &frmMapSearch::StarChosen, dialog, [main](qint32 index) {
            if (!main)
                return;
            if (auto *map = qobject_cast<us_MapMenu *>(main->SectionControl(2)))
                map->sItemSelect(index);
        });
        return dialog;
    });
}

} // namespace

void BuildClientWindows(AppState &state, frmMain &window) {
    addSections(state, window);
    addWindows(state, window);
}
