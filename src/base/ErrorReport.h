#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct Services;

// Report kinds, chosen by the caller.
namespace ReportKind {
inline constexpr qint32 PasswordScrambler = 1; // saving the settings
inline constexpr qint32 FleetData = 3;         // reading the fleets
inline constexpr qint32 PlanetDetails = 4;     // reading a planet's details
inline constexpr qint32 MapLoad = 5;           // loading the map
inline constexpr qint32 MapSave = 6;           // saving the map
} // namespace ReportKind

struct ErrorReportText {
    QString TitleLine;
    QString Body;
};

// The title line and body of a report. A kind the client does not know gives two empty texts.
// The failed steps of one operation, when given, are listed before the detail text, so one
// report stands for all of them.
ErrorReportText ErrorReportTexts(qint32 kind, qint32 runtimeError, const QString &detail,
                                 const QStringList &failedSteps = {});

// Shows the report modally over the main window. The main window's timer is off while it is
// open, so no refresh starts behind it, and on again afterwards.
void ShowErrorReport(const Services &services, qint32 kind, qint32 runtimeError,
                     const QString &detail, const QStringList &failedSteps = {});
