// The emulator as a server: login and sessions, faults on demand, request forms, notice files
// and pages, its request log, determinism and shutdown.
#include "EmulatorProcess.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using wiretest::field;

namespace {

// The name becomes the suffix of the test's name, so it must consist of letters, digits and
// underscores.
struct LoginCase {
    const char *name;
    QByteArray credentials;
    bool good;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const LoginCase &c, std::ostream *out) {
    *out << c.name;
}

class EmulatorLogin : public ::testing::TestWithParam<LoginCase> {};

// Each case starts an emulator of its own with default options. A good login must name the
// emulator's own address in "dm", as nothing else is advertised; a bad one must answer the error
// and nothing more, so the whole text is compared.
TEST_P(EmulatorLogin, answers_a_session_or_error_1) {
    EmulatorProcess emulator({});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    const QString answer = emulator.script(GetParam().credentials);
    if (GetParam().good) {
        EXPECT_EQ(field(answer, u"er"_s), u"0"_s);
        EXPECT_TRUE(
            QRegularExpression(u"^[0-9a-f]{16}$"_s).match(field(answer, u"hs"_s)).hasMatch())
            << answer.toStdString();
        EXPECT_EQ(field(answer, u"dm"_s), u"127.0.0.1:"_s + QString::number(emulator.port()));
        EXPECT_EQ(field(answer, u"is"_s), u"127.0.0.1"_s);
        EXPECT_EQ(field(answer, u"ic"_s), u"#galvor"_s);
    } else {
        EXPECT_EQ(answer, u"er=1"_s);
    }
}

// "demO" shows that the password is case-sensitive, while the upper-case digest shows that the hex
// digits are not.
INSTANTIATE_TEST_SUITE_P(
    Credentials, EmulatorLogin,
    ::testing::Values(
        LoginCase{"plain", "Log=demo&Pas=demo", true},
        LoginCase{"wrong_password", "Log=demo&Pas=demO", false},
        LoginCase{"wrong_name", "Log=other&Pas=demo", false},
        LoginCase{"md5", "Log=demo&PsM=" + wiretest::md5Cp1251(u"demo"_s).toLatin1(), true},
        LoginCase{"md5_upper_case",
                  "Log=demo&PsM=" + wiretest::md5Cp1251(u"demo"_s).toUpper().toLatin1(), true},
        LoginCase{"md5_of_another_password",
                  "Log=demo&PsM=" + wiretest::md5Cp1251(u"demo1"_s).toLatin1(), false},
        LoginCase{"no_password", "Log=demo", false}),
    [](const auto &info) { return std::string(info.param.name); });

// The same account logs in with the password itself and with its digest, both built from
// Windows-1251 bytes. The space in the password goes over the wire as %20.
TEST(EmulatorSession, cyrillic_credentials_are_read_in_windows_1251) {
    const QString user = u"Пилот"_s;
    const QString password = u"пароль 1"_s;
    EmulatorProcess emulator({u"--user"_s, user, u"--password"_s, password});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    const QByteArray name = "Log=" + wiretest::cp1251Percent(user);
    const QString key = emulator.login(name + "&Pas=" + wiretest::cp1251Percent(password));
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(field(emulator.game(key, "o1=1&o2=1"), u"nk"_s), user);
    EXPECT_FALSE(
        emulator.login(name + "&PsM=" + wiretest::md5Cp1251(password).toLatin1()).isEmpty());
    // For Cyrillic letters the UTF-8 and Windows-1251 bytes differ, and so do the digests. With an
    // ASCII password both would be equal and this check would prove nothing.
    const QByteArray utf8Digest =
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
    EXPECT_EQ(emulator.script(name + "&PsM=" + utf8Digest), u"er=1"_s)
        << "the digest is taken over the Windows-1251 bytes";
}

TEST(EmulatorSession, unknown_and_expired_sessions_answer_error_3) {
    EmulatorProcess emulator({u"--expire-after"_s, u"1"_s});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    // First a request without any key, then one with a well-formed key that no login gave out;
    // both get the same answer as an expired session.
    EXPECT_EQ(emulator.script("o1=1&o2=1"), u"er=3"_s);
    EXPECT_EQ(emulator.game(u"0123456789abcdef"_s, "o1=1&o2=1"), u"er=3"_s);

    const QString key = emulator.login();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(field(emulator.game(key, "o1=1&o2=1"), u"er"_s), u"0"_s);
    // Outlasts the limit of 1 given by --expire-after. The request is then sent twice, to show
    // that a refused one does not revive the session.
    QThread::msleep(2200);
    EXPECT_EQ(emulator.game(key, "o1=1&o2=1"), u"er=3"_s);
    EXPECT_EQ(emulator.game(key, "o1=1&o2=1"), u"er=3"_s) << "an ended session stays ended";
    const QString again = emulator.login();
    EXPECT_EQ(field(emulator.game(again, "o1=1&o2=1"), u"er"_s), u"0"_s);
}

// Both options may be repeated: --fail takes a kind and a code, --garbage only a kind. The test
// asks for each named kind, then for the summary and "o5", which are not named and must still
// answer properly.
TEST(EmulatorFaults, fail_and_garbage_change_only_the_kinds_they_name) {
    EmulatorProcess emulator({u"--fail"_s, u"sr=4"_s, u"--fail"_s, u"o4=7"_s, u"--garbage"_s,
                              u"o3"_s, u"--garbage"_s, u"z"_s, u"--fail"_s, u"newsn=1"_s,
                              u"--garbage"_s, u"news"_s, u"--delay-ms"_s, u"200"_s});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    const QString key = emulator.login();
    ASSERT_FALSE(key.isEmpty()) << "the login is not named, so it works (and is delayed)";
    EXPECT_EQ(emulator.game(key, "sr=1:1"), u"er=4"_s);
    EXPECT_EQ(emulator.game(key, "o4=1"), u"er=7"_s);
    const QString list = field(emulator.game(key, "o3=1"), u"pl"_s);
    // The pattern is that of a well-formed list, such as "1000:57:Vega:980-455;". Garbage has no
    // fixed form, so the test only asks that the list does not match.
    EXPECT_FALSE(QRegularExpression(u"^(\\d{4}:\\d+:[^:;]+:\\d+-\\d+;)+$"_s).match(list).hasMatch())
        << list.toStdString();
    // A good first item has nine fields divided by colons, the first of them a number: one after
    // "=" and eight more.
    EXPECT_FALSE(QRegularExpression(u"^p[1-5]=\\d+(:[^:&]*){8}$"_s)
                     .match(emulator.game(key, "z=101").section(u'&', 0, 0))
                     .hasMatch());
    EXPECT_EQ(field(emulator.game(key, "o1=1&o2=1"), u"nk"_s), u"demo"_s);
    EXPECT_TRUE(emulator.game(key, "o5=1").startsWith(u"fl="_s));
    // A notice file has no "er" field to carry a code, so its failure shows as an HTTP status.
    EXPECT_EQ(emulator.get("/client/newsn.txt").status, 404);
    EXPECT_FALSE(emulator.get("/client/news.txt").text().startsWith(u"[RADEVIDOZO]"_s));
}

// The credentials are the right ones, so the code can only come from the option.
TEST(EmulatorFaults, a_failed_login_answers_its_code) {
    EmulatorProcess emulator({u"--fail"_s, u"login=2"_s});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    EXPECT_EQ(emulator.script("Log=demo&Pas=demo"), u"er=2"_s);
}

TEST(EmulatorFaults, an_unknown_kind_is_refused_at_start) {
    EmulatorProcess emulator({u"--fail"_s, u"o9=1"_s});
    EXPECT_FALSE(emulator.isRunning());
    // The constructor may return before the process has fully ended, and the exit code means
    // nothing until then. The state is asked first because waitForFinished() returns false for a
    // process that is no longer running.
    if (emulator.process().state() != QProcess::NotRunning) {
        ASSERT_TRUE(emulator.process().waitForFinished(5000));
    }
    EXPECT_NE(emulator.process().exitCode(), 0);
}

// One emulator serves all the tests of this suite, so they also share its request log. The options
// give the notices and the advertised address values that the tests can recognise.
class EmulatorServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        logDir = new QTemporaryDir;
        emulator = new EmulatorProcess({u"--log"_s, logDir->filePath(u"requests.log"_s),
                                        u"--news-number"_s, u"5"_s, u"--news-version"_s,
                                        u"2.0.57"_s, u"--advertise"_s, u"game.local:8080"_s});
    }
    static void TearDownTestSuite() {
        // The emulator goes first, so that it no longer uses its log when the directory is
        // removed.
        delete emulator;
        delete logDir;
    }
    void SetUp() override {
        ASSERT_TRUE(emulator->isRunning()) << emulator->startError().toStdString();
    }
    static inline EmulatorProcess *emulator = nullptr;
    static inline QTemporaryDir *logDir = nullptr;
};

