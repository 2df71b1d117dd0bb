#include "base/SaveProblems.h"

#include <QDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

bool SaveProblems::Report(const QString &path, const QString &why) {
    const QString file = QDir::cleanPath(path);
    if (m_files.contains(file))
        return false;
    m_files.insert(file);
    const QString message = MessageText(file, why);
    m_told << message;
    std::fputs((u"galvor-client: "_s + message + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    if (Show)
        Show(message);
    return true;
}

QString SaveProblems::MessageText(const QString &path, const QString &why) {
    return u"Не удалось сохранить файл %1: %2. Файл остался прежним."_s.arg(
        QDir::toNativeSeparators(path), why);
}
