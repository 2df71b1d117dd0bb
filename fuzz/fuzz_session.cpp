// The login answer and the error field every game answer carries ("er", "hs", "dm", "is",
// "ic"). Input: the login answer, NUL, the answer of one game request.
#include "FuzzSupport.h"

#include "protocol/AnswerFields.h"
#include "protocol/Session.h"

namespace {

// What a session host prefix may hold: the URL of every later request starts with it.
bool IsHostText(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
              u == u'-' || u == u'.' || u == u':'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> p = fuzz::Pieces(data, size, 2);
    const QString login = fuzz::Answer(p[0]);
    const QString game = fuzz::Answer(p[1]);

    {
        fuzz::FuzzClient client;
        const bool ok = CheckAnswer(client.state, game);
        // At most one box per answer, and only for a refused one.
        FUZZ_CHECK(client.prompts.Shown <= (ok ? 0 : 1));
    }

    fuzz::FuzzClient client({login, game});
    client.state.SessionKey.clear();
    client.state.ServerPrefix.clear();
    const QString answer = GameRequest(client.state.Channel, QStringLiteral("o1=1&o2=1"));
    if (client.state.SessionKey.isEmpty()) {
        FUZZ_CHECK(client.state.ServerPrefix.isEmpty());
    } else {
        // A session was opened: its host cannot point anywhere but a host name.
        FUZZ_CHECK(!client.state.ServerPrefix.isEmpty() && IsHostText(client.state.ServerPrefix));
        FUZZ_CHECK(GameRequestUrl(client.state.Channel, QString())
                       .startsWith(QStringLiteral("http://") + client.state.ServerPrefix +
                                   QStringLiteral(".game.test/cgi-bin/")));
    }
    FUZZ_CHECK(!answer.contains(QStringLiteral("\r\n")));
    FUZZ_CHECK(client.server->Requests <= 2);
    return 0;
}