TEST_F(EmulatorServer, answers_absolute_form_targets_and_any_host) {
    const EmulatorProcess::Reply proxied =
        emulator->get("http://login.galvor.example:9999/cgi-bin/gv_klnt.cgi?Log=demo&Pas=demo",
                      "login.galvor.example:9999");
    EXPECT_EQ(proxied.status, 200);
    EXPECT_FALSE(field(proxied.text(), u"hs"_s).isEmpty()) << proxied.text().toStdString();
    EXPECT_EQ(field(proxied.text(), u"dm"_s), u"game.local:8080"_s) << "as advertised";

    const EmulatorProcess::Reply direct =
        emulator->get("/cgi-bin/gv_klnt.cgi?Log=demo&Pas=demo", "anything.example");
    EXPECT_FALSE(field(direct.text(), u"hs"_s).isEmpty());
    EXPECT_TRUE(direct.headers.contains("Content-Type: text/plain; charset=windows-1251"))
        << direct.headers.toStdString();
}

TEST_F(EmulatorServer, notice_files_carry_the_marker_number_and_version) {
    // The files are read by line position: marker, number, then the version in the short file or
    // the text in the long one.
    const QStringList shortFile = emulator->get("/client/newsn.txt").text().split(u"\r\n"_s);
    ASSERT_GE(shortFile.size(), 3);
    EXPECT_EQ(shortFile.at(0), u"[RADEVIDOZO]"_s);
    EXPECT_EQ(shortFile.at(1), u"5"_s);
    EXPECT_EQ(shortFile.at(2), u"2.0.57"_s);
    const QStringList longFile = emulator->get("/client/news.txt").text().split(u"\r\n"_s);
    ASSERT_GE(longFile.size(), 3);
    EXPECT_EQ(longFile.at(0), u"[RADEVIDOZO]"_s);
    EXPECT_EQ(longFile.at(1), u"5"_s);
    EXPECT_TRUE(longFile.at(2).contains(u"<br>"_s));
    // The text has to stay on one line, with <br> for its breaks. A lone "\n" would survive the
    // split at CR LF, and this line would catch it.
    EXPECT_FALSE(longFile.at(2).contains(u'\n'));
}

