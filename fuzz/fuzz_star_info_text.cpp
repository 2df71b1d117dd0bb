// The star information text and the star panel that draws it. The input's first line is a
// "Maplist.txt" line for the star, the rest its "z=" answer; the texts of all five slots go
// through the panel, and so does the whole input as a panel text of its own.
#include "FuzzSupport.h"
#include "app/AppState.h"
#include "base/Clock.h"
#include "base/Cp1251.h"
#include "base/UserPrompts.h"
#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"
#include "starmap/StarInfo.h"
#include "starmap/StarInfoText.h"
#include "starmap/StarPanel.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void application() {
    static int argc = 1;
    static char name[] = "fuzz_star_info_text";
    static char *argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: at exit Qt's thread storage is gone before static objects are.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
}

void drawAndClick(StarPanel &panel, const QString &text) {
    panel.SetText(text);
    for (float y : {1.0f, 15.0f, 45.0f, 120.0f, 400.0f})
        for (qint16 button : {1, 2})
            panel.Release(y, button);
    panel.WheelStep(2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    application();
    const QString input =
        DecodeCp1251(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const qsizetype lineEnd = input.indexOf(u"\r\n");

    fuzz::StillClock clock;
    fuzz::SilentPrompts prompts;
    AppState state(clock, prompts);
    state.NoStarInfoUpdate = true;
    state.DrawingSurface = std::make_unique<QImageSurface>();
    state.StarList = ParseMapList(lineEnd < 0 ? input + u"\r\n" : input.left(lineEnd + 2));
    if (!state.StarList.IsEmpty()) {
        StarInfoRecord &entry = state.StarInfoList[state.StarInfoList.Append()];
        entry.Star = state.StarList[1].Number;
        entry.Stamp = StarInfoNow(clock);
        ApplyStarInfoAnswer(lineEnd < 0 ? QString() : input.mid(lineEnd + 2), entry);
    }

    WindowCanvas window;
    window.Resize(220, 300);
    StarPanel panel(state.components(), &window);
    panel.Resize(220, 300, 16);
    for (qint32 slot = 1; slot <= 5; ++slot)
        drawAndClick(panel, StarInfoText(state, state.Channel, 1, slot));
    drawAndClick(panel, input);
    return 0;
}
