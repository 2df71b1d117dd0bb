#pragma once

#include <QString>
#include <QtGlobal>

// Error numbers of the original's language runtime. Reports carry one of these so that a
// user's copy of a report reads as the author expects.
namespace RuntimeError {
inline constexpr qint32 None = 0;
inline constexpr qint32 InvalidCall = 5;
inline constexpr qint32 Overflow = 6;
inline constexpr qint32 OutOfMemory = 7;
inline constexpr qint32 SubscriptOutOfRange = 9;
inline constexpr qint32 DivisionByZero = 11;
inline constexpr qint32 TypeMismatch = 13;
inline constexpr qint32 BadFileNameOrNumber = 52;
inline constexpr qint32 FileNotFound = 53;
inline constexpr qint32 FileAlreadyOpen = 55;
inline constexpr qint32 DeviceIoError = 57;
inline constexpr qint32 DiskFull = 61;
inline constexpr qint32 InputPastEndOfFile = 62;
inline constexpr qint32 PermissionDenied = 70;
inline constexpr qint32 PathFileAccessError = 75;
inline constexpr qint32 PathNotFound = 76;
inline constexpr qint32 ObjectNotSet = 91;
inline constexpr qint32 InvalidUseOfNull = 94;
inline constexpr qint32 CannotCreateObject = 429;
inline constexpr qint32 NoSuchPropertyOrMethod = 438;
} // namespace RuntimeError

// The runtime's Russian description of an error number; numbers it does not know get the
// runtime's text for errors defined by an application or object.
QString RuntimeErrorDescription(qint32 number);
