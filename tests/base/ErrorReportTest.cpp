#include "base/ErrorReport.h"
#include "app/AppState.h"
#include "base/MainFormApi.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString A1 = u"Произошла ошибка кодирования - декодирования пароля при сохранение "
                   u"его на компьютере. Причина ошибки скорее всего в алгоритме "
                   u"кодирования. Обратитесь к разработчику программы за более подробной "
                   u"инфой"_s;
const QString A3 = u"Произошла ошибка формата данных полученных с сервера в модуле "
                   u"загрузки информации в базу данных флотов. Если ошибку исправить "
                   u"неудается то пришлите текст написанный ниже автору программы"_s;
const QString A4 = u"Произошла ошибка инициализации информации о планете. Если ошибку "
                   u"исправить неудается то пришлите текст написанный ниже автору программы"_s;
const QString A5 = u"Произошла ошибка загрузки карты. Если ошибку исправить неудается то "
                   u"пришлите текст написанный ниже автору программы"_s;

struct ReportCase {
    const char *Name;
    qint32 Kind;
    qint32 RuntimeError;
    QString Detail;
    QString TitleLine;
    QString Body;
};

class ErrorReportTextsTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReportTextsTest, builds_the_title_line_and_the_body) {
    const ReportCase &c = GetParam();
    const ErrorReportText report = ErrorReportTexts(c.Kind, c.RuntimeError, c.Detail);
    EXPECT_EQ(report.TitleLine, c.TitleLine);
    EXPECT_EQ(report.Body, c.Body);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorReportTextsTest,
    ::testing::Values(
        // Kind 1 is the fixed text alone, whatever runtime error comes with it.
        ReportCase{"password_ignores_runtime_error", 1, 13, u"ignored"_s,
                   u"Ошибка кодировния/декодирования пароля [1]"_s, A1},
        ReportCase{"fleets_with_server_line", 3, 9, u"o4=1&fl=12;x"_s,
                   u"Ошибка загрузки информации в базу данных флота [3]"_s,
                   A3 + u"\r\nДанные строки c сервера:\r\no4=1&fl=12;x\r\n"
                        u"Ошибка рантайм: 9\r\n"
                        u"Описание ошибки рантайм: Индекс выходит за пределы допустимого "
                        u"диапазона"_s},
        ReportCase{"planet_three_type_mismatch", 4, 13, u"3"_s,
                   u"Ошибка инициализации информации о планете [4]"_s,
                   A4 + u"\r\nНомер планеты:\r\n3\r\nОшибка рантайм: 13\r\n"
                        u"Описание ошибки рантайм: Несоответствие типа"_s},
        // The map loader passes no detail: the line after the label stays empty.
        ReportCase{"map_load_empty_detail", 5, 0, QString(), u"Ошибка загрузки карты [5]"_s,
                   A5 + u"\r\nОшибочная строка:\r\n\r\nОшибки рантайм: нет"_s},
        ReportCase{"map_save_no_runtime_error", 6, 0, u"ignored"_s,
                   u"Ошибка сохранения карты [6]"_s,
                   u"Произошла ошибка сохранения карты. \r\nОшибки рантайм: нет"_s},
        ReportCase{"negative_runtime_error_counts_as_none", 6, -5, QString(),
                   u"Ошибка сохранения карты [6]"_s,
                   u"Произошла ошибка сохранения карты. \r\nОшибки рантайм: нет"_s},
        ReportCase{"unknown_runtime_error_gets_the_application_text", 6, 31000, QString(),
                   u"Ошибка сохранения карты [6]"_s,
                   u"Произошла ошибка сохранения карты. \r\nОшибка рантайм: 31000\r\n"
                   u"Описание ошибки рантайм: Ошибка, определяемая приложением или объектом"_s},
        ReportCase{"kind_two_is_unknown", 2, 13, u"x"_s, QString(), QString()},
        ReportCase{"kind_zero_is_unknown", 0, 0, QString(), QString(), QString()},
        ReportCase{"kind_seven_is_unknown", 7, 5, QString(), QString(), QString()}),
    [](const ::testing::TestParamInfo<ReportCase> &info) { return std::string(info.param.Name); });

class FakeForm : public MainFormApi {
public:
    void SendEvent(int) override {}
    void SetTimerEnabled(bool enabled) override { m_enabled = enabled; }
    bool TimerEnabled() const override { return m_enabled; }
    QObject *FormObject() override { return nullptr; }

private:
    bool m_enabled = false;
};

class ShowErrorReportTest : public ::testing::Test {
protected:
    ShowErrorReportTest() : state(clock, prompts) {}
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeForm form;
};

} // namespace

TEST_F(ShowErrorReportTest, timer_is_off_while_the_report_is_open_and_on_after) {
    state.MainForm = &form;
    for (bool before : {true, false}) {
        form.SetTimerEnabled(before);
        std::optional<bool> during;
        prompts.DuringReport = [&] {
            during = form.TimerEnabled();
        };
        ShowErrorReport(state, 4, 13, u"3"_s);
        ASSERT_TRUE(during.has_value());
        EXPECT_FALSE(*during);
        EXPECT_TRUE(form.TimerEnabled()) << "timer was " << before << " before the report";
    }
    ASSERT_EQ(prompts.Reports.size(), 2u);
    EXPECT_EQ(prompts.Reports[0].TitleLine, u"Ошибка инициализации информации о планете [4]"_s);
    EXPECT_TRUE(
        prompts.Reports[0].Body.endsWith(u"Описание ошибки рантайм: Несоответствие типа"_s));
}

TEST_F(ShowErrorReportTest, unknown_kind_still_shows_an_empty_window) {
    state.MainForm = &form;
    ShowErrorReport(state, 9, 0, QString());
    ASSERT_EQ(prompts.Reports.size(), 1u);
    EXPECT_TRUE(prompts.Reports[0].TitleLine.isEmpty());
    EXPECT_TRUE(prompts.Reports[0].Body.isEmpty());
    EXPECT_TRUE(form.TimerEnabled());
}

TEST_F(ShowErrorReportTest, shows_the_report_before_the_main_window_exists) {
    ShowErrorReport(state, 1, 0, QString());
    ASSERT_EQ(prompts.Reports.size(), 1u);
    EXPECT_EQ(prompts.Reports[0].Body, A1);
}