TEST_F(EmulatorServer, serves_the_pages_and_the_web_login) {
    for (const QByteArray &page :
         {QByteArray("/"), QByteArray("/client/"), QByteArray("/forum/")}) {
        const EmulatorProcess::Reply reply = emulator->get(page);
        EXPECT_EQ(reply.status, 200) << page.toStdString();
        EXPECT_TRUE(reply.text().contains(u"<html>"_s));
    }
    // The web login carries its parameters in the path, with no "?", and tells success from
    // failure only by the words on the page.
    EXPECT_TRUE(
        emulator->get("/i/Gl=1&l=1&Log=demo&Pas=demo").text().contains(u"Добро пожаловать"_s));
    EXPECT_TRUE(emulator->get("/i/Gl=1&l=1&Log=demo&Pas=bad").text().contains(u"не верны"_s));
    EXPECT_EQ(emulator->get("/no/such/page").status, 404);
}

TEST_F(EmulatorServer, log_has_a_line_per_request_and_no_secret) {
    // A wrong password must be masked just like a right one, so this login is meant to fail.
    emulator->script("Log=demo&Pas=secret1");
    emulator->script("Log=demo&PsM=" + wiretest::md5Cp1251(u"demo"_s).toLatin1());
    const QString key = emulator->login();
    emulator->game(key, "o4=1");
    emulator->get("/i/Gl=1&l=1&Log=demo&Pas=secret2");
    // The log is read while the emulator is still running, so the lines must already have reached
    // the file.
    QFile file(logDir->filePath(u"requests.log"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    // The newline in the expected text shows that nothing follows the mask on that line.
    EXPECT_TRUE(log.contains(u"/cgi-bin/gv_klnt.cgi?Log=demo&Pas=***\n"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"/cgi-bin/gv_klnt.cgi?Log=demo&PsM=***\n"_s));
    EXPECT_TRUE(log.contains(u"&o4=1\n"_s));
    // The session key counts as a secret as well: it was sent with the "o4" request above, whose
    // line must be there without it.
    for (const QString &secret : {u"secret1"_s, u"secret2"_s, wiretest::md5Cp1251(u"demo"_s), key})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

TEST(EmulatorWorld, the_same_seed_gives_the_same_world) {
    // Each call starts an emulator of its own and ends it on return, so two equal snapshots come
    // from two separate runs.
    auto snapshot = [](const QString &seed) {
        EmulatorProcess emulator({u"--seed"_s, seed, u"--stars"_s, u"500"_s});
        if (!emulator.isRunning())
            return QStringList();
        const QString key = emulator.login();
        const QString summary = emulator.game(key, "o1=1&o2=1");
        // The star number is what stands before the first colon, as 57 in "57:1:...", and serves
        // for the "z=" request below.
        const QString star = field(summary, u"pm"_s).section(u':', 0, 0);
        QStringList fleets; // numbers and names: where a flight is depends on the clock
        // Parts 2 to 6 of each fleet are left out and the rest joined: "a#b#c#d#e#f#g#h" becomes
        // "a#bh".
        for (const QString &item : emulator.game(key, "o4=1").split(u'&'))
            fleets << item.section(u'#', 0, 1) + item.section(u'#', 7);
        return QStringList{
            emulator.game(key, "o3=1"), summary, emulator.game(key, "z=" + star.toLatin1()),
            fleets.join(u'&'),
            emulator.game(key, "m=" + field(emulator.game(key, "o7=50"), u"nl"_s).toLatin1())};
    };
    const QStringList first = snapshot(u"42"_s);
    // A run that did not start gives an empty list, and two empty lists would compare equal, so
    // the size is checked first.
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(snapshot(u"42"_s), first);
    const QStringList other = snapshot(u"43"_s);
    ASSERT_EQ(other.size(), 5);
    // For another seed only the star list and the summary are required to differ.
    EXPECT_NE(other.at(0), first.at(0));
    EXPECT_NE(other.at(1), first.at(1));
}

TEST(EmulatorProcessLife, stops_cleanly_on_sigterm) {
    EmulatorProcess emulator({u"--stars"_s, u"100000"_s});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    // The login shows that the emulator is serving requests before it is told to stop.
    EXPECT_FALSE(emulator.login().isEmpty());
    emulator.process().terminate();
    ASSERT_TRUE(emulator.process().waitForFinished(5000));
    // A process killed by an unhandled SIGTERM would be reported as CrashExit, so a normal exit
    // with code 0 means that it handled the signal and ended by itself.
    EXPECT_EQ(emulator.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(emulator.process().exitCode(), 0);
}

} // namespace
