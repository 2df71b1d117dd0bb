#include "base/ErrorReport.h"

#include "base/MainFormApi.h"
#include "base/RuntimeErrors.h"
#include "base/Services.h"
#include "base/UserPrompts.h"

namespace {

const QString lineBreak = QStringLiteral("\r\n");

QString runtimePart(qint32 runtimeError) {
    if (runtimeError < 1)
        return QStringLiteral("Ошибки рантайм: нет");
    return QStringLiteral("Ошибка рантайм: ") + QString::number(runtimeError) + lineBreak +
           QStringLiteral("Описание ошибки рантайм: ") + RuntimeErrorDescription(runtimeError);
}

// The texts that explain what went wrong, the failed steps, then the caller's data, then the
// runtime part.
QString withDetail(const QString &text, const QString &label, const QString &detail,
                   qint32 runtimeError, const QStringList &failedSteps) {
    QString steps;
    if (!failedSteps.isEmpty())
        steps =
            QStringLiteral("Ошибочные шаги:") + lineBreak + failedSteps.join(lineBreak) + lineBreak;
    return text + lineBreak + steps + label + lineBreak + detail + lineBreak +
           runtimePart(runtimeError);
}

QString titleText(qint32 kind) {
    switch (kind) {
    case ReportKind::PasswordScrambler:
        return QStringLiteral("Ошибка кодировния/декодирования пароля [");
    case ReportKind::FleetData:
        return QStringLiteral("Ошибка загрузки информации в базу данных флота [");
    case ReportKind::PlanetDetails:
        return QStringLiteral("Ошибка инициализации информации о планете [");
    case ReportKind::MapLoad:
        return QStringLiteral("Ошибка загрузки карты [");
    case ReportKind::MapSave:
        return QStringLiteral("Ошибка сохранения карты [");
    default:
        return {};
    }
}

} // namespace

ErrorReportText ErrorReportTexts(qint32 kind, qint32 runtimeError, const QString &detail,
                                 const QStringList &failedSteps) {
    const QString title = titleText(kind);
    if (title.isEmpty())
        return {};
    ErrorReportText report;
    report.TitleLine = title + QString::number(kind) + u']';
    switch (kind) {
    case ReportKind::PasswordScrambler:
        report.Body =
            QStringLiteral("Произошла ошибка кодирования - декодирования пароля при сохранение его "
                           "на компьютере. Причина ошибки скорее всего в алгоритме кодирования. "
                           "Обратитесь к разработчику программы за более подробной инфой");
        break;
    case ReportKind::FleetData:
        report.Body = withDetail(
            QStringLiteral("Произошла ошибка формата данных полученных с сервера в модуле загрузки "
                           "информации в базу данных флотов. Если ошибку исправить неудается то "
                           "пришлите текст написанный ниже автору программы"),
            QStringLiteral("Данные строки c сервера:"), detail, runtimeError, failedSteps);
        break;
    case ReportKind::PlanetDetails:
        report.Body = withDetail(
            QStringLiteral(
                "Произошла ошибка инициализации информации о планете. Если ошибку исправить "
                "неудается то пришлите текст написанный ниже автору программы"),
            QStringLiteral("Номер планеты:"), detail, runtimeError, failedSteps);
        break;
    case ReportKind::MapLoad:
        report.Body = withDetail(
            QStringLiteral("Произошла ошибка загрузки карты. Если ошибку исправить неудается то "
                           "пришлите текст написанный ниже автору программы"),
            QStringLiteral("Ошибочная строка:"), detail, runtimeError, failedSteps);
        break;
    case ReportKind::MapSave:
        report.Body = QStringLiteral("Произошла ошибка сохранения карты. ") + lineBreak +
                      runtimePart(runtimeError);
        break;
    }
    return report;
}

void ShowErrorReport(const Services &services, qint32 kind, qint32 runtimeError,
                     const QString &detail, const QStringList &failedSteps) {
    if (services.MainForm)
        services.MainForm->SetTimerEnabled(false);
    const ErrorReportText report = ErrorReportTexts(kind, runtimeError, detail, failedSteps);
    services.prompts.ErrorReport(report.TitleLine, report.Body);
    // On again whatever it was before: the report is only ever shown from a running client.
    if (services.MainForm)
        services.MainForm->SetTimerEnabled(true);
}
