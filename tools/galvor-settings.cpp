// Presets the client's settings store from the command line, for the demo and for scripted
// installs: galvor-settings KEY=VALUE... [--password KEY=VALUE]...
// Plain keys are written as given; passwords ("GLVPASS", "PROXYPAWW", "CHATPASS") go through
// the client's own save, so they are scrambled or kept in the keyring exactly as the client
// would keep them. The store is $GALVOR_HOME/settings.ini when GALVOR_HOME is set.

#include "app/AppState.h"
#include "base/AppFolder.h"
#include "base/AppInfo.h"
#include "base/Clock.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

class ConsolePrompts : public UserPrompts {
public:
    PromptAnswer AskBox(const QString &text, const QString &, PromptButtons, PromptIcon,
                        PromptDefault) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return PromptAnswer::Cancel;
    }
    std::optional<QString> Input(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
    void ErrorReport(const QString &titleLine, const QString &body) override {
        std::fprintf(stderr, "%s\n%s\n", titleLine.toLocal8Bit().constData(),
                     body.toLocal8Bit().constData());
        ++Errors;
    }
    void Beep() override {}
    int Errors = 0;
};

int usage() {
    std::fprintf(stderr, "usage: galvor-settings KEY=VALUE... [--password KEY=VALUE]...\n"
                         "password keys: GLVPASS, PROXYPAWW, CHATPASS\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppTitle);

    QList<std::pair<QString, QString>> plain, passwords;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool isPassword = args[i] == u"--password"_s;
        const QString arg = isPassword ? (i + 1 < args.size() ? args[++i] : QString()) : args[i];
        const qsizetype eq = arg.indexOf(u'=');
        if (eq <= 0)
            return usage();
        (isPassword ? passwords : plain).append({arg.left(eq).toUpper(), arg.mid(eq + 1)});
    }
    if (plain.isEmpty() && passwords.isEmpty())
        return usage();

    SystemClock clock;
    ConsolePrompts prompts;
    AppState state(clock, prompts);
    state.DataFolder = AppFolder();
    std::unique_ptr<SettingsStore> store = OpenSettingsStore();
    state.Store = store.get();

    for (const auto &[key, value] : plain)
        store->Write(key, value);
    store->Flush();

    LoadSettings(state, state.Store);
    for (const auto &[key, value] : passwords) {
        if (key == u"GLVPASS"_s)
            state.Password = value;
        else if (key == u"PROXYPAWW"_s)
            state.ProxyPassword = value;
        else if (key == u"CHATPASS"_s)
            state.ChatPassword = value;
        else
            return usage();
    }
    SaveSettings(state, state.Store, state);
    if (!store->Flush() || prompts.Errors > 0)
        return 1;
    return 0;
}
