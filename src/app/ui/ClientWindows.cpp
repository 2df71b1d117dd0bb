#include "app/ui/ClientWindows.h"

#include "app/AppState.h"
#include "player/ui/us_MainMenu.h"
#include "shell/ui/frmAbout.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/us_Brouser.h"
#include "starmap/ui/frmMapSearch.h"
#include "starmap/ui/frmSetView.h"
#include "starmap/ui/us_MapMenu.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

// A section whose content comes with a later part of the client: an empty black area.
class EmptySection : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Q_INVOKABLE void sRePaintByTimer() {}
};

void addSections(AppState &state, frmMain &window) {
    window.AddSection(1, new us_MainMenu(state.DrawingSurface.get()));
    auto *map = new us_MapMenu(state);
    map->setObjectName(u"us_MapMenu"_s);
    window.AddSection(2, map);
    const int later[] = {3, 4, 6, 8, 11};
    for (int n : later) {
        auto *section = new EmptySection;
        section->setObjectName(u"section%1"_s.arg(n));
        window.AddSection(n, section);
    }
    auto *browser = new us_Brouser;
    browser->setObjectName(u"us_Brouser"_s);
    window.AddSection(5, browser);
    window.ShowSection(1);
}

void addWindows(AppState &state, frmMain &window) {
    QPointer<frmMain> main(&window);
    window.AddWindow(u"frmAbout"_s, [](QWidget *owner) { return new frmAbout(owner); });
    window.AddWindow(u"frmSetView"_s, [main](QWidget *owner) {
        auto *dialog = new frmSetView(owner);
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
        auto *dialog = new frmMapSearch(state, owner);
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

#include "ClientWindows.moc"
